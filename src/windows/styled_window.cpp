#include <array>

#include "palette/palette.h"
#include "windows/windows.h"

namespace {

struct Preset {
  int16_t ColorSet::*foreground;
  int16_t ColorSet::*background;
  int16_t frameStyle;
  int16_t shadow;
  int16_t explode;
};

constexpr std::array<Preset, 5> kPresets{{
    {&ColorSet::LightColor, &ColorSet::WindowBackColor, 1, 0, 0},
    {&ColorSet::LightColor, &ColorSet::WindowBackColor, 2, 0, 0},
    {&ColorSet::LightColor, &ColorSet::WindowBackColor, 3, 0, 0},
    {&ColorSet::LightColor, &ColorSet::WindowBackColor, 4, 0, 0},
    {&ColorSet::BannerShadeColor, &ColorSet::FaceColor, 1, 1, 1},
}};

}  // namespace

void OpenStyledWindow(const ScreenRect& window, int16_t style) {
  if (style < 1 || style > 5) return;
  const Preset& preset = kPresets[style - 1];
  // The palette is read now: it is chosen at start-up, after this table.
  const int16_t attr =
      ColorAttribute(Palette.*preset.foreground, Palette.*preset.background);
  OpenWindow(window, attr, preset.frameStyle, preset.shadow, preset.explode);
}
