/*
 * Tests WaitForKey, which returns on the accepted key and answers another one with a beep and a
 * refusal window that stays until Space. Each test queues its keys, runs the call on a headless PC
 * whose screen starts with a known pattern, and looks at the outcome, the tones and WindowCount.
 * Comparing the screen with the pattern afterwards shows that closing the window restores what lay
 * under it. A run that ends in kWaitingForKey can be continued with further keys.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "keyboard/key_wait.h"
#include "platform/pc/keys.h"
#include "platform/platform.h"
#include "windows/window_pc.h"

namespace {

namespace keys = pc::keys;

// The text has 56 characters, so centered in 80 columns it starts at column 13, with 12 free on
// the left. Its first letter W at row 23, column 13 therefore serves below as the sign of an open
// refusal window.
constexpr std::string_view kDiskMessage =
    "When the proper diskette is in the drive, press [ENTER].";

void WaitForEnter() { WaitForKey("\r", kDiskMessage); }

// Reads the columns from through to, both included. The cast keeps the low byte of a cell, its
// character, and drops the attribute.
std::string Cells(const pc::Machine& machine, int row, int from, int to) {
  std::string text;
  for (int col = from; col <= to; ++col)
    text += static_cast<char>(machine.CellAt(row, col));
  return text;
}

TEST(WaitForKeyTest, TheAcceptedKeyReturnsAtOnce) {
  WindowPc w;
  w.pc.PressWhenWaiting(keys::Enter());
  ASSERT_EQ(w.Run(WaitForEnter).kind, Kind::kReturned);
  EXPECT_TRUE(w.pc.tones().empty());
  EXPECT_EQ(WindowCount, 0);
  EXPECT_EQ(screen::Differences(screen::Pattern(), w.Screen()), "");
}

TEST(WaitForKeyTest, AWrongKeyBeepsAndShowsTheRefusalWindowUntilSpace) {
  WindowPc w;
  w.pc.PressWhenWaiting(keys::ForCharacter('x'));
  ASSERT_EQ(w.Run(WaitForEnter).kind, Kind::kWaitingForKey);

  ASSERT_EQ(w.pc.tones().size(), 1u);
  EXPECT_EQ(w.pc.tones()[0].hertz, 500);
  EXPECT_EQ(w.pc.tones()[0].ticks, 3);
  ASSERT_EQ(WindowCount, 1);
  // 79 is 4 * 16 + 15: bright white on red.
  EXPECT_EQ(WindowStack.WindowAttr[1], 79);

  screen::Cells expected = screen::Pattern();
  DrawExpectedWindow(expected, 22, 1, 3, 80, 79, kDoubleTopSingleSideFrame);
  screen::Write(expected, 23, 13, kDiskMessage, 79);
  screen::Write(expected, 24, 27, RefusalPrompt, 79);
  // The second prompt is written one column further right and is shorter, so it does not cover the
  // first one completely. It fills columns 28 to 51, which leaves the P in column 27 and "n." in
  // columns 52 and 53.
  screen::Write(expected, 24, 28, ContinuePrompt, 79);
  EXPECT_EQ(screen::Differences(expected, w.Screen()), "") << w.pc.ScreenText();
  EXPECT_EQ(Cells(w.pc.machine(), 24, 27, 53), "P<Press [SPACE] To Go On>n.");

  w.pc.PressWhenWaiting(keys::Space());
  // Space only closes the refusal window. The wait goes on, and it still takes Enter to return.
  ASSERT_EQ(w.pc.RunUntilIdle().kind, Kind::kWaitingForKey);
  EXPECT_EQ(WindowCount, 0);
  EXPECT_EQ(screen::Differences(screen::Pattern(), w.Screen()), "");

  w.pc.PressWhenWaiting(keys::Enter());
  EXPECT_EQ(w.pc.RunUntilIdle().kind, Kind::kReturned);
  EXPECT_EQ(w.pc.tones().size(), 1u);
}

TEST(WaitForKeyTest, MonochromeRefusalIsBrightWhiteOnBlack) {
  WindowPc w(pc::Adapter::kMonochrome);
  w.pc.PressWhenWaiting(keys::ForCharacter('x'));
  ASSERT_EQ(w.Run([] {
               Palette = kMonochromeSet;
               WaitForEnter();
             }).kind,
            Kind::kWaitingForKey);
  // Attribute 15 is bright white on black, where the color set gives 79.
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
    EXPECT_EQ(WindowCount, 1)
        << "refusal shown for scan code " << int{press.scanCode};
    EXPECT_EQ(w.pc.tones().size(), 1u);
  }
}

TEST(WaitForKeyTest, LettersAreAcceptedInEitherCase) {
  struct Case {
    std::string_view accepted;
    pc::KeyPress press;
  };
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
  // Both keys are in the buffer before the call. If they were not discarded, the a would open the
  // refusal window; and if only the a were, Enter would end the wait.
  w.pc.machine().PressKey(keys::ForCharacter('a'));
  w.pc.machine().PressKey(keys::Enter());
  ASSERT_EQ(w.Run(WaitForEnter).kind, Kind::kWaitingForKey);
  EXPECT_EQ(WindowCount, 0) << "nothing refused";
  w.pc.PressWhenWaiting(keys::Enter());
  EXPECT_EQ(w.pc.RunUntilIdle().kind, Kind::kReturned);
}

TEST(WaitForKeyTest, AKeyTypedDuringTheRefusalIsExaminedNext) {
  WindowPc w;
  w.pc.PressWhenWaiting(keys::ForCharacter('a'));
  w.pc.PressWhenWaiting(keys::Space());
  // Enter arrives together with Space and is already in the buffer when the window closes. The
  // buffer must not be emptied again at that point, or the wait would not return.
  w.pc.PressWhenWaiting(keys::Enter(), /*together=*/true);
  EXPECT_EQ(w.Run(WaitForEnter).kind, Kind::kReturned);
  EXPECT_EQ(WindowCount, 0);
  EXPECT_EQ(screen::Differences(screen::Pattern(), w.Screen()), "");
}

// The exit code 9 marks the end of a run that came through the trap.
void EndRun() { platform::Exit(9); }

TEST(WaitForKeyTest, ATrappedKeyAbandonsTheWaitWithTheWindowOpen) {
  WindowPc w;
  w.pc.PressWhenWaiting(keys::ForCharacter('a'));
  w.pc.PressWhenWaiting(keys::Esc());
  const headless::Outcome outcome = w.Run([] {
    // The trap is defined for Esc without shift keys and must be set before the wait begins. The a
    // opens the refusal window, and Esc then comes at its prompt. Control goes to EndRun and not
    // back into the wait, so nothing closes the window.
    platform::SetKeyTrapTarget(platform::DefineKeyTrap(0, keys::kEscScan),
                               EndRun);
    WaitForEnter();
  });
  EXPECT_EQ(outcome.kind, Kind::kExited);
  EXPECT_EQ(outcome.code, 9);
  EXPECT_EQ(WindowCount, 1);
  EXPECT_EQ(w.pc.machine().CellAt(23, 13), screen::Cell('W', 79));
}

}  // namespace
