#include <gtest/gtest.h>

#include "windows/window_pc.h"

namespace {

struct PresetCase {
  const char* name;
  bool monochrome;
  int16_t style;
  int16_t attr, frame, shadow;
};

class StyledWindowTest : public testing::TestWithParam<PresetCase> {};

TEST_P(StyledWindowTest, OpensThePresetInThePaletteOfTheMoment) {
  const PresetCase c = GetParam();
  WindowPc w;
  ASSERT_EQ(w.Run([c] {
               if (c.monochrome) Palette = kMonochromeSet;
               OpenStyledWindow(5, 10, 6, 20, c.style);
             }).kind,
            Kind::kReturned);
  ASSERT_EQ(WindowCount, 1);
  EXPECT_EQ(WindowStack.WindowTop[1], 5);
  EXPECT_EQ(WindowStack.WindowLeft[1], 10);
  EXPECT_EQ(WindowStack.WindowRows[1], 6);
  EXPECT_EQ(WindowStack.WindowCols[1], 20);
  EXPECT_EQ(WindowStack.WindowAttr[1], c.attr);
  EXPECT_EQ(WindowStack.WindowFrame[1], c.frame);
  EXPECT_EQ(WindowStack.WindowShadow[1], c.shadow);
  EXPECT_EQ(w.pc.machine().CellAt(6, 11), screen::Cell(' ', c.attr));
  // The shadow, when there is one, lies to the lower left.
  EXPECT_EQ(w.pc.machine().CellAt(11, 8) == screen::Cell(' ', 0),
            c.shadow == 1);
}

INSTANTIATE_TEST_SUITE_P(
    BothPalettes, StyledWindowTest,
    testing::Values(PresetCase{"Colour1", false, 1, 79, 1, 0},
                    PresetCase{"Colour2", false, 2, 79, 2, 0},
                    PresetCase{"Colour3", false, 3, 79, 3, 0},
                    PresetCase{"Colour4", false, 4, 79, 4, 0},
                    PresetCase{"Colour5", false, 5, 112, 1, 1},
                    PresetCase{"Monochrome3", true, 3, 15, 3, 0},
                    PresetCase{"Monochrome4", true, 4, 15, 4, 0},
                    PresetCase{"Monochrome5", true, 5, 112, 1, 1}),
    [](const auto& info) { return info.param.name; });

TEST(StyledWindowPresetTest, StyleThreeIsDrawnAtOnceInItsFrame) {
  WindowPc w;
  ASSERT_EQ(w.Run([] { OpenStyledWindow(5, 10, 6, 20, 3); }).kind,
            Kind::kReturned);
  screen::Cells expected = screen::Pattern();
  DrawExpectedWindow(expected, 5, 10, 6, 20, 79,
                     {214, 196, 183, 186, 186, 211, 196, 189});
  EXPECT_EQ(screen::Differences(expected, w.Screen()), "");
}

TEST(StyledWindowPresetTest, OtherStylesOpenNothing) {
  for (const int16_t style : {0, 6}) {
    WindowPc w;
    ASSERT_EQ(w.Run([style] { OpenStyledWindow(5, 10, 6, 20, style); }).kind,
              Kind::kReturned);
    EXPECT_EQ(WindowCount, 0) << style;
    EXPECT_EQ(WindowStack.WindowSaveStart[2], 0) << style;
    EXPECT_EQ(screen::Differences(screen::Pattern(), w.Screen()), "") << style;
  }
}

}  // namespace
