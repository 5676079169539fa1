/*
 * Fills rectangles with a single cell value and checks that the rest of the machine is
 * undisturbed: the other cells and the console cursor stay as they were, and interrupts are
 * enabled at the end. The expected screen is the loaded pattern with the same rectangle filled in
 * a plain array.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless_pc.h"
#include "support/screen_pattern.h"
#include "video/direct_video.h"

namespace startup {
namespace {

using Kind = headless::Outcome::Kind;

struct FillCase {
  const char* name;
  int16_t row, col, rows, cols, character, attr;
  // The attribute forms the high byte and the character the low one, each cut to eight bits: 288
  // is 0x120 and leaves 0x20, 0x170 leaves 0x70, together 0x7020.
  std::uint16_t expectedCell;
};

class RegionFillTest : public testing::TestWithParam<FillCase> {};

TEST_P(RegionFillTest, FillsExactlyTheRectangle) {
  const FillCase c = GetParam();
  headless::HeadlessPc pc;
  screen::Load(pc.machine(), screen::Pattern());
  pc.machine().console().MoveCursor(3, 4);
  pc.Start([c] {
    FillRegion({c.row, c.col, c.rows, c.cols}, c.character, c.attr);
  });
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kReturned);

  screen::Cells expected = screen::Pattern();
  screen::Fill(expected, c.row, c.col, c.rows, c.cols, c.expectedCell);
  EXPECT_EQ(screen::Differences(expected, screen::Snapshot(pc.machine())), "");
  EXPECT_EQ(pc.machine().console().row(), 3);
  EXPECT_EQ(pc.machine().console().col(), 4);
  EXPECT_TRUE(pc.machine().interruptsEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Examples, RegionFillTest,
    testing::Values(FillCase{"WholeScreen", 1, 1, 25, 80, 32, 7, 0x0720},
                    FillCase{"HorizontalLine", 5, 11, 1, 60, 196, 79, 0x4FC4},
                    FillCase{"VerticalLine", 6, 10, 18, 1, 186, 79, 0x4FBA},
                    FillCase{"OnlyLowBytesCount", 2, 3, 2, 2, 288, 0x170,
                             0x7020}),
    [](const auto& test) { return test.param.name; });

TEST(RegionFillOffScreenTest, CellsOutsideTheScreenAreLeftAlone) {
  headless::HeadlessPc pc;
  screen::Load(pc.machine(), screen::Pattern());
  pc.Start([] {
    // Rows -3 and -2 lie wholly above the screen, so this call must change nothing.
    FillRegion({-3, 1, 2, 80}, 'x', 7);
    // Columns 79 to 82 are asked for, but only 79 and 80 exist, hence the two cells of "yy" below.
    FillRegion({25, 79, 1, 4}, 'y', 7);
  });
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kReturned);
  screen::Cells expected = screen::Pattern();
  screen::Write(expected, 25, 79, "yy", 7);
  EXPECT_EQ(screen::Differences(expected, screen::Snapshot(pc.machine())), "");
}

}  // namespace
}  // namespace startup
