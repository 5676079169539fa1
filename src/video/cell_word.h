// A video-memory cell: character in the low byte, attribute in the high.
#pragma once

#include <cstdint>

constexpr std::uint16_t CellWord(int16_t character, int16_t attr) {
  return static_cast<std::uint16_t>((attr & 0xFF) << 8 | (character & 0xFF));
}
