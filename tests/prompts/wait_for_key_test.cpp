/*
 * Checks WaitForKey, which returns on the accepted key and answers another with a beep and a
 * refusal window that stays until the space bar. Each test runs it as a program on a screen filled
 * with a pattern, so a cell that the closing window fails to restore shows up as a difference. The
 * outcome tells the two states apart: kReturned once the key was accepted, kWaitingForKey while
 * the program still wants one, be it in the wait itself or in the refusal window.
 */
#include <gtest/gtest.h>

#include "platform/pc/keys.h"
#include "platform/platform.h"
#include "prompts/key_wait.h"
#include "support/disk_message.h"
#include "support/step_until.h"
#include "support/window_pc.h"

namespace startup {
namespace {

namespace keys = pc::keys;

using test_support::kDiskMessage;

// The argument-free form that Run and Start are given; "\r" is the code of Enter.
void WaitForEnter() { WaitForKey("\r", kDiskMessage); }

TEST(WaitForKeyTest, TheAcceptedKeyReturnsAtOnce) {
  WindowPc w;
  w.pc.PressWhenWaiting(keys::Enter());
  ASSERT_EQ(w.Run(WaitForEnter).kind, Kind::kReturned);
  EXPECT_TRUE(w.pc.tones().empty());
  EXPECT_EQ(WindowCount(), 0);
  EXPECT_EQ(screen::Differences(screen::Pattern(), w.Screen()), "");
}

TEST(WaitForKeyTest, AWrongKeyBeepsAndShowsTheRefusalWindowUntilSpace) {
  // Recorded frames are needed below to find one in which the window is only partly drawn.
  WindowPc w({.recordFrames = true});
  w.pc.PressWhenWaiting(keys::ForCharacter('x'));
  ASSERT_EQ(w.Run(WaitForEnter).kind, Kind::kWaitingForKey);
  EXPECT_TRUE(ShowedPartDrawn(w.pc, 22, 1, 3, 80, 79)) << "it grows";

  ASSERT_EQ(w.pc.tones().size(), 1u);
  EXPECT_EQ(w.pc.tones()[0].hertz, 500);
  EXPECT_EQ(w.pc.tones()[0].ticks, 3);
  ASSERT_EQ(WindowCount(), 1);
  EXPECT_EQ(WindowEntries()[1].attr, 79);

  // The expected screen is built in full and compared cell by cell, so stray changes outside the
  // window are caught too.
  screen::Cells expected = screen::Pattern();
  DrawExpectedWindow(expected, 22, 1, 3, 80, 79, kDoubleTopSingleSideFrame);
  screen::Write(expected, 23, 13, kDiskMessage, 79);
  screen::Write(expected, 24, 27, kRefusalPrompt, 79);
  EXPECT_EQ(screen::Differences(expected, w.Screen()), "") << w.pc.ScreenText();
  // One prompt alone, the frame line clean on both sides of it.
  EXPECT_EQ(screen::Columns(w.pc.machine(), 24, 26, 29),
            "\xCD"
            "Press <SPACE> to try again."
            "\xCD");

  // Only the space bar closes it, not even the key that was asked for.
  w.pc.PressWhenWaiting(keys::Enter());
  ASSERT_EQ(w.pc.RunUntilIdle().kind, Kind::kWaitingForKey);
  EXPECT_EQ(WindowCount(), 1);
  w.pc.PressWhenWaiting(keys::Space());
  // The space only closes the window and is not examined as an answer, so the program is back in
  // its first wait.
  ASSERT_EQ(w.pc.RunUntilIdle().kind, Kind::kWaitingForKey);
  EXPECT_EQ(WindowCount(), 0);
  EXPECT_EQ(screen::Differences(screen::Pattern(), w.Screen()), "");

  w.pc.PressWhenWaiting(keys::Enter());
  EXPECT_EQ(w.pc.RunUntilIdle().kind, Kind::kReturned);
  // Still the one tone from 'x': the Enter refused by the open window made no sound.
  EXPECT_EQ(w.pc.tones().size(), 1u);
}

// Compares rows 22 to 24 with the pattern instead of looking for a finished window, so the first
// cell drawn already counts as a change.
bool RefusalRowsChanged(const screen::Cells& cells) {
  for (int row = 22; row <= 24; ++row)
    for (int col = 1; col <= platform::kScreenColumns; ++col)
      if (cells[screen::Index(row, col)] != screen::PatternCell(row, col))
        return true;
  return false;
}

TEST(WaitForKeyTest, TheBeepStartsBeforeTheWindowOpens) {
  WindowPc w;
  w.pc.PressWhenWaiting(keys::ForCharacter('x'));
  w.Start(WaitForEnter);
  // Step through the run a line period at a time until either shows; the
  // window saves its 240 cells, one per line period, before it draws.
  ASSERT_TRUE(test_support::StepUntil(
      w.pc,
      [&] { return !w.pc.tones().empty() || RefusalRowsChanged(w.Screen()); },
      pc::kSecond));
  // Stepping stops at whichever comes first. Saving 3 rows of 80 cells puts 240 line periods
  // between the beep and the first drawing, so one step cannot cover both.
  EXPECT_EQ(w.pc.tones().size(), 1u);
  EXPECT_FALSE(RefusalRowsChanged(w.Screen())) << w.pc.ScreenText();
}

TEST(WaitForKeyTest, EveryWrongKeyIsRefusedAgain) {
  WindowPc w({.recordFrames = true});
  // Far enough apart for each refusal to be drawn and removed in between.
  pc::Nanos at = 0;
  // Pressed at 1 to 5 seconds: x is refused and the space closes the window, y and the next space
  // do the same, and Enter is accepted.
  for (const pc::KeyPress press :
       {keys::ForCharacter('x'), keys::Space(), keys::ForCharacter('y'),
        keys::Space(), keys::Enter()})
    w.pc.PressAt(at += pc::kSecond, press);
  ASSERT_EQ(w.Run(WaitForEnter).kind, Kind::kReturned);

  EXPECT_EQ(w.pc.tones().size(), 2u);
  int openings = 0;
  bool open = false;
  for (const screen::Cells& frame : w.pc.frames()) {
    // Counts only the change from closed to open, so a window that grows over several frames is
    // one opening.
    if (RefusalRowsChanged(frame) && !open) ++openings;
    open = RefusalRowsChanged(frame);
  }
  EXPECT_EQ(openings, 2);
  EXPECT_EQ(WindowCount(), 0);
  EXPECT_EQ(screen::Differences(screen::Pattern(), w.Screen()), "");
}

TEST(WaitForKeyTest, MonochromeRefusalIsBrightWhiteOnBlack) {
  WindowPc w({.adapter = pc::Adapter::kMonochrome});
  w.pc.PressWhenWaiting(keys::ForCharacter('x'));
  ASSERT_EQ(w.Run([] {
               palette = kMonochromeSet;
               WaitForEnter();
             }).kind,
            Kind::kWaitingForKey);
  // The message starts at row 23, column 13; attribute 15 is bright white on black.
  EXPECT_EQ(w.pc.machine().CellAt(23, 13), screen::Cell('W', 15));
}

TEST(WaitForKeyTest, RefusesEveryKeyButTheWholeAcceptedCode) {
  // F1's code is two characters; Shift+Esc is an ordinary key here.
  for (const pc::KeyPress press :
       {keys::ForExtended(keys::Extended::kF1), keys::Esc(0x02), keys::Space(),
        keys::ForCharacter('m')}) {
    WindowPc w;
    w.pc.PressWhenWaiting(press);
    EXPECT_EQ(w.Run(WaitForEnter).kind, Kind::kWaitingForKey);
    // The space is refused like the others, and that same press does not also close the window it
    // opened.
    EXPECT_EQ(WindowCount(), 1)
        << "refusal shown for scan code " << int{press.scanCode};
    EXPECT_EQ(w.pc.tones().size(), 1u);
  }
}

TEST(WaitForKeyTest, LettersAreAcceptedInEitherCase) {
  struct Case {
    std::string_view accepted;
    pc::KeyPress press;
  };
  // Case is ignored on both sides: "y" takes 'Y', and "Y" takes 'y'.
  for (const Case c : {Case{"y", keys::ForCharacter('y')},
                       Case{"y", keys::ForCharacter('Y', 0x02)},
                       Case{"Y", keys::ForCharacter('y')}}) {
    WindowPc w;
    w.pc.PressWhenWaiting(c.press);
    EXPECT_EQ(w.Run([c] { WaitForKey(c.accepted, "Yes?"); }).kind,
              Kind::kReturned)
        << c.accepted << " with " << c.press.character;
    EXPECT_TRUE(w.pc.tones().empty());
  }
}

TEST(WaitForKeyTest, KeysTypedBeforeTheCallAreThrownAway) {
  WindowPc w;
  // Both keys are in the buffer when the wait begins. Were they kept, 'a' would open a refusal
  // window.
  w.pc.machine().PressKey(keys::ForCharacter('a'));
  w.pc.machine().PressKey(keys::Enter());
  ASSERT_EQ(w.Run(WaitForEnter).kind, Kind::kWaitingForKey);
  EXPECT_EQ(WindowCount(), 0) << "nothing refused";
  w.pc.PressWhenWaiting(keys::Enter());
  EXPECT_EQ(w.pc.RunUntilIdle().kind, Kind::kReturned);
}

TEST(WaitForKeyTest, AKeyTypedDuringTheRefusalIsExaminedNext) {
  WindowPc w;
  w.pc.PressWhenWaiting(keys::ForCharacter('a'));
  w.pc.PressWhenWaiting(keys::Space());
  // Enter arrives with the space and is still buffered when the window closes. The wait must not
  // empty the buffer after a refusal as it does at its start, or this Enter would be lost and the
  // run would end in kWaitingForKey.
  w.pc.PressWhenWaiting(keys::Enter(), /*together=*/true);
  EXPECT_EQ(w.Run(WaitForEnter).kind, Kind::kReturned);
  EXPECT_EQ(WindowCount(), 0);
  EXPECT_EQ(screen::Differences(screen::Pattern(), w.Screen()), "");
}

void EndRun() { platform::Exit(9); }

TEST(WaitForKeyTest, ATrappedKeyAbandonsTheWaitWithTheWindowOpen) {
  WindowPc w;
  w.pc.PressWhenWaiting(keys::ForCharacter('a'));
  // Comes while the refusal window waits for its space; the trap takes the key before the window
  // could read it.
  w.pc.PressWhenWaiting(keys::Esc());
  const headless::Outcome outcome = w.Run([] {
    platform::SetKeyTrapTarget(
        platform::DefineKeyTrap(0, platform::kEscScanCode), EndRun);
    WaitForEnter();
  });
  EXPECT_EQ(outcome.kind, Kind::kExited);
  EXPECT_EQ(outcome.code, 9);
  // Exit leaves from inside the trap's target, so the code that closes the window never runs and
  // the message stays on the screen.
  EXPECT_EQ(WindowCount(), 1);
  EXPECT_EQ(w.pc.machine().CellAt(23, 13), screen::Cell('W', 79));
}

}  // namespace
}  // namespace startup
