// Comparing the emulated screen with the title screen in tests, inside or
// outside a rectangle.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "flow/color_mode.h"
#include "palette/palette.h"
#include "platform/headless/headless_pc.h"
#include "screens/title_screen.h"
#include "support/screen_cells.h"

namespace startup {

struct Rect {
  int top, left, rows, cols;
  bool Holds(int row, int col) const {
    return row >= top && row < top + rows && col >= left && col < left + cols;
  }
};

// Whether `cells` equal `title` inside `rect` (or, with inside false,
// everywhere outside it).
inline bool SameAs(const screen::Cells& cells, const screen::Cells& title,
                   const Rect& rect, bool inside) {
  for (int row = 1; row <= platform::kScreenRows; ++row)
    for (int col = 1; col <= platform::kScreenColumns; ++col)
      if (rect.Holds(row, col) == inside &&
          screen::CellOf(cells, row, col) != screen::CellOf(title, row, col))
        return false;
  return true;
}

// The title screen in each palette, drawn on a machine of its own before
// any test runs (while no other machine exists).
class TitleScreens : public ::testing::Environment {
 public:
  void SetUp() override {
    for (const ColorMode colorMode :
         {ColorMode::kColor, ColorMode::kMonochrome}) {
      headless::HeadlessPc pc;
      pc.Start([colorMode] {
        LoadPalette(colorMode);
        DrawTitleScreen();
      });
      ASSERT_EQ(pc.RunUntilIdle().kind, headless::Outcome::Kind::kReturned);
      drawn[colorMode] = screen::Snapshot(pc.machine());
    }
  }

  static inline std::map<ColorMode, screen::Cells> drawn;
};

inline ::testing::Environment* const kTitleScreens =
    ::testing::AddGlobalTestEnvironment(new TitleScreens);

inline const screen::Cells& TitleAlone(
    ColorMode colorMode = ColorMode::kColor) {
  return TitleScreens::drawn.at(colorMode);
}

}  // namespace startup
