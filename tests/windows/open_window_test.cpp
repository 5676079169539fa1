/*
 * Opens one window on a patterned screen and checks what OpenWindow leaves behind: the picture,
 * the record in WindowEntries and the cells kept in SaveBuffer. Records count from 1, and the
 * record after the newest window already holds the start for the next one. Each window reserves
 * twice its saved cells plus one element, although the cells themselves fill only the first part
 * of that space.
 */
#include <gtest/gtest.h>

#include "support/window_pc.h"

namespace startup {
namespace {

// Where the shadow falls decides which columns must be saved. A left shadow moves the saved
// rectangle two columns left of the window; a right shadow leaves its left edge at the window's
// own.
struct ShadowCase {
  const char* name;
  int16_t shadow;
  int savedLeft;
  int stripCol;   // left column of the two-column strip beside the window
  int bottomCol;  // left column of the strip under the window
};

class OpenWindowShadowTest : public testing::TestWithParam<ShadowCase> {};

TEST_P(OpenWindowShadowTest, SavesRecordsDrawsAndShadows) {
  const ShadowCase c = GetParam();
  WindowPc w;
  ASSERT_EQ(w.Run([c] {
               OpenWindow({10, 23, 6, 30}, 79, FrameStyle::kSingle,
                          static_cast<Shadow>(c.shadow), Growth::kAtOnce);
             }).kind,
            Kind::kReturned);

  screen::Cells expected = screen::Pattern();
  DrawExpectedWindow(expected, 10, 23, 6, 30, 79, kSingleFrame);
  const std::uint16_t black = screen::Cell(' ', 0);
  // The side strip starts one row below the window's top and covers rows 11 to 15. The strip
  // underneath is as wide as the window but shifted two columns: 21 to 50 for the left shadow, 25
  // to 54 for the right.
  screen::Fill(expected, 11, c.stripCol, 5, 2, black);
  screen::Fill(expected, 16, c.bottomCol, 1, 30, black);
  EXPECT_EQ(screen::Differences(expected, w.Screen()), "");

  EXPECT_EQ(WindowCount(), 1);
  // The first window's cells start at element 0. Saving takes in one row and two columns more than
  // the 6 by 30 window, to cover the shadow.
  EXPECT_EQ(WindowEntries()[1].saveStart, 0);
  EXPECT_EQ(WindowEntries()[2].saveStart, 449) << "2 x 7 x 32 + 1";
  EXPECT_EQ(WindowEntries()[1].rect.top, 10);
  EXPECT_EQ(WindowEntries()[1].rect.left, 23);
  EXPECT_EQ(WindowEntries()[1].rect.rows, 6);
  EXPECT_EQ(WindowEntries()[1].rect.cols, 30);
  EXPECT_EQ(WindowEntries()[1].attr, 79);
  EXPECT_EQ(WindowEntries()[1].frameStyle, FrameStyle::kSingle);
  EXPECT_EQ(static_cast<int16_t>(WindowEntries()[1].shadow), c.shadow);

  // The 7 by 32 cells as they were, row by row.
  for (int r = 0; r < 7; ++r)
    for (int col = 0; col < 32; ++col)
      ASSERT_EQ(SaveBuffer()[static_cast<std::size_t>(r * 32 + col)],
                screen::PatternCell(10 + r, c.savedLeft + col))
          << "row " << 10 + r << ", column " << c.savedLeft + col;
  // 7 x 32 = 224 cells fill elements 0 to 223, so the rest of the 449 reserved elements stay
  // unwritten.
  EXPECT_EQ(SaveBuffer()[224], 0) << "nothing saved past the rectangle";
}

INSTANTIATE_TEST_SUITE_P(BothSides, OpenWindowShadowTest,
                         testing::Values(ShadowCase{"LowerLeft", 1, 21, 21, 21},
                                         ShadowCase{"LowerRight", 2, 23, 53,
                                                    25}),
                         [](const auto& test) { return test.param.name; });

TEST(OpenWindowTest, WithoutShadowSavesJustTheWindow) {
  WindowPc w;
  ASSERT_EQ(w.Run([] {
               OpenWindow({3, 10, 20, 62}, 79,
                          FrameStyle::kSingleAcrossDoubleDown, Shadow::kNone,
                          Growth::kAtOnce);
             }).kind,
            Kind::kReturned);
  EXPECT_EQ(WindowEntries()[2].saveStart, 2481) << "2 x 20 x 62 + 1";
  // 20 x 62 = 1240 cells are saved, the last of them from row 3 + 19 = 22 and column 10 + 61 = 71.
  EXPECT_EQ(SaveBuffer()[1239], screen::PatternCell(22, 71));
  EXPECT_EQ(SaveBuffer()[1240], 0);
}

TEST(OpenWindowTest, StyleOutsideTheFramesGivesABlankBlock) {
  WindowPc w;
  ASSERT_EQ(w.Run([] {
               OpenWindow({4, 5, 4, 6}, 0x1F, static_cast<FrameStyle>(9),
                          Shadow::kNone, Growth::kAtOnce);
             }).kind,
            Kind::kReturned);
  screen::Cells expected = screen::Pattern();
  screen::Fill(expected, 4, 5, 4, 6, screen::Cell(' ', 0x1F));
  EXPECT_EQ(screen::Differences(expected, w.Screen()), "");
  EXPECT_EQ(WindowCount(), 1);
  // The style is recorded as it was passed, not replaced by kBlank.
  EXPECT_EQ(static_cast<int16_t>(WindowEntries()[1].frameStyle), 9);
}

TEST(OpenWindowTest, GrowingWindowIsSeenGrowingAndEndsAsTheOneDrawnAtOnce) {
  // Frames have to be recorded during the run, since the finished screen alone can't tell a grown
  // window from one drawn at once.
  WindowPc grown({.recordFrames = true});
  ASSERT_EQ(grown
                .Run([] {
                  OpenWindow({22, 1, 3, 80}, 79,
                             FrameStyle::kDoubleAcrossSingleDown, Shadow::kNone,
                             Growth::kFromCentre);
                })
                .kind,
            Kind::kReturned);
  EXPECT_TRUE(ShowedPartDrawn(grown.pc, 22, 1, 3, 80, 79))
      << grown.pc.frames().size() << " frames shown";
  screen::Cells expected = screen::Pattern();
  DrawExpectedWindow(expected, 22, 1, 3, 80, 79, kDoubleTopSingleSideFrame);
  EXPECT_EQ(screen::Differences(expected, grown.Screen()), "");
}

}  // namespace
}  // namespace startup
