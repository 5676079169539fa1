// The emulated PC's text screen: its adapter, its size and its cells.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace pc {

enum class Adapter : std::uint8_t { kColor, kMonochrome };

// The 80x25 cells of the displayed page, row by row: character in the low
// byte, attribute in the high byte.
using ScreenCells = std::array<std::uint16_t, platform::kScreenCells>;

// The screen as a chained module finds it: cells, cursor and colours.
struct ScreenState {
  ScreenCells cells{};
  int16_t row = 1;
  int16_t col = 1;
  int16_t foreground = 7;
  int16_t background = 0;
};

}  // namespace pc
