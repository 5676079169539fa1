// The stand-in menu module, run headless as a chained program would be.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/headless/headless_pc.h"
#include "platform/pc/colors.h"
#include "platform/pc/keys.h"
#include "platform/pc/module_file_check.h"
#include "platform/pc/monochrome_look.h"
#include "platform/platform.h"
#include "support/scoped_environment.h"
#include "support/screen_cells.h"

namespace {

using Kind = headless::Outcome::Kind;

constexpr int kWindowTop = 6;
constexpr int kWindowLeft = 21;
constexpr int kWindowCols = 40;
// The swatch: a square in each of kSquares cells inside a margin cell of
// its well each side.
constexpr int kSwatchColumn = 28;
constexpr int kSquares = 4;
constexpr int kWindowBackPlace = 8;

int CellAt(const headless::HeadlessPc& pc, int row, int col) {
  return screen::CellOf(pc.machine().DisplayedCells(), row, col);
}

// A row's cells as code page 437 text.
std::string RowCells(const headless::HeadlessPc& pc, int row, int first = 1,
                     int count = platform::kScreenColumns) {
  return screen::Columns(pc.machine(), row, first, count);
}

// Ends on a key with every cell a blank in light grey on black.
void ExpectEndAfterKeyWithACleanScreen(headless::HeadlessPc& pc,
                                       bool succeeds) {
  pc.PressWhenWaiting(pc::keys::ForCharacter('x'));
  const headless::Outcome outcome = pc.RunUntilIdle();
  EXPECT_EQ(outcome.kind, Kind::kExited);
  EXPECT_EQ(outcome.code == 0, succeeds) << outcome.code;
  for (const std::uint16_t cell : pc.machine().DisplayedCells())
    ASSERT_EQ(cell, platform::kBlankCell);
}

// The values in a window in the block's own colours (LightColor 14 on
// WindowBackColor 2, neither set's), one row each with its name, and each
// colour's swatch in that colour (blinking for 16-31).
TEST(MenuStandInTest, ShowsTheValuesByNameInTheColoursItWasHanded) {
  const test_support::ScopedEnvironment block("CHAIN_SHARED_BLOCK",
                                              "19795,1,3,14,7,8,12,4,2,0,9,31");
  headless::HeadlessPc pc;
  pc.Start(ProgramEntry);
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kWaitingForKey) << pc.ScreenText();
  const struct {
    const char* name;
    int value;
  } rows[] = {
      {"HandOverCode", 19795},  {"MenuStartItem", 1},   {"BackdropColor", 3},
      {"LightColor", 14},       {"FaceColor", 7},       {"ShadeColor", 8},
      {"BannerLightColor", 12}, {"BannerFaceColor", 4}, {"WindowBackColor", 2},
      {"BannerShadeColor", 0},  {"ExtraColor1", 9},     {"ExtraColor2", 31},
  };
  constexpr int kWindowAttribute = 0x2E;
  EXPECT_EQ(CellAt(pc, kWindowTop, kWindowLeft), kWindowAttribute << 8 | 201);
  EXPECT_NE(RowCells(pc, kWindowTop).find("Shared block received"),
            std::string::npos);
  int row = kWindowTop + 1;
  for (const auto& expected : rows) {
    SCOPED_TRACE(expected.name);
    const std::string text = RowCells(pc, row, kWindowLeft, kWindowCols);
    const std::string value = std::to_string(expected.value);
    EXPECT_EQ(text.substr(2, text.find(' ', 2) - 2), expected.name) << text;
    EXPECT_EQ(text.substr(26 - value.size(), value.size()), value) << text;
    const bool color = row - kWindowTop > 2;
    const int swatch = CellAt(pc, row, kWindowLeft + kSwatchColumn + 1);
    if (color) {
      const int blink = expected.value >= 16 ? 0x80 : 0;
      EXPECT_EQ(swatch & 0x8FFF, (blink | (expected.value & 0x0F)) << 8 | 0xFE);
    } else {
      EXPECT_EQ(swatch, kWindowAttribute << 8 | ' ');
    }
    ++row;
  }
  EXPECT_NE(RowCells(pc, row).find("Press any key to end."), std::string::npos);
  ExpectEndAfterKeyWithACleanScreen(pc, true);
}

// Every colour's swatch shows, also on a window of its own colour: its
// squares differ from their background in colour and on a monochrome
// monitor, and the cells around them are of the same well.
TEST(MenuStandInTest, EverySwatchShowsWhateverTheWindowsColour) {
  const test_support::ScopedEnvironment block("CHAIN_SHARED_BLOCK");
  for (int color = 0; color < 16; ++color) {
    SCOPED_TRACE(color);
    // Every colour of the block this one, the window's background as near
    // to it as a background goes.
    int shared[platform::kSharedBlockSize];
    std::string values = "19795,1";
    for (int place = 2; place < platform::kSharedBlockSize; ++place) {
      shared[place] = place == kWindowBackPlace ? color & 0x07 : color;
      values += ',' + std::to_string(shared[place]);
    }
    block.Set(values.c_str());
    headless::HeadlessPc pc;
    pc.Start(ProgramEntry);
    ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kWaitingForKey) << pc.ScreenText();
    for (int place = 2; place < platform::kSharedBlockSize; ++place) {
      SCOPED_TRACE(place);
      const int row = kWindowTop + 1 + place;
      const int left = kWindowLeft + kSwatchColumn;
      const int well = CellAt(pc, row, left) >> 8;
      EXPECT_EQ(CellAt(pc, row, left), well << 8 | ' ');
      EXPECT_EQ(CellAt(pc, row, left + kSquares + 1), well << 8 | ' ');
      for (int col = left + 1; col <= left + kSquares; ++col)
        EXPECT_EQ(CellAt(pc, row, col), well << 8 | 0xFE) << col;
      const auto attribute = static_cast<std::uint8_t>(well);
      EXPECT_EQ(attribute & pc::kForegroundBits, shared[place]);
      const pc::Rgb shown = pc::kTextColors[attribute & pc::kForegroundBits];
      const pc::Rgb ground =
          pc::kTextColors[(attribute & pc::kBackgroundBits) >> 4];
      EXPECT_FALSE(shown.red == ground.red && shown.green == ground.green &&
                   shown.blue == ground.blue);
      EXPECT_FALSE(pc::MonochromeInvisible(attribute));
    }
  }
}

// The text stays until a key is pressed: where the screen goes away when
// the program ends, it is read before that.
TEST(MenuStandInTest, WithoutAValidBlockSaysWhyWaitsForAKeyAndFails) {
  const struct {
    const char* carrier;  // nullptr: none, as when run by hand
    const char* says;
  } cases[] = {
      {nullptr,
       "No shared block received: this is a stand-in for the "
       "course's menu module, which the start-up module starts at "
       "its hand-over"},
      {"19794,1,1,15,7,8,12,4,4,0,14,31", "not start with the hand-over code"},
      {"1,19795,1,15,7,8,12,4,4,0,14,31", "not start with the hand-over code"},
      {"19795,1,1", "not the start-up module's twelve values"},
  };
  const test_support::ScopedEnvironment block("CHAIN_SHARED_BLOCK");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.carrier ? c.carrier : "none");
    block.Set(c.carrier);
    headless::HeadlessPc pc;
    pc.Start(ProgramEntry);
    ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kWaitingForKey) << pc.ScreenText();
    std::string text;
    for (int row = 1; row <= platform::kScreenRows; ++row) {
      std::string line = RowCells(pc, row);
      const std::size_t first = line.find_first_not_of(" \xBA");
      if (first == std::string::npos) continue;
      line = line.substr(first, line.find_last_not_of(" \xBA") + 1 - first);
      text += line + ' ';
    }
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_NE(text.find("Press any key to end."), std::string::npos) << text;
    ExpectEndAfterKeyWithACleanScreen(pc, false);
  }
}

// This program is linked with the stand-in, so it carries its declaration.
TEST(MenuStandInTest, CarriesTheDeclarationTheChainChecks) {
  const int descriptor = open("/proc/self/exe", O_RDONLY);
  ASSERT_GE(descriptor, 0);
  EXPECT_EQ(
      pc::module_file::Check(descriptor, platform::kSharedBlockLayout).failure,
      0);
  close(descriptor);
}

}  // namespace
