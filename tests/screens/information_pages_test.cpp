/*
 * Draws the title and then the information pages on an emulated PC and compares the screen cell by
 * cell with tables of expected texts, rectangles and frame characters. The first test follows the
 * version window through time, the second answers the pages one after another, and the third sends
 * a key before a page is open. Screen rows and columns count from 1, while the tables place texts
 * relative to a window's top left corner, so the window's top or left has to be added before a
 * cell is read.
 */
#include "screens/information_pages.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flow/color_mode.h"
#include "palette/palette.h"
#include "platform/headless/headless_pc.h"
#include "platform/pc/keys.h"
#include "screens/title_screen.h"
#include "support/screen_reading.h"
#include "support/step_until.h"
#include "windows/window_stack.h"

namespace startup {
namespace {

using Kind = headless::Outcome::Kind;

void RunPages() {
  LoadPalette(ColorMode::kColor);
  CreateWindowStack();
  DrawTitleScreen();
  ShowInformationPages();
}

// Where a text of `length` starts when centred on a row of window `r`.
int CenteredColumn(const Rect& r, int length) {
  // Both divisions round down, so an odd length leans one cell to the right: "Version 1.2" has 11
  // characters and starts at 23 + 15 - 5 = 33 in the version window, with 10 cells before it and 9
  // after.
  return r.left + r.cols / 2 - length / 2;
}

struct Line {
  int row;
  int col;  // 0: centred
  std::string text;
};

const Rect kVersionWindow{10, 23, 6, 30};
// The window plus two columns on either side and one row below: columns 21 to 54, rows 10 to 16.
// Outside this area the title must stay untouched.
const Rect kVersionWithShadow{10, 21, 7, 34};
// The version window's texts: row, column (0: centred) and text.
const Line kVersionLines[] = {
    {1, 0, "Version 1.2"},
    {3, 0, "ZIBEK DOS Training Course"},
    {4, 0, "Start-up and title module"},
};

TEST(InformationPagesTest, VersionWindowOpensAfter36TicksAndStays46) {
  const screen::Cells title = TitleAlone();
  headless::HeadlessPc pc;
  pc.Start(RunPages);
  ASSERT_EQ(pc.RunUntil(pc::TickTime(36) - 1).kind, Kind::kTimeReached);
  EXPECT_EQ(screen::Snapshot(pc.machine()), title) << pc.ScreenText();

  // The limit lies past the expected tick so that a window opening late still yields a time, and
  // the failure then names the tick.
  const auto opened = test_support::StepUntil(
      pc,
      [&] {
        return !SameAs(screen::Snapshot(pc.machine()), title, kVersionWindow,
                       true);
      },
      pc::TickTime(40));
  ASSERT_TRUE(opened);
  EXPECT_EQ(pc::TicksAt(*opened), 36u);

  const std::string& lastLine = kVersionLines[2].text;  // written last
  const auto written = test_support::StepUntil(
      pc,
      [&] {
        // Row 14 is the window's row 4, and columns 24 to 51 are the 28 cells between its sides.
        return screen::Columns(screen::Snapshot(pc.machine()), 14, 24, 28)
                   .find(lastLine) != std::string::npos;
      },
      pc::TickTime(50));
  ASSERT_TRUE(written);
  const screen::Cells shown = screen::Snapshot(pc.machine());
  for (const auto& [row, col, text] : kVersionLines) {
    const int length = static_cast<int>(text.size());
    EXPECT_LE(length, 28) << text;
    EXPECT_EQ(screen::Columns(shown, kVersionWindow.top + row,
                              CenteredColumn(kVersionWindow, length), length),
              text);
  }
  EXPECT_TRUE(
      SameAs(screen::Snapshot(pc.machine()), title, kVersionWithShadow, false));
  EXPECT_EQ(screen::CellOf(shown, 10, 23) >> 8, 0x70) << "black on light grey";

  // The 46 ticks count from the tick in which the last line appeared, not from the opening of the
  // window.
  const std::uint64_t tick = pc::TicksAt(*written);
  ASSERT_EQ(pc.RunUntil(pc::TickTime(tick + 46) - 1).kind, Kind::kTimeReached);
  EXPECT_EQ(screen::Snapshot(pc.machine()), shown) << "still showing";
  const auto removed = test_support::StepUntil(
      pc,
      [&] {
        return SameAs(screen::Snapshot(pc.machine()), title, kVersionWithShadow,
                      true);
      },
      pc::TickTime(tick + 48));
  ASSERT_TRUE(removed);
  EXPECT_EQ(pc::TicksAt(*removed), tick + 46);
}

struct Page {
  Rect rect;
  std::vector<Line> lines;
  std::vector<int> blankRows;
};

// Window row 0 is the top of the frame. A row that stands in neither list is not compared, such as
// row 18 of the first page.
const Page kPages[] = {
    {{5, 10, 20, 62},
     {{1, 0, "TRADEMARK ACKNOWLEDGEMENTS"},
      {3, 2, "MS-DOS is a trademark of Microsoft Corporation."},
      {5, 2, "IBM is a trademark of International Business Machines Corp."},
      {8, 2, "Corporation."},
      {12, 2, "WordPerfect is a registered trademark of WordPerfect"},
      {13, 2, "Corporation."},
      {15, 2, "Lotus and 1-2-3 are registered trademarks of Lotus"},
      {16, 2, "Development Corporation."}},
     {2, 4, 6, 7, 9, 10, 11, 14, 17}},
    {{10, 15, 15, 52},
     {{1, 0, "LIMITATION OF LIABILITY"},
      {3, 2, "This program is distributed 'as is', without"},
      {4, 2, "warranty of any kind, either express or"},
      {5, 2, "implied."},
      {7, 2, "The author of this software shall not be liable"},
      {8, 2, "to the user or any other person or entity with"},
      {9, 2, "respect to any liability, loss, or damage caused"},
      {10, 2, "or alleged to be caused directly or indirectly"},
      {11, 2, "by this software."}},
     {2, 6, 12}},
    {{3, 15, 22, 52},
     {{1, 0, "LICENSE AGREEMENT"}},
     {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
};

void CheckPage(const headless::HeadlessPc& pc, const Page& page) {
  const Rect& r = page.rect;
  const int inner = r.cols - 2;
  for (const Line& line : page.lines) {
    const int length = static_cast<int>(line.text.size());
    const int col =
        line.col == 0 ? CenteredColumn(r, length) : r.left + line.col;
    EXPECT_EQ(screen::Columns(screen::Snapshot(pc.machine()), r.top + line.row,
                              col, length),
              line.text);
  }
  for (const int row : page.blankRows)
    EXPECT_EQ(screen::Columns(screen::Snapshot(pc.machine()), r.top + row,
                              r.left + 1, inner),
              std::string(static_cast<std::size_t>(inner), ' '))
        << "window row " << row;
  const int bottom = r.top + r.rows - 1;
  const int right = r.left + r.cols - 1;
  // In code page 437 these corners join double vertical sides (186) to a single horizontal line
  // (196).
  const std::pair<std::pair<int, int>, int> frame[] = {
      {{r.top, r.left}, 214},    {{r.top, r.left + 1}, 196},
      {{r.top, right}, 183},     {{r.top + 1, r.left}, 186},
      {{r.top + 1, right}, 186}, {{bottom, r.left}, 211},
      {{bottom, right}, 189},
  };
  for (const auto& [at, character] : frame) {
    const std::uint16_t cell = pc.machine().CellAt(at.first, at.second);
    EXPECT_EQ(cell & 0xFF, character) << at.first << "," << at.second;
    EXPECT_EQ(cell >> 8, 0x4F) << "white on red";
  }
}

TEST(InformationPagesTest, EachPageShowsItsTextsAndLeavesTheTitleBehind) {
  const screen::Cells title = TitleAlone();
  headless::HeadlessPc pc;
  pc.Start(RunPages);
  for (const Page& page : kPages) {
    ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kWaitingForKey);
    CheckPage(pc, page);
    // Comparing the surroundings with the bare title also shows that the page before is gone: the
    // first page covers columns 10 to 71, the second only 15 to 66.
    EXPECT_TRUE(SameAs(screen::Snapshot(pc.machine()), title, page.rect, false))
        << "the title around the page\n"
        << pc.ScreenText();
    EXPECT_EQ(WindowCount(), 1);
    // The x must leave the page as it is and lead to another key wait; only the space below moves
    // on.
    pc.PressWhenWaiting(pc::keys::ForCharacter('x'));
    ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kWaitingForKey);
    CheckPage(pc, page);
    pc.PressWhenWaiting(pc::keys::Space());
  }
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kReturned);
  EXPECT_EQ(screen::Snapshot(pc.machine()), title) << pc.ScreenText();
  EXPECT_EQ(WindowCount(), 0);
}

TEST(InformationPagesTest, ASpaceWhileTheVersionWindowShowsIsNoAnswer) {
  headless::HeadlessPc pc;
  // A second is about 18 ticks, so the key arrives near tick 54, while the version window shows.
  pc.PressAt(pc::TickTime(36) + pc::kSecond, pc::keys::Space());
  pc.Start(RunPages);
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kWaitingForKey);
  // Row 6 is the heading row of the first page, 5 + 1. Had the space counted as an answer, the
  // second page would be waiting instead, and that one starts at row 10.
  EXPECT_NE(pc.RowText(6).find("TRADEMARK ACKNOWLEDGEMENTS"), std::string::npos)
      << pc.ScreenText();
}

}  // namespace
}  // namespace startup
