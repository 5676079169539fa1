/*
 * Collects the rectangles a window passes through as it grows out of its centre and compares them
 * with lists worked out by hand. The last rectangle is the window itself, which is what leaves the
 * finished window on the screen.
 */
#include "windows/growth_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace startup {
namespace {

std::vector<ScreenRect> StepsOf(const ScreenRect& window) {
  std::vector<ScreenRect> steps;
  GrowthSteps growth(window);
  // Next fills this in and returns false when no step is left. The limit of 100 turns a growth
  // that never ends into a failed comparison instead of a hang.
  ScreenRect step{};
  while (growth.Next(step) && steps.size() < 100) steps.push_back(step);
  return steps;
}

// 30 / 6 + 1 would be 6 columns a side, but the step stops at 4, so the width goes 8, 16, 24 and
// then 30.
TEST(GrowthStepsTest, SmallWindowGrowsFourColumnsEachSide) {
  const std::vector<ScreenRect> expected{
      {12, 34, 2, 8}, {11, 30, 4, 16}, {10, 26, 6, 24}, {10, 23, 6, 30}};
  EXPECT_EQ(StepsOf({10, 23, 6, 30}), expected);
}

TEST(GrowthStepsTest, FullWidthWindowHasItsHeightAtOnce) {
  std::vector<ScreenRect> expected;
  for (int16_t width = 8; width < 80; width += 8)
    expected.push_back({22, static_cast<int16_t>(41 - width / 2), 3, width});
  expected.push_back({22, 1, 3, 80});
  EXPECT_EQ(StepsOf({22, 1, 3, 80}), expected);
}

TEST(GrowthStepsTest, ColumnStepFollowsTheWidthToHeightRatio) {
  // 62 / 20 + 1 = 4 columns; 5 / 10 + 1 = 1 column each side per step.
  EXPECT_EQ(StepsOf({3, 10, 20, 62}).front(), (ScreenRect{12, 37, 2, 8}));
  // The width is complete at the second step and stays at 5 while the height goes on through 6, 8
  // and 10.
  const std::vector<ScreenRect> narrow = StepsOf({5, 20, 10, 5});
  ASSERT_GE(narrow.size(), 3u);
  EXPECT_EQ(narrow[0], (ScreenRect{9, 21, 2, 3}));
  EXPECT_EQ(narrow[1], (ScreenRect{8, 20, 4, 5}));
  EXPECT_EQ(narrow.back(), (ScreenRect{5, 20, 10, 5}));
  EXPECT_EQ(narrow.size(), 5u);
}

TEST(GrowthStepsTest, WindowWithoutAreaIsGivenOnceAsItIs) {
  EXPECT_EQ(StepsOf({4, 4, 0, 10}), (std::vector<ScreenRect>{{4, 4, 0, 10}}));
  EXPECT_EQ(StepsOf({4, 4, 3, -2}), (std::vector<ScreenRect>{{4, 4, 3, -2}}));
  EXPECT_EQ(StepsOf({4, 4, 1, 1}), (std::vector<ScreenRect>{{4, 4, 1, 1}}));
}

}  // namespace
}  // namespace startup
