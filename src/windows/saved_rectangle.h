// The cells saved for a window: the window itself, enlarged by its shadow.
#pragma once

#include <cstdint>

#include "video/screen_rect.h"

inline constexpr int16_t kShadowLowerLeft = 1;
inline constexpr int16_t kShadowLowerRight = 2;

constexpr ScreenRect SavedRectangle(const ScreenRect& window, int16_t shadow) {
  const auto rows = static_cast<int16_t>(window.rows + 1);
  const auto cols = static_cast<int16_t>(window.cols + 2);
  switch (shadow) {
    case kShadowLowerLeft:
      return {window.top, static_cast<int16_t>(window.left - 2), rows, cols};
    case kShadowLowerRight: return {window.top, window.left, rows, cols};
    default: return window;
  }
}
