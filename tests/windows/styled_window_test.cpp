/*
 * Opens windows by preset number and checks the attribute, frame, shadow and growth that each
 * number stands for. OpenStyledWindow ends in the same records and save buffer as a plain
 * OpenWindow, so the tests read the choices back from WindowEntries. The colours depend on the
 * current palette, while frame, shadow and growth are the same in both palettes for the styles
 * tested in each.
 */
#include <gtest/gtest.h>

#include "support/window_pc.h"

namespace startup {
namespace {

struct PresetCase {
  const char* name;
  bool monochrome;
  int16_t style;
  int16_t attr, frame, shadow;
  bool grows;  // out of its centre, rather than drawn at once
};

class StyledWindowTest : public testing::TestWithParam<PresetCase> {};

TEST_P(StyledWindowTest, OpensThePresetInThePaletteOfTheMoment) {
  const PresetCase c = GetParam();
  // Large enough for its growth to span several displayed frames.
  WindowPc w({.recordFrames = true});
  ASSERT_EQ(w.Run([c] {
               // The palette is changed just before the opening, so the preset must look its
               // colours up at the call.
               if (c.monochrome) palette = kMonochromeSet;
               OpenStyledWindow({3, 10, 20, 62}, c.style);
             }).kind,
            Kind::kReturned);
  // The run stops here if no window was opened, since record 1 would then say nothing about the
  // preset.
  ASSERT_EQ(WindowCount(), 1);
  EXPECT_EQ(WindowEntries()[1].rect.top, 3);
  EXPECT_EQ(WindowEntries()[1].rect.left, 10);
  EXPECT_EQ(WindowEntries()[1].rect.rows, 20);
  EXPECT_EQ(WindowEntries()[1].rect.cols, 62);
  EXPECT_EQ(WindowEntries()[1].attr, c.attr);
  EXPECT_EQ(static_cast<int16_t>(WindowEntries()[1].frameStyle), c.frame);
  EXPECT_EQ(static_cast<int16_t>(WindowEntries()[1].shadow), c.shadow);
  // Row 4, column 11 is the first cell inside the frame, which starts at row 3, column 10.
  EXPECT_EQ(w.pc.machine().CellAt(4, 11), screen::Cell(' ', c.attr));
  // The shadow, when there is one, lies to the lower left.
  EXPECT_EQ(w.pc.machine().CellAt(23, 8) == screen::Cell(' ', 0),
            c.shadow == 1);
  EXPECT_EQ(ShowedPartDrawn(w.pc, 3, 10, 20, 62, c.attr), c.grows);
}

// Attribute 79 is 15 on 4, 15 is 15 on 0, and 112 is 0 on 7. Styles 1 to 4 take the frame of their
// own number; style 5 takes frame 1, adds the shadow and grows, with the same attribute in both
// palettes.
INSTANTIATE_TEST_SUITE_P(
    BothPalettes, StyledWindowTest,
    testing::Values(PresetCase{"Color1", false, 1, 79, 1, 0, false},
                    PresetCase{"Color2", false, 2, 79, 2, 0, false},
                    PresetCase{"Color3", false, 3, 79, 3, 0, false},
                    PresetCase{"Color4", false, 4, 79, 4, 0, false},
                    PresetCase{"Color5", false, 5, 112, 1, 1, true},
                    PresetCase{"Monochrome3", true, 3, 15, 3, 0, false},
                    PresetCase{"Monochrome4", true, 4, 15, 4, 0, false},
                    PresetCase{"Monochrome5", true, 5, 112, 1, 1, true}),
    [](const auto& test) { return test.param.name; });

TEST(StyledWindowPresetTest, StyleThreeIsDrawnAtOnceInItsFrame) {
  WindowPc w;
  ASSERT_EQ(w.Run([] {
               OpenStyledWindow({5, 10, 6, 20}, 3);
             }).kind,
            Kind::kReturned);
  screen::Cells expected = screen::Pattern();
  DrawExpectedWindow(expected, 5, 10, 6, 20, 79,
                     {214, 196, 183, 186, 186, 211, 196, 189});
  EXPECT_EQ(screen::Differences(expected, w.Screen()), "");
}

TEST(StyledWindowPresetTest, OtherStylesOpenNothing) {
  // 0 and 6 are the numbers next to the valid range of 1 to 5 on either side.
  for (const int16_t style : {0, 6}) {
    WindowPc w;
    ASSERT_EQ(w.Run([style] {
                 OpenStyledWindow({5, 10, 6, 20}, style);
               }).kind,
              Kind::kReturned);
    EXPECT_EQ(WindowCount(), 0) << style;
    // Opening a window would have stored the next start here, so 0 shows that no space was
    // reserved.
    EXPECT_EQ(WindowEntries()[2].saveStart, 0) << style;
    EXPECT_EQ(screen::Differences(screen::Pattern(), w.Screen()), "") << style;
  }
}

}  // namespace
}  // namespace startup
