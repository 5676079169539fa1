/*
 * Checks ColorAttribute against worked values: 15 on 4 gives 15 + 16 x 4 = 79, and a foreground
 * from 16 up adds 128, so 31 on 1 gives 15 + 16 + 128 = 159.
 */
#include <gtest/gtest.h>

#include "windows/windows.h"

namespace startup {
namespace {

TEST(ColorAttributeTest, ForegroundPlusSixteenTimesBackgroundWithBlink) {
  struct Case {
    int16_t foreground, background, attribute;
  };
  for (const Case c : {Case{15, 4, 79}, Case{0, 7, 112}, Case{15, 0, 15},
                       Case{16, 0, 128}, Case{31, 1, 159}, Case{0, 0, 0}})
    EXPECT_EQ(ColorAttribute(c.foreground, c.background), c.attribute)
        << c.foreground << " on " << c.background;
}

}  // namespace
}  // namespace startup
