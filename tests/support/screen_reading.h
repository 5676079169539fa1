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
#include "video/screen_rect.h"

namespace startup {

using Rect = ScreenRect;

inline bool Holds(const Rect& rect, int row, int col) {
  return row >= rect.top && row < rect.top + rect.rows && col >= rect.left &&
         col < rect.left + rect.cols;
}

// Whether `cells` equal `title` inside `rect` (or, with inside false,
// everywhere outside it).
inline bool SameAs(const screen::Cells& cells, const screen::Cells& title,
                   const Rect& rect, bool inside) {
  for (int row = 1; row <= platform::kScreenRows; ++row)
    for (int col = 1; col <= platform::kScreenColumns; ++col)
      if (Holds(rect, row, col) == inside &&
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
