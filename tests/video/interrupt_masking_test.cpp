#include <gtest/gtest.h>

#include "platform/headless/headless_pc.h"
#include "platform/pc/keys.h"
#include "support/long_text.h"
#include "video/direct_video.h"

namespace startup {
namespace {

using Kind = headless::Outcome::Kind;

struct MaskingCase {
  const char* name;
  void (*draw)();
  int keyAtLine;   // when the key is pressed, in line periods from the start
  int lookAtLine;  // when the buffer is looked at, the call still running
  int keysWhileRunning;
};

// A fill masks interrupts one row at a time, so a key pressed during the
// third of ten rows is in the buffer by the fifth; a text masks them for
// the whole string, so a key pressed during it waits for its end.
const MaskingCase kCases[] = {
    {"FillRegionPerRow",
     [] {
       FillRegion({1, 1, 10, 80}, 'z', 7);
     },
     200, 400, 1},
    {"WriteTextPerString", [] { WriteText(1, 1, kEightyCharacters, 7); }, 20,
     60, 0},
};

class InterruptMaskingTest : public testing::TestWithParam<MaskingCase> {};

TEST_P(InterruptMaskingTest, KeysReachTheBufferBetweenMaskedStretches) {
  const MaskingCase c = GetParam();
  headless::HeadlessPc pc;
  const pc::Nanos line = pc.machine().timing().LinePeriodApprox();
  const pc::Nanos start = pc.machine().now();
  pc.PressAt(start + static_cast<pc::Nanos>(c.keyAtLine) * line,
             pc::keys::ForCharacter('k'));
  pc.Start(c.draw);
  ASSERT_EQ(
      pc.RunUntil(start + static_cast<pc::Nanos>(c.lookAtLine) * line).kind,
      Kind::kTimeReached);
  EXPECT_EQ(pc.machine().BufferedKeys(), c.keysWhileRunning);
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kReturned);
  EXPECT_EQ(pc.machine().BufferedKeys(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothGrains, InterruptMaskingTest,
                         testing::ValuesIn(kCases),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace startup
