// The cells saved for a window: the window itself, enlarged by its shadow.
#pragma once

#include <cstdint>

#include "video/screen_rect.h"
#include "windows/window_modes.h"

namespace startup {

constexpr ScreenRect SavedRectangle(const ScreenRect& window, Shadow shadow) {
  const auto rows = static_cast<int16_t>(window.rows + 1);
  const auto cols = static_cast<int16_t>(window.cols + 2);
  switch (shadow) {
    case Shadow::kLowerLeft:
      return {window.top, static_cast<int16_t>(window.left - 2), rows, cols};
    case Shadow::kLowerRight: return {window.top, window.left, rows, cols};
    default: return window;
  }
}

}  // namespace startup
