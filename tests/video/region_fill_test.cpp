#include <gtest/gtest.h>

#include "platform/headless/headless_pc.h"
#include "video/direct_video.h"
#include "video/screen_pattern.h"

namespace {

using Kind = headless::Outcome::Kind;

struct FillCase {
  const char* name;
  int16_t row, col, rows, cols, character, attr;
  std::uint16_t expectedCell;
};

class RegionFillTest : public testing::TestWithParam<FillCase> {};

TEST_P(RegionFillTest, FillsExactlyTheRectangle) {
  const FillCase c = GetParam();
  headless::HeadlessPc pc;
  screen::Load(pc.machine(), screen::Pattern());
  pc.machine().console().MoveCursor(3, 4);
  pc.Start(
      [c] { FillRegion(c.row, c.col, c.rows, c.cols, c.character, c.attr); });
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kReturned);

  screen::Cells expected = screen::Pattern();
  screen::Fill(expected, c.row, c.col, c.rows, c.cols, c.expectedCell);
  EXPECT_EQ(screen::Differences(expected, screen::Snapshot(pc.machine())), "");
  EXPECT_EQ(pc.machine().console().Row(), 3);
  EXPECT_EQ(pc.machine().console().Col(), 4);
  EXPECT_TRUE(pc.machine().InterruptsEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Examples, RegionFillTest,
    testing::Values(FillCase{"WholeScreen", 1, 1, 25, 80, 32, 7, 0x0720},
                    FillCase{"HorizontalLine", 5, 11, 1, 60, 196, 79, 0x4FC4},
                    FillCase{"VerticalLine", 6, 10, 18, 1, 186, 79, 0x4FBA},
                    FillCase{"OnlyLowBytesCount", 2, 3, 2, 2, 288, 0x170,
                             0x7020}),
    [](const auto& info) { return info.param.name; });

TEST(RegionFillOffScreenTest, CellsOutsideTheScreenAreLeftAlone) {
  headless::HeadlessPc pc;
  screen::Load(pc.machine(), screen::Pattern());
  pc.Start([] {
    FillRegion(-3, 1, 2, 80, 'x', 7);
    FillRegion(25, 79, 1, 4, 'y', 7);
  });
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kReturned);
  screen::Cells expected = screen::Pattern();
  screen::Write(expected, 25, 79, "yy", 7);
  EXPECT_EQ(screen::Differences(expected, screen::Snapshot(pc.machine())), "");
}

// Each cell waits for a horizontal retrace of its own: N cells take about N
// line periods, plus at most one vertical blanking interval.
class RetracePacingTest : public testing::TestWithParam<pc::Adapter> {};

TEST_P(RetracePacingTest, OneCellPerHorizontalRetrace) {
  headless::HeadlessPc pc({.adapter = GetParam()});
  constexpr int16_t kCellCount = 200;
  static pc::Nanos elapsed;
  pc.Start([] {
    const pc::Nanos start = pc::CurrentMachine().Now();
    FillRegion(1, 1, 2, kCellCount / 2, 'z', 7);
    elapsed = pc::CurrentMachine().Now() - start;
  });
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kReturned);
  const pc::CrtTiming& timing = pc.machine().timing();
  const pc::Nanos line = timing.LinePeriodApprox();
  const auto blankLines =
      static_cast<pc::Nanos>(timing.linesPerFrame - timing.visibleLines);
  EXPECT_GE(elapsed, (kCellCount - 1) * line);
  EXPECT_LE(elapsed, (kCellCount + 1 + blankLines) * line);
}

INSTANTIATE_TEST_SUITE_P(BothAdapters, RetracePacingTest,
                         testing::Values(pc::Adapter::kColour,
                                         pc::Adapter::kMonochrome));

}  // namespace
