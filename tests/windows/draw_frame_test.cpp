/*
 * Draws frames on a test screen that starts out filled with a known pattern and compares the whole
 * screen afterwards. The expected picture is built on the same pattern, so a cell changed outside
 * the rectangle fails a test just as a wrong border does. The cases cover the five framed styles,
 * numbers outside them, and sizes too small for a frame.
 */
#include <gtest/gtest.h>

#include "support/window_pc.h"

namespace startup {
namespace {

struct StyleCase {
  int16_t style;
  FrameChars frame;
};

class FrameStyleTest : public testing::TestWithParam<StyleCase> {};

TEST_P(FrameStyleTest, DrawsTheStyleOnTheBorderWithABlankInside) {
  const StyleCase c = GetParam();
  WindowPc w;
  ASSERT_EQ(w.Run([c] {
               DrawFrame({7, 30, 3, 4}, 0x2E, static_cast<FrameStyle>(c.style));
             }).kind,
            Kind::kReturned);
  screen::Cells expected = screen::Pattern();
  DrawExpectedWindow(expected, 7, 30, 3, 4, 0x2E, c.frame);
  EXPECT_EQ(screen::Differences(expected, w.Screen()), "") << w.pc.ScreenText();
}

// Style 5 differs from style 2 only in its first character, 17 in place of 201, so this table
// would catch one being drawn as the other.
INSTANTIATE_TEST_SUITE_P(
    FiveStyles, FrameStyleTest,
    testing::Values(StyleCase{1, kSingleFrame},
                    StyleCase{2, {201, 205, 187, 186, 186, 200, 205, 188}},
                    StyleCase{3, {214, 196, 183, 186, 186, 211, 196, 189}},
                    StyleCase{4, kDoubleTopSingleSideFrame},
                    StyleCase{5, {17, 205, 187, 186, 186, 200, 205, 188}}),
    [](const auto& test) {
      return "Style" + std::to_string(test.param.style);
    });

TEST(DrawFrameTest, ThreeByThreeDoubleFrame) {
  WindowPc w;
  ASSERT_EQ(w.Run([] {
               DrawFrame({1, 1, 3, 3}, 7, FrameStyle::kDouble);
             }).kind,
            Kind::kReturned);
  // A line-drawing character takes three bytes in UTF-8: three of them make 9 bytes, two with a
  // blank between make 7.
  EXPECT_EQ(w.pc.RowText(1).substr(0, 9), "╔═╗");
  EXPECT_EQ(w.pc.RowText(2).substr(0, 7), "║ ║");
  EXPECT_EQ(w.pc.RowText(3).substr(0, 9), "╚═╝");
}

TEST(DrawFrameTest, OtherStylesFillTheWholeRectangleWithBlanks) {
  // 6 and -1 lie on either side of the framed styles and must act as kBlank does, with blanks on
  // the border cells too.
  for (const FrameStyle style : {FrameStyle::kBlank, static_cast<FrameStyle>(6),
                                 static_cast<FrameStyle>(-1)}) {
    WindowPc w;
    ASSERT_EQ(w.Run([style] {
                 DrawFrame({2, 3, 3, 5}, 0x4F, style);
               }).kind,
              Kind::kReturned);
    screen::Cells expected = screen::Pattern();
    screen::Fill(expected, 2, 3, 3, 5, screen::Cell(' ', 0x4F));
    EXPECT_EQ(screen::Differences(expected, w.Screen()), "")
        << static_cast<int>(style);
  }
}

TEST(DrawFrameTest, TwoRowsOrTwoColumnsDrawNothing) {
  WindowPc w;
  ASSERT_EQ(w.Run([] {
               DrawFrame({5, 5, 2, 10}, 7, FrameStyle::kSingle);
               // Style 9 would fill a larger rectangle with blanks, so this shows that the size
               // limit holds for unframed styles as well.
               DrawFrame({5, 5, 10, 2}, 7, static_cast<FrameStyle>(9));
               DrawFrame({5, 5, 1, 1}, 7, FrameStyle::kDouble);
             }).kind,
            Kind::kReturned);
  EXPECT_EQ(screen::Differences(screen::Pattern(), w.Screen()), "");
}

}  // namespace
}  // namespace startup
