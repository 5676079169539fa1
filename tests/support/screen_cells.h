// Reading the emulated screen in tests: the 80 x 25 cells as a copy, one
// cell, the characters of a stretch of a row, and the cells two screens
// differ in.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/pc/machine.h"

namespace screen {

// Character low byte, attribute high byte; row by row from the top left.
using Cells = pc::ScreenCells;

inline std::size_t Index(int row, int col) {
  return static_cast<std::size_t>((row - 1) * platform::kScreenColumns +
                                  (col - 1));
}

inline std::uint16_t CellOf(const Cells& cells, int row, int col) {
  return cells[Index(row, col)];
}

inline Cells Snapshot(const pc::Machine& machine) {
  return machine.DisplayedCells();
}

// The characters (code page 437 bytes) of `count` cells from (row, first).
inline std::string Columns(const Cells& cells, int row, int first, int count) {
  std::string text;
  for (int col = first; col < first + count; ++col)
    text += static_cast<char>(CellOf(cells, row, col) & 0xFF);
  return text;
}

inline std::string Columns(const pc::Machine& machine, int row, int first,
                           int count) {
  return Columns(Snapshot(machine), row, first, count);
}

// "row,col: expected XXXX, got YYYY" for the first few cells of rows
// `firstRow` to `lastRow` that differ; empty when they agree.
inline std::string Differences(const Cells& expected, const Cells& actual,
                               int firstRow = 1,
                               int lastRow = platform::kScreenRows) {
  std::string text;
  int shown = 0;
  for (std::size_t i = Index(firstRow, 1); i < Index(lastRow + 1, 1); ++i) {
    if (expected[i] == actual[i]) continue;
    if (++shown > 12) return text + "...";
    char line[64];
    std::snprintf(line, sizeof line, "%d,%d: expected %04X, got %04X\n",
                  static_cast<int>(i / platform::kScreenColumns) + 1,
                  static_cast<int>(i % platform::kScreenColumns) + 1,
                  expected[i], actual[i]);
    text += line;
  }
  return text;
}

}  // namespace screen
