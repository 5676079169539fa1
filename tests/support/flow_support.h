// What the start-up tests share: the expected shared blocks, answering
// the pages, and reading the recovery dialog.
#pragma once

#include <gtest/gtest.h>

#include "flow/color_mode.h"
#include "flow/start_up.h"
#include "palette/hand_over_contract.h"
#include "palette/palette.h"
#include "platform/headless/headless_pc.h"
#include "platform/pc/keys.h"
#include "support/module_folder.h"
#include "support/screen_reading.h"
#include "windows/window_stack.h"

namespace startup {

using Kind = headless::Outcome::Kind;

inline platform::SharedBlock ExpectedBlock(ColorMode colorMode) {
  if (colorMode == ColorMode::kMonochrome)
    return {kHandOverCode, 1, 0, 15, 7, 7, 7, 15, 0, 0, 15, 31};
  return {kHandOverCode, 1, 1, 15, 7, 8, 12, 4, 4, 0, 14, 31};
}

// The space bar for each of the three pages.
inline void AnswerThePages(headless::HeadlessPc& pc) {
  for (int page = 0; page < 3; ++page) pc.PressWhenWaiting(pc::keys::Space());
}

inline const Rect kRecoveryDialogRect{5, 15, 7, 52};

// The dialog on top, in the colour palette: frame style 4 in white on red.
inline void ExpectRecoveryDialog(const screen::Cells& cells) {
  const std::pair<std::pair<int, int>, int> corners[] = {
      {{5, 15}, 213}, {{5, 66}, 184}, {{11, 15}, 212}, {{11, 66}, 190}};
  for (const auto& [at, character] : corners)
    EXPECT_EQ(screen::CellOf(cells, at.first, at.second) & 0xFF, character)
        << "corner " << at.first << "," << at.second;
  for (int row = 5; row <= 11; ++row)
    for (int col = 15; col <= 66; ++col)
      ASSERT_EQ(screen::CellOf(cells, row, col) >> 8, 0x4F)
          << row << "," << col;
  const std::pair<int, std::string> lines[] = {
      {6, "I seem to be having trouble finding the file"},
      {7, "MENUDOS.TBC"},
      {9, "Please see that the Disk #1 is in the"},
      {10, "disk drive and press [ENTER]."},
  };
  for (const auto& [row, text] : lines)
    EXPECT_EQ(screen::Columns(cells, row, 17, static_cast<int>(text.size())),
              text);
  EXPECT_EQ(screen::Columns(cells, 8, 16, 50), std::string(50, ' '));
}

// Tells the trademark page by a line below where the dialog opens.
inline bool ShowsTrademarkPage(const screen::Cells& cells) {
  const std::string line = "Lotus and 1-2-3 are registered trademarks of Lotus";
  return screen::Columns(cells, 20, 12, static_cast<int>(line.size())) == line;
}

// A whole run of the start-up module in a fresh folder.
class StartUpTest : public ModuleFolder {};

}  // namespace startup
