// Screens for comparing whole displays: a pattern of varied cells to start
// from, snapshots, and a listing of the cells that differ.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/pc/machine.h"

namespace screen {

using Cells = std::array<std::uint16_t, pc::kCells>;

inline std::size_t Index(int row, int col) {
  return static_cast<std::size_t>((row - 1) * pc::kColumns + (col - 1));
}

// A different character and attribute in neighbouring cells.
inline std::uint16_t PatternCell(int row, int col) {
  const int character = 'A' + (row * 7 + col) % 26;
  const int attribute = (row * 16 + col * 5) % 256;
  return static_cast<std::uint16_t>(attribute << 8 | character);
}

inline Cells Pattern() {
  Cells cells{};
  for (int row = 1; row <= pc::kRows; ++row)
    for (int col = 1; col <= pc::kColumns; ++col)
      cells[Index(row, col)] = PatternCell(row, col);
  return cells;
}

inline Cells Snapshot(const pc::Machine& machine) {
  Cells cells{};
  for (int row = 1; row <= pc::kRows; ++row)
    for (int col = 1; col <= pc::kColumns; ++col)
      cells[Index(row, col)] = machine.CellAt(row, col);
  return cells;
}

// Puts `cells` into the machine's video memory, as the program would see it.
inline void Load(pc::Machine& machine, const Cells& cells) {
  const std::uint16_t segment = machine.VideoMode() == 7
                                    ? pc::Machine::kMonochromeSegment
                                    : pc::Machine::kColourSegment;
  for (std::size_t i = 0; i < cells.size(); ++i)
    machine.WriteVideo(segment, static_cast<std::uint16_t>(2 * i), cells[i]);
}

inline std::uint16_t Cell(std::uint8_t character, std::uint8_t attribute) {
  return static_cast<std::uint16_t>(attribute << 8 | character);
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

// "row,col: expected XXXX, got YYYY" for the first few differing cells;
// empty when the screens agree.
inline std::string Differences(const Cells& expected, const Cells& actual) {
  std::string text;
  int shown = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == actual[i]) continue;
    if (++shown > 12) return text + "...";
    char line[64];
    std::snprintf(line, sizeof line, "%d,%d: expected %04X, got %04X\n",
                  static_cast<int>(i / pc::kColumns) + 1,
                  static_cast<int>(i % pc::kColumns) + 1, expected[i],
                  actual[i]);
    text += line;
  }
  return text;
}

}  // namespace screen
