/*
 * Opens windows on a patterned screen, removes them and checks that the cells underneath come
 * back. Each test runs its steps as a program inside a WindowPc and requires it to return before
 * looking at the final screen; what holds only midway, such as a snapshot or a saveStart, is
 * copied out by the lambda while it runs. Windows form a stack, so RemoveWindow takes the latest
 * one and every opening needs its own removal.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "support/window_pc.h"

namespace startup {
namespace {

struct OpenCase {
  const char* name;
  // Plain numbers, cast to Shadow and Growth when the window is opened.
  int16_t shadow, explode;
};

class OpenThenRemoveTest : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenThenRemoveTest, LeavesEveryCellAsItWas) {
  const OpenCase c = GetParam();
  WindowPc w;
  ASSERT_EQ(w.Run([c] {
               OpenWindow({10, 23, 6, 30}, 79, FrameStyle::kDouble,
                          static_cast<Shadow>(c.shadow),
                          static_cast<Growth>(c.explode));
               RemoveWindow();
             }).kind,
            Kind::kReturned);
  // A shadow changes cells outside the 6 by 30 window, so the whole screen is compared, not just
  // the window's rectangle.
  EXPECT_EQ(screen::Differences(screen::Pattern(), w.Screen()), "");
  EXPECT_EQ(WindowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(ShadowsAndGrowth, OpenThenRemoveTest,
                         testing::Values(OpenCase{"NoShadow", 0, 0},
                                         OpenCase{"LowerLeft", 1, 0},
                                         OpenCase{"LowerRight", 2, 0},
                                         OpenCase{"OtherShadowMode", 3, 0},
                                         OpenCase{"GrownWithShadow", 1, 1}),
                         [](const auto& test) { return test.param.name; });

// The two windows overlap, so the upper one must give back the lower one's cells, not the pattern
// beneath both.
TEST(RemoveWindowTest, StackedWindowsComeOffInTurn) {
  screen::Cells withLower{}, afterFirstRemoval{};
  int16_t upperStart = 0;
  WindowPc w;
  ASSERT_EQ(w.Run([&] {
               OpenWindow({5, 10, 8, 40}, 79, FrameStyle::kSingle,
                          Shadow::kLowerRight, Growth::kAtOnce);
               withLower = screen::Snapshot(pc::CurrentMachine());
               OpenWindow({9, 30, 10, 30}, 112,
                          FrameStyle::kSingleAcrossDoubleDown,
                          Shadow::kLowerLeft, Growth::kFromCentre);
               // Entry 2 is the second window opened; it is read before the removal, while that
               // window is still on the stack.
               upperStart = WindowEntries()[2].saveStart;
               RemoveWindow();
               afterFirstRemoval = screen::Snapshot(pc::CurrentMachine());
               RemoveWindow();
             }).kind,
            Kind::kReturned);
  // The lower window with its shadow saves 8 + 1 rows of 40 + 2 columns, two units a cell: 756
  // units from 1, so the next start is 757.
  EXPECT_EQ(upperStart, 2 * 9 * 42 + 1);
  // The platform is told of each window, in the order of the stack.
  using platform::WindowChange;
  const std::vector<headless::WindowEvent> told = {
      {WindowChange::kOpened, {5, 10, 8, 40}},
      {WindowChange::kOpened, {9, 30, 10, 30}},
      {WindowChange::kRemoved, {9, 30, 10, 30}},
      {WindowChange::kRemoved, {5, 10, 8, 40}}};
  EXPECT_EQ(w.pc.windows(), told);
  EXPECT_EQ(screen::Differences(withLower, afterFirstRemoval), "");
  EXPECT_EQ(screen::Differences(screen::Pattern(), w.Screen()), "");
  EXPECT_EQ(WindowCount(), 0);
}

// The start depends on what the windows below have saved, not on the window's own size or place:
// the 4 by 4 and the 6 by 6 window both follow the same 5 by 5 one.
TEST(RemoveWindowTest, WindowOpenedAtTheSameDepthReusesTheStart) {
  int16_t first = 0, second = 0;
  WindowPc w;
  ASSERT_EQ(w.Run([&first, &second] {
               OpenWindow({2, 2, 5, 5}, 7, FrameStyle::kSingle, Shadow::kNone,
                          Growth::kAtOnce);
               OpenWindow({3, 3, 4, 4}, 7, FrameStyle::kSingle, Shadow::kNone,
                          Growth::kAtOnce);
               first = WindowEntries()[2].saveStart;
               RemoveWindow();
               OpenWindow({10, 10, 6, 6}, 7, FrameStyle::kSingle, Shadow::kNone,
                          Growth::kAtOnce);
               second = WindowEntries()[2].saveStart;
               RemoveWindow();
               RemoveWindow();
             }).kind,
            Kind::kReturned);
  // 2 * 5 * 5 units are taken by the first window, which has no shadow, so the second starts at
  // 51.
  EXPECT_EQ(first, 51);
  EXPECT_EQ(second, 51);
  EXPECT_EQ(screen::Differences(screen::Pattern(), w.Screen()), "");
}

TEST(RemoveWindowTest, WithNoWindowOpenSaysSoAtTheCursor) {
  WindowPc w;
  ASSERT_EQ(w.Run([] {
               platform::SetColor(14, 1);
               platform::MoveCursor(5, 10);
               RemoveWindow();
             }).kind,
            Kind::kReturned);
  screen::Cells expected = screen::Pattern();
  // Colour 14 on 1 makes the attribute 0x1E: 1 in the high four bits, 14 in the low.
  screen::Write(expected, 5, 10, "NO WINDOW TO REMOVE", 0x1E);
  EXPECT_EQ(screen::Differences(expected, w.Screen()), "");
  // The message ends its line, so the cursor goes from row 5 to the start of row 6.
  EXPECT_EQ(w.pc.machine().console().row(), 6);
  EXPECT_EQ(w.pc.machine().console().col(), 1);
  EXPECT_EQ(WindowCount(), 0);
}

}  // namespace
}  // namespace startup
