/*
 * Checks the wait for the space bar: the prompt on the window's frame, the silence towards other
 * keys, and the discarding of keys typed too early. PressWhenWaiting scripts a key for the moment
 * the program waits for one, while a key pressed on the machine before Run counts as typed before
 * the call.
 */
#include <gtest/gtest.h>

#include "platform/pc/keys.h"
#include "prompts/key_wait.h"
#include "support/window_pc.h"

namespace startup {
namespace {

namespace keys = pc::keys;

// The continue prompt under test sits on the bottom frame line of a
// 20 by 62 window at row 5, column 10: row 24, columns 28 to 51.
void OpenPageAndWait() {
  OpenWindow({5, 10, 20, 62}, 79, FrameStyle::kSingleAcrossDoubleDown,
             Shadow::kNone, Growth::kAtOnce);
  PressSpaceToGoOn();
}

TEST(PressSpaceTest, WritesThePromptAndReturnsOnTheSpaceBar) {
  WindowPc w;
  w.pc.PressWhenWaiting(keys::Space());
  ASSERT_EQ(w.Run(OpenPageAndWait).kind, Kind::kReturned);
  EXPECT_EQ(screen::Columns(w.pc.machine(), 24, 28, 24), kContinuePrompt);
  EXPECT_EQ(w.pc.machine().CellAt(24, 28) >> 8, 79);
  // The cell left of the prompt still holds the frame's line character, so the prompt overwrote
  // nothing beyond its own columns.
  EXPECT_EQ(w.pc.machine().CellAt(24, 27), screen::Cell(196, 79));
  EXPECT_EQ(WindowCount(), 1) << "the window stays open";
}

TEST(PressSpaceTest, OtherKeysAreIgnoredSilently) {
  WindowPc w;
  for (const pc::KeyPress press :
       {keys::Enter(), keys::ForCharacter('q'), keys::ForCharacter('Q', 0x02),
        keys::ForExtended(keys::Extended::kF1), keys::Esc()})
    w.pc.PressWhenWaiting(press);
  ASSERT_EQ(w.Run(OpenPageAndWait).kind, Kind::kWaitingForKey);
  const screen::Cells withPrompt = w.Screen();
  EXPECT_TRUE(w.pc.tones().empty());
  w.pc.PressWhenWaiting(keys::Space());
  ASSERT_EQ(w.pc.RunUntilIdle().kind, Kind::kReturned);
  // Returning leaves the prompt in place: the screen is the same as before the space.
  EXPECT_EQ(screen::Differences(withPrompt, w.Screen()), "");
}

TEST(PressSpaceTest, ASpaceTypedBeforeTheCallIsThrownAway) {
  WindowPc w;
  w.pc.machine().PressKey(keys::Space());
  ASSERT_EQ(w.Run(OpenPageAndWait).kind, Kind::kWaitingForKey);
  w.pc.PressWhenWaiting(keys::Space());
  EXPECT_EQ(w.pc.RunUntilIdle().kind, Kind::kReturned);
}

TEST(PressSpaceTest, ASpaceTypedTogetherWithALetterIsThrownAway) {
  WindowPc w;
  w.pc.PressWhenWaiting(keys::ForCharacter('a'));
  // Both keys are in the buffer when the wait looks. The space does not count behind a letter, and
  // it is used up too, so a later look cannot find it.
  w.pc.PressWhenWaiting(keys::Space(), /*together=*/true);
  ASSERT_EQ(w.Run(OpenPageAndWait).kind, Kind::kWaitingForKey);
  EXPECT_EQ(w.pc.machine().BufferedKeys(), 0) << "both keys consumed";
  w.pc.PressWhenWaiting(keys::Space());
  EXPECT_EQ(w.pc.RunUntilIdle().kind, Kind::kReturned);
}

}  // namespace
}  // namespace startup
