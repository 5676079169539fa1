// The help line: row 25 while it lasts, then what was there before.
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "widget_pc.h"

namespace kit_test {
namespace {

TEST(HelpLineTest, CoversRowTwentyFiveAndGivesItBack) {
  WindowPc w;
  // The line lasts as long as the `help` object: it is drawn before the key wait, and the row is
  // restored when the body returns.
  w.Start([] {
    const kit::HelpLine help("Enter Choose  Esc Leave");
    kit::WaitForAnyKey();
  });
  ASSERT_EQ(w.pc.RunUntilIdle().kind, Kind::kWaitingForKey);
  // One blank, 23 characters of text and 56 blanks fill the 80 columns.
  EXPECT_EQ(screen::RowText(w.Screen(), 25),
            " Enter Choose  Esc Leave" + std::string(56, ' '));
  EXPECT_TRUE(AllInAttr(w, 25, 1, 80, kPreset5Attr));
  EXPECT_EQ(screen::Differences(screen::Pattern(), w.Screen(), 1, 24), "");
  w.pc.PressWhenWaiting(keys::Space());
  ASSERT_EQ(w.pc.RunUntilIdle().kind, Kind::kReturned);
  EXPECT_EQ(screen::Differences(screen::Pattern(), w.Screen()), "");
}

}  // namespace
}  // namespace kit_test
