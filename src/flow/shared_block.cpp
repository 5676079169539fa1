/*
 * Fills the block for the menu module in two independent steps: the fixed values and the palette.
 * The colours are copied, so a palette loaded later reaches the block only through another
 * SharePalette call.
 */
#include "flow/shared_block.h"

#include "palette/palette.h"

namespace startup {

platform::SharedBlock HandOverBlock{};

void SetHandOverValues() {
  HandOverBlock[kHandOverCodePlace] = kHandOverCode;
  HandOverBlock[kMenuStartItemPlace] = kMenuStartItem;
}

void SharePalette() {
  // The order is the block's layout: BackdropColor lands in place 2, ExtraColor2 in place 11.
  const int16_t colors[] = {Palette.BackdropColor,    Palette.LightColor,
                            Palette.FaceColor,        Palette.ShadeColor,
                            Palette.BannerLightColor, Palette.BannerFaceColor,
                            Palette.WindowBackColor,  Palette.BannerShadeColor,
                            Palette.ExtraColor1,      Palette.ExtraColor2};
  int place = kFirstPalettePlace;
  for (const int16_t color : colors) HandOverBlock[place++] = color;
}

}  // namespace startup
