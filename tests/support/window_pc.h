// An emulated PC whose screen starts as a varied pattern, running a program
// body with a fresh window stack, and the screens a window should leave.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "palette/palette.h"
#include "platform/headless/headless_pc.h"
#include "support/screen_pattern.h"
#include "windows/windows.h"

namespace startup {

using Kind = headless::Outcome::Kind;

struct WindowPc {
  explicit WindowPc(headless::Options options = {}) : pc(std::move(options)) {
    screen::Load(pc.machine(), screen::Pattern());
    palette = kColorSet;
  }
  ~WindowPc() { palette = kColorSet; }

  void Start(std::function<void()> body) {
    pc.Start([body = std::move(body)] {
      CreateWindowStack();
      body();
    });
  }

  headless::Outcome Run(std::function<void()> body) {
    Start(std::move(body));
    return pc.RunUntilIdle();
  }

  screen::Cells Screen() const { return screen::Snapshot(pc.machine()); }

  headless::HeadlessPc pc;
};

// Frame characters in the order top-left, top, top-right, left, right,
// bottom-left, bottom, bottom-right.
using FrameChars = std::array<std::uint8_t, 8>;
inline constexpr FrameChars kSingleFrame{218, 196, 191, 179,
                                         179, 192, 196, 217};
inline constexpr FrameChars kDoubleTopSingleSideFrame{213, 205, 184, 179,
                                                      179, 212, 205, 190};

// A framed window with a blank interior, as it should look on `cells`.
inline void DrawExpectedWindow(screen::Cells& cells, int top, int left,
                               int rows, int cols, std::uint8_t attr,
                               const FrameChars& frame) {
  const int bottom = top + rows - 1;
  const int right = left + cols - 1;
  screen::Fill(cells, top, left, rows, cols, screen::Cell(' ', attr));
  screen::Fill(cells, top, left + 1, 1, cols - 2, screen::Cell(frame[1], attr));
  screen::Fill(cells, top + 1, left, rows - 2, 1, screen::Cell(frame[3], attr));
  screen::Fill(cells, top + 1, right, rows - 2, 1,
               screen::Cell(frame[4], attr));
  screen::Fill(cells, bottom, left + 1, 1, cols - 2,
               screen::Cell(frame[6], attr));
  cells[screen::Index(top, left)] = screen::Cell(frame[0], attr);
  cells[screen::Index(top, right)] = screen::Cell(frame[2], attr);
  cells[screen::Index(bottom, left)] = screen::Cell(frame[5], attr);
  cells[screen::Index(bottom, right)] = screen::Cell(frame[7], attr);
}

// Whether the display showed the window part-drawn: its centre cell blank in
// `attr` while its top-left corner still held the pattern. A window growing
// out of its centre is seen so; one drawn at once, corner first, never is.
inline bool ShowedPartDrawn(const headless::HeadlessPc& pc, int top, int left,
                            int rows, int cols, std::uint8_t attr) {
  const std::size_t centre = screen::Index(top + rows / 2, left + cols / 2);
  const std::size_t corner = screen::Index(top, left);
  return std::any_of(pc.frames().begin(), pc.frames().end(),
                     [&](const auto& frame) {
                       return frame[centre] == screen::Cell(' ', attr) &&
                              frame[corner] == screen::PatternCell(top, left);
                     });
}

}  // namespace startup
