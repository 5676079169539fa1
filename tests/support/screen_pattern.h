// Screens for comparing whole displays: a pattern of varied cells to start
// from, loaded into video memory, and expected screens drawn over it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pc/machine.h"
#include "support/screen_cells.h"

namespace screen {

// A different character and attribute in neighbouring cells.
inline std::uint16_t PatternCell(int row, int col) {
  const int character = 'A' + (row * 7 + col) % 26;
  const int attribute = (row * 16 + col * 5) % 256;
  return platform::CellWord(character, attribute);
}

inline Cells Pattern() {
  Cells cells{};
  for (int row = 1; row <= platform::kScreenRows; ++row)
    for (int col = 1; col <= platform::kScreenColumns; ++col)
      cells[Index(row, col)] = PatternCell(row, col);
  return cells;
}

// Puts `cells` into the machine's video memory, as the program would see it.
inline void Load(pc::Machine& machine, const Cells& cells) {
  const std::uint16_t segment = platform::VideoSegmentFor(machine.VideoMode());
  for (std::size_t i = 0; i < cells.size(); ++i)
    machine.WriteVideo(segment, static_cast<std::uint16_t>(2 * i), cells[i]);
}

inline std::uint16_t Cell(std::uint8_t character, std::uint8_t attribute) {
  return platform::CellWord(character, attribute);
}

inline void Fill(Cells& cells, int row, int col, int rows, int cols,
                 std::uint16_t word) {
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c) cells[Index(r, c)] = word;
}

inline void Write(Cells& cells, int row, int col, std::string_view text,
                  std::uint8_t attribute) {
  for (std::size_t i = 0; i < text.size(); ++i)
    cells[Index(row, col) + i] =
        Cell(static_cast<std::uint8_t>(text[i]), attribute);
}

}  // namespace screen
