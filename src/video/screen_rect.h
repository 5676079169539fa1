/// @file
/// A rectangle of screen cells: top-left cell (1-based), height and width.
/// The one shape every layer passes a rectangle in, from the direct-video
/// routines up to the windows.
#pragma once

#include <cstdint>

namespace startup {

struct ScreenRect {
  int16_t top;
  int16_t left;
  int16_t rows;
  int16_t cols;

  friend constexpr bool operator==(const ScreenRect&,
                                   const ScreenRect&) = default;
};

}  // namespace startup
