// A rectangle of screen cells: top-left cell, height and width.
#pragma once

#include <cstdint>

struct ScreenRect {
  int16_t top;
  int16_t left;
  int16_t rows;
  int16_t cols;

  friend constexpr bool operator==(const ScreenRect&,
                                   const ScreenRect&) = default;
};
