// Reading the emulated screen in tests: whole screens, rectangles of it,
// and the characters of a stretch of cells.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "flow/color_mode.h"
#include "flow/palette.h"
#include "platform/headless/headless_pc.h"
#include "screens/title_screen.h"

using Cells = std::vector<std::uint16_t>;

inline Cells ScreenCells(const pc::Machine& m) {
  Cells cells;
  for (int row = 1; row <= pc::kRows; ++row)
    for (int col = 1; col <= pc::kColumns; ++col)
      cells.push_back(m.CellAt(row, col));
  return cells;
}

template <typename CellArray>
std::uint16_t CellOf(const CellArray& cells, int row, int col) {
  return cells[static_cast<std::size_t>((row - 1) * pc::kColumns + col - 1)];
}

struct Rect {
  int top, left, rows, cols;
  bool Holds(int row, int col) const {
    return row >= top && row < top + rows && col >= left && col < left + cols;
  }
};

// Whether `cells` equal `title` inside `rect` (or, with inside false,
// everywhere outside it).
template <typename CellArray>
bool SameAs(const CellArray& cells, const Cells& title, const Rect& rect,
            bool inside) {
  for (int row = 1; row <= pc::kRows; ++row)
    for (int col = 1; col <= pc::kColumns; ++col)
      if (rect.Holds(row, col) == inside &&
          CellOf(cells, row, col) != CellOf(title, row, col))
        return false;
  return true;
}

// The characters (code page 437 bytes) of `count` cells from (row, first).
template <typename CellArray>
std::string Columns(const CellArray& cells, int row, int first, int count) {
  std::string text;
  for (int col = first; col < first + count; ++col)
    text += static_cast<char>(CellOf(cells, row, col) & 0xFF);
  return text;
}

// The title screen in a palette, drawn on a machine of its own the first
// time it is asked for (no other machine may exist then) and kept.
inline const Cells& TitleAlone(int16_t colorMode = kColourMode) {
  static std::map<int16_t, Cells> drawn;
  if (const auto found = drawn.find(colorMode); found != drawn.end())
    return found->second;
  headless::HeadlessPc pc;
  static int16_t mode;
  mode = colorMode;
  pc.Start([] {
    LoadPalette(mode);
    DrawTitleScreen();
  });
  EXPECT_EQ(pc.RunUntilIdle().kind, headless::Outcome::Kind::kReturned);
  return drawn[colorMode] = ScreenCells(pc.machine());
}

// Runs in steps of one scan line until `seen` holds; the time it first did,
// or nothing when `limit` passes first or the run stops otherwise.
inline std::optional<pc::Nanos> StepUntil(headless::HeadlessPc& pc,
                                          const std::function<bool()>& seen,
                                          pc::Nanos limit) {
  const pc::Nanos step = pc.machine().timing().LinePeriodApprox();
  while (!seen()) {
    if (pc.machine().Now() >= limit) return std::nullopt;
    if (pc.RunUntil(pc.machine().Now() + step).kind !=
        headless::Outcome::Kind::kTimeReached)
      return std::nullopt;
  }
  return pc.machine().Now();
}
