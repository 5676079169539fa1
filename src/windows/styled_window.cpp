/*
 * Opens a window from one of five presets, which fix its colours, frame, shadow and growth; the
 * caller gives only the rectangle and the style number.
 */
#include <array>

#include "palette/palette.h"
#include "windows/windows.h"

namespace startup {

namespace {

struct Preset {
  // The colours are members of ColorSet rather than values, so the table can be constant while the
  // palette is still to be chosen.
  int16_t ColorSet::*foreground;
  int16_t ColorSet::*background;
  FrameStyle frameStyle;
  Shadow shadow;
  Growth growth;
};

constexpr std::array<Preset, 5> kPresets{{
    {&ColorSet::LightColor, &ColorSet::WindowBackColor, FrameStyle::kSingle,
     Shadow::kNone, Growth::kAtOnce},
    {&ColorSet::LightColor, &ColorSet::WindowBackColor, FrameStyle::kDouble,
     Shadow::kNone, Growth::kAtOnce},
    {&ColorSet::LightColor, &ColorSet::WindowBackColor,
     FrameStyle::kSingleAcrossDoubleDown, Shadow::kNone, Growth::kAtOnce},
    {&ColorSet::LightColor, &ColorSet::WindowBackColor,
     FrameStyle::kDoubleAcrossSingleDown, Shadow::kNone, Growth::kAtOnce},
    {&ColorSet::BannerShadeColor, &ColorSet::FaceColor, FrameStyle::kSingle,
     Shadow::kLowerLeft, Growth::kFromCentre},
}};

}  // namespace

void OpenStyledWindow(const ScreenRect& window, int16_t style) {
  // This check guards the index below: style 5 reads entry 4, the one preset with a shadow and
  // growth.
  if (style < 1 || style > static_cast<int>(kPresets.size())) return;
  const Preset& preset = kPresets[style - 1];
  // The palette is read now: it is chosen at start-up, after this table.
  const int16_t attr =
      ColorAttribute(palette.*preset.foreground, palette.*preset.background);
  OpenWindow(window, attr, preset.frameStyle, preset.shadow, preset.growth);
}

}  // namespace startup
