#include "flow/shared_block.h"

#include "palette/palette.h"

platform::SharedBlock SharedBlock{};

void SetHandOverValues() {
  SharedBlock[kHandOverCodePlace] = HandOverCode;
  SharedBlock[kMenuStartItemPlace] = MenuStartItem;
}

void SharePalette() {
  const int16_t colours[] = {Palette.BackdropColor,    Palette.LightColor,
                             Palette.FaceColor,        Palette.ShadeColor,
                             Palette.BannerLightColor, Palette.BannerFaceColor,
                             Palette.WindowBackColor,  Palette.BannerShadeColor,
                             Palette.ExtraColor1,      Palette.ExtraColor2};
  int place = kFirstPalettePlace;
  for (const int16_t colour : colours) SharedBlock[place++] = colour;
}
