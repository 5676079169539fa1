/*
 * Checks the timing of two display adapters: the line and frame rates that follow from the dot
 * clock, the walk from one retrace edge to the next, and the start of a frame. Each test runs once
 * per adapter and takes both the timing and the expected rates from the same parameter.
 */
#include "platform/pc/crt_timing.h"

#include <gtest/gtest.h>

namespace {

struct Adapter {
  const char* name;
  pc::CrtTiming timing;
  double lineHertz;
  double frameHertz;
};

class CrtTimingTest : public ::testing::TestWithParam<Adapter> {};

TEST_P(CrtTimingTest, RatesMatchTheAdapter) {
  const pc::CrtTiming& t = GetParam().timing;
  const double dot = static_cast<double>(t.dotHertz);
  // Dots per second over dots per line gives lines per second. For Vga, 31469 lines at 70.09
  // frames a second means about 449 lines a frame.
  EXPECT_NEAR(dot / t.dotsPerLine, GetParam().lineHertz, 10);
  EXPECT_NEAR(dot / (t.dotsPerLine * t.linesPerFrame), GetParam().frameHertz,
              0.3);
}

TEST_P(CrtTimingTest, EdgesAlternateBetweenDrawingAndRetrace) {
  const pc::CrtTiming& t = GetParam().timing;
  pc::Nanos now = 12345;
  for (int i = 0; i < 2000; ++i) {
    const pc::Nanos edge = t.NextEdge(now);
    ASSERT_GT(edge, now);
    // Sampling at edge - 1 and at edge pins the change to one nanosecond. The next round starts on
    // the edge itself, so NextEdge must return a time strictly later than its argument or the walk
    // would stand still.
    ASSERT_EQ(t.InRetrace(edge - 1), t.InRetrace(now))
        << "no change before the edge";
    ASSERT_NE(t.InRetrace(edge), t.InRetrace(now)) << "a change at the edge";
    now = edge;
  }
}

TEST_P(CrtTimingTest, FrameStartsBeginTheVerticalRetrace) {
  const pc::CrtTiming& t = GetParam().timing;
  const pc::Nanos first = t.NextFrameStart(0);
  const pc::Nanos second = t.NextFrameStart(first);
  EXPECT_FALSE(t.InVerticalRetrace(first - 1));
  EXPECT_TRUE(t.InVerticalRetrace(first));
  EXPECT_NEAR(static_cast<double>(second - first), 1e9 / GetParam().frameHertz,
              1e9 / GetParam().frameHertz * 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, CrtTimingTest,
    ::testing::Values(Adapter{"Vga", pc::CrtTiming::Vga(), 31469, 70.09},
                      Adapter{"Mda", pc::CrtTiming::Mda(), 18432, 49.8}),
    [](const auto& test) { return test.param.name; });

}  // namespace
