// Reading the emulated screen in tests: the 80 x 25 cells as a copy, one
// cell, the characters of a stretch of a row, the cells two screens differ
// in, and a dump of video memory's bytes read back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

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

// The cells of a dump of text-mode video memory (character, attribute,
// cell after cell); nullopt unless it holds exactly one screen.
inline std::optional<Cells> FromVideoBytes(std::string_view bytes) {
  if (bytes.size() != platform::kScreenCells * 2) return std::nullopt;
  Cells cells{};
  for (std::size_t i = 0; i < cells.size(); ++i)
    cells[i] = static_cast<std::uint16_t>(
        static_cast<unsigned char>(bytes[2 * i]) |
        static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return cells;
}

// One row (1-based) as text, ASCII kept, block characters as # and other
// characters as dots; and the whole screen so, for failure messages.
inline std::string RowText(const Cells& cells, int row) {
  std::string text;
  for (int col = 1; col <= platform::kScreenColumns; ++col) {
    const auto c = static_cast<unsigned char>(CellOf(cells, row, col) & 0xFF);
    text += c >= 32 && c < 127     ? static_cast<char>(c)
            : c >= 176 && c <= 223 ? '#'
                                   : '.';
  }
  return text;
}

inline std::string Describe(const Cells& cells) {
  std::string text;
  for (int row = 1; row <= platform::kScreenRows; ++row)
    text += RowText(cells, row) + "\n";
  return text;
}

}  // namespace screen
