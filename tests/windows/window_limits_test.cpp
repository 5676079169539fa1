/*
 * Drives OpenWindow to the limits of its window table and its save buffer. When either is exceeded
 * the program ends with a failure code, and this must happen before the count or the screen
 * changes. The tests therefore take a snapshot just ahead of the refused call and compare it with
 * the final screen.
 */
#include <gtest/gtest.h>

#include "platform/failures.h"
#include "support/window_pc.h"

namespace startup {
namespace {

TEST(WindowLimitsTest, AFortiethWindowEndsTheProgramUntouched) {
  screen::Cells withAll{};
  WindowPc w;
  const headless::Outcome outcome = w.Run([&withAll] {
    // One-cell windows keep the save buffer far from full, so only the number of windows can cause
    // the failure.
    for (int16_t i = 0; i < 39; ++i)
      OpenWindow({1, 1, 1, 1}, 7, FrameStyle::kBlank, Shadow::kNone,
                 Growth::kAtOnce);
    withAll = screen::Snapshot(pc::CurrentMachine());
    OpenWindow({5, 5, 4, 4}, 0x4F, FrameStyle::kSingle, Shadow::kNone,
               Growth::kAtOnce);
  });
  EXPECT_EQ(outcome.kind, Kind::kFailed);
  EXPECT_EQ(outcome.code, platform::failure::kTooManyWindows);
  EXPECT_EQ(WindowCount(), 39);
  // Each window reserves 2 x 1 + 1 = 3 elements, so the refused window would have started at 117.
  EXPECT_EQ(WindowEntries()[40].saveStart, 39 * 3);
  EXPECT_EQ(screen::Differences(withAll, w.Screen()), "");
}

TEST(WindowLimitsTest, CellsPastTheSaveBufferEndTheProgramUntouched) {
  screen::Cells withTwo{};
  WindowPc w;
  const headless::Outcome outcome = w.Run([&withTwo] {
    // Each full screen saves 2000 cells and reserves 4001 elements: the
    // third would start at 8002.
    OpenWindow({1, 1, 25, 80}, 0x1F, FrameStyle::kSingle, Shadow::kNone,
               Growth::kAtOnce);
    OpenWindow({1, 1, 25, 80}, 0x2F, FrameStyle::kDouble, Shadow::kNone,
               Growth::kAtOnce);
    withTwo = screen::Snapshot(pc::CurrentMachine());
    // Even 16 cells don't fit, because the start already lies past the last element.
    OpenWindow({5, 5, 4, 4}, 0x4F, FrameStyle::kSingle, Shadow::kNone,
               Growth::kAtOnce);
  });
  EXPECT_EQ(outcome.kind, Kind::kFailed);
  EXPECT_EQ(outcome.code, platform::failure::kSaveBufferFull);
  EXPECT_EQ(WindowCount(), 2);
  EXPECT_EQ(WindowEntries()[3].saveStart, 8002);
  EXPECT_EQ(screen::Differences(withTwo, w.Screen()), "");
}

// Only the saved cells have to fit, not the doubled reservation: 25 x 79 = 1975 cells from 6026
// end on 8000, though the reservation would reach well beyond. With 80 columns the last cell would
// fall on 8025.
TEST(WindowLimitsTest, SavedCellsMayEndOnTheLastElement) {
  // The third window starts at 4001 + 2 x 22 x 46 + 1 = 6026; 25 by 79 cells
  // end on element 8000, 25 by 80 would run one row's worth past it.
  struct Case {
    int16_t cols;
    Kind kind;
  };
  for (const Case c : {Case{79, Kind::kReturned}, Case{80, Kind::kFailed}}) {
    WindowPc w;
    EXPECT_EQ(w.Run([c] {
                 OpenWindow({1, 1, 25, 80}, 0x1F, FrameStyle::kSingle,
                            Shadow::kNone, Growth::kAtOnce);
                 OpenWindow({2, 2, 22, 46}, 0x2F, FrameStyle::kSingle,
                            Shadow::kNone, Growth::kAtOnce);
                 OpenWindow({1, 1, 25, c.cols}, 0x3F, FrameStyle::kSingle,
                            Shadow::kNone, Growth::kAtOnce);
               }).kind,
              c.kind)
        << c.cols << " columns";
  }
}

TEST(WindowLimitsTest, TheReservationWrapsAtSixteenBits) {
  // 2 x 32768 x 32768 + 1 cells' worth wraps to 1; nothing is saved or
  // drawn for a window of no positive size.
  WindowPc w;
  ASSERT_EQ(w.Run([] {
               OpenWindow({1, 1, -32768, -32768}, 7, FrameStyle::kSingle,
                          Shadow::kNone, Growth::kAtOnce);
             }).kind,
            Kind::kReturned);
  // 2 x 32768 x 32768 is 2 to the power 31, whose low sixteen bits are zero, which leaves just the
  // added 1.
  EXPECT_EQ(WindowEntries()[2].saveStart, 1);
  EXPECT_EQ(screen::Differences(screen::Pattern(), w.Screen()), "");
}

}  // namespace
}  // namespace startup
