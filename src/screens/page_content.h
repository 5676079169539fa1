// The fixed content of the version window and the information pages.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "video/screen_rect.h"

namespace startup {

// The version window's lines, which the program's version text repeats.
inline constexpr std::string_view kVersionLine = "Version 1.2";
inline constexpr std::string_view kCourseName = "ZIBEK DOS Training Course";
inline constexpr std::string_view kModuleName = "Start-up and title module";

inline constexpr int16_t kCentered = 0;  // a column meaning "centred"

struct PageText {
  int16_t row;  // window-relative
  int16_t col;  // window-relative, or kCentered
  std::string_view text;
};

enum class PageClosing : std::uint8_t {
  kAfterPause,  // removed after a timed wait
  kOnSpaceBar,  // removed once the space bar is pressed
};

struct InformationPage {
  ScreenRect window;
  int16_t style;                    // a window preset
  std::span<const PageText> texts;  // in the order they are written
  PageClosing closing;
};

// The version window, then the trademark, liability and terms pages.
extern const std::array<InformationPage, 4> kInformationPages;

}  // namespace startup
