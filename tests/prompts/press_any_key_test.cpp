#include <gtest/gtest.h>

#include "platform/pc/keys.h"
#include "prompts/key_wait.h"
#include "support/window_pc.h"

namespace startup {
namespace {

namespace keys = pc::keys;

// The end prompt on the bottom frame line of a 10 by 40 window at row 5,
// column 21: row 14, columns 30 to 50.
void OpenWindowAndWait() {
  OpenWindow({5, 21, 10, 40}, 0x4F, FrameStyle::kDouble, Shadow::kNone,
             Growth::kAtOnce);
  PressAnyKeyToEnd();
}

// Any key ends the wait, an extended one too; a key typed before the call
// does not.
TEST(PressAnyKeyTest, WritesThePromptAndReturnsOnAnyKeyPressedDuringIt) {
  for (const pc::KeyPress press : {keys::ForCharacter('x'), keys::Enter(),
                                   keys::ForExtended(keys::Extended::kF1)}) {
    WindowPc w;
    w.pc.machine().PressKey(keys::ForCharacter('t'));
    ASSERT_EQ(w.Run(OpenWindowAndWait).kind, Kind::kWaitingForKey);
    EXPECT_EQ(screen::Columns(w.pc.machine(), 14, 30, 21), kEndPrompt);
    EXPECT_EQ(w.pc.machine().CellAt(14, 30) >> 8, 0x4F);
    w.pc.PressWhenWaiting(press);
    EXPECT_EQ(w.pc.RunUntilIdle().kind, Kind::kReturned);
  }
}

}  // namespace
}  // namespace startup
