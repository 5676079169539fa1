/// @file
/// The ten colours chosen at start-up, read by the title screen, the window
/// presets and the refusal window, and handed to the menu module.
#pragma once

#include <cstdint>

namespace startup {

/// The two palettes; the command line picks one.
enum class ColorMode : std::uint8_t { kMonochrome, kColor };

struct ColorSet {
  int16_t BackdropColor;
  int16_t LightColor;
  int16_t FaceColor;
  int16_t ShadeColor;
  int16_t BannerLightColor;
  int16_t BannerFaceColor;
  int16_t WindowBackColor;
  int16_t BannerShadeColor;
  int16_t ExtraColor1;
  int16_t ExtraColor2;  ///< 16-31: a blinking colour
};

inline constexpr ColorSet kColorSet{1, 15, 7, 8, 12, 4, 4, 0, 14, 31};
inline constexpr ColorSet kMonochromeSet{0, 15, 7, 7, 7, 15, 0, 0, 15, 31};

/// Set once by StartUp, never changed afterwards.
extern ColorSet palette;

/// Loads the colour set of `mode`.
void LoadPalette(ColorMode mode);

}  // namespace startup
