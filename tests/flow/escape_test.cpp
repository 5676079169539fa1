/*
 * Presses Esc at different moments of the start-up run: before the program begins, during a timed
 * wait, at a page prompt, while a window is being drawn and in the recovery dialog. A test queues
 * keys on a HeadlessPc, by virtual time with PressAt or for the next key wait with
 * PressWhenWaiting, starts StartUp and runs until the program stops. The outcome then tells the
 * two results apart: kReplaced when the Esc led to the module, kWaitingForKey when the program
 * carried on. Whether the module file exists at that moment decides between the hand-over and the
 * recovery dialog.
 */
#include "support/flow_support.h"
#include "support/step_until.h"

namespace startup {
namespace {

namespace flags = platform::keyflags;

// One keyboard state held together with Esc. `fires` tells whether the press must break off the
// sequence; otherwise Esc counts as a plain key.
struct EscCase {
  const char* what;
  std::uint8_t flags;
  bool fires;
};

// Esc fires with no lock or with exactly one of the three locks on, and Insert makes no
// difference. Two locks together do not fire, so a new case cannot assume that lock states are
// simply ignored.
const EscCase kEscCases[] = {
    {"alone", 0, true},
    {"with Caps Lock", flags::kCapsLock, true},
    {"with Num Lock", flags::kNumLock, true},
    {"with Scroll Lock", flags::kScrollLock, true},
    {"with Insert and Caps Lock", flags::kInsert | flags::kCapsLock, true},
    {"with Shift", flags::kLeftShift, false},
    {"with right Shift", flags::kRightShift, false},
    {"with Ctrl", flags::kCtrl, false},
    {"with Alt", flags::kAlt, false},
    {"with Caps Lock and Num Lock", flags::kCapsLock | flags::kNumLock, false},
};

TEST_F(StartUpTest, EscDuringThePauseAfterTheTitle) {
  WriteModule();
  for (const EscCase& c : kEscCases) {
    SCOPED_TRACE(c.what);
    // A new PC for each case, because a fired Esc ends the program, and the next case needs the
    // title pause from its beginning.
    headless::HeadlessPc pc;
    pc.PressAt(pc::kSecond, pc::keys::Esc(c.flags));
    pc.Start(StartUp);
    const headless::Outcome outcome = pc.RunUntilIdle();
    if (c.fires) {
      ASSERT_EQ(outcome.kind, Kind::kReplaced);
      // The jump happens on a timer tick and not at the key press itself, so a press between two
      // ticks takes effect at the following one.
      EXPECT_EQ(pc::TicksAt(pc.machine().now()), pc::TicksAt(pc::kSecond) + 1)
          << "at the next tick";
      EXPECT_EQ(outcome.replacement->block.values,
                ExpectedBlock(ColorMode::kColor));
      // With true as its last argument SameAs compares the cells inside the rectangle, with false
      // those outside it. Here the rectangle is the whole screen.
      EXPECT_TRUE(SameAs(outcome.replacement->screen.cells, TitleAlone(),
                         Rect{1, 1, 25, 80}, true));
    } else {
      // An ordinary key, thrown away by the first page's prompt.
      ASSERT_EQ(outcome.kind, Kind::kWaitingForKey);
      EXPECT_TRUE(ShowsTrademarkPage(screen::Snapshot(pc.machine())));
    }
  }
}

TEST_F(StartUpTest, EscBeforeTheTrapIsArmedIsAnOrdinaryKey) {
  WriteModule();
  headless::HeadlessPc pc;
  pc.machine().PressKey(pc::keys::Esc());  // at time 0, before the run
  // Makes sure the key really is in the buffer; without this, the final count of 0 would also hold
  // if no key had ever arrived.
  ASSERT_EQ(pc.machine().BufferedKeys(), 1);
  pc.Start(StartUp);
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kWaitingForKey);
  EXPECT_TRUE(ShowsTrademarkPage(screen::Snapshot(pc.machine())));
  EXPECT_EQ(pc.machine().BufferedKeys(), 0) << "thrown away by the prompt";
}

TEST_F(StartUpTest, EscDuringTheVersionWaitHandsOverWithTheWindowShown) {
  WriteModule();
  headless::HeadlessPc pc;
  // The version window starts to appear at tick 36, so one second later it is fully drawn and its
  // wait is running.
  const pc::Nanos during = pc::TickTime(36) + pc::kSecond;
  pc.PressAt(during, pc::keys::Esc());
  pc.Start(StartUp);
  const headless::Outcome outcome = pc.RunUntilIdle();
  ASSERT_EQ(outcome.kind, Kind::kReplaced);
  EXPECT_EQ(pc::TicksAt(pc.machine().now()), pc::TicksAt(during) + 1)
      << "at the next tick";
  // The version window is Rect{10, 23, 6, 30}, so its first inside row is 11 and its text runs
  // from column 24 for 30 - 2 = 28 columns.
  EXPECT_NE(screen::Columns(outcome.replacement->screen.cells, 11, 24, 28)
                .find("Version 1.2"),
            std::string::npos);
  EXPECT_EQ(WindowCount(), 1);
}

TEST_F(StartUpTest, EscAtAPagePromptLeavesThePageOnScreen) {
  WriteModule();
  for (const EscCase& c : kEscCases) {
    SCOPED_TRACE(c.what);
    headless::HeadlessPc pc;
    pc.Start(StartUp);
    ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kWaitingForKey);
    pc.PressWhenWaiting(pc::keys::Esc(c.flags));
    const headless::Outcome outcome = pc.RunUntilIdle();
    if (c.fires) {
      ASSERT_EQ(outcome.kind, Kind::kReplaced);
      EXPECT_TRUE(ShowsTrademarkPage(outcome.replacement->screen.cells));
      EXPECT_EQ(outcome.replacement->block.values,
                ExpectedBlock(ColorMode::kColor));
      // Esc skips the closing of the page, so its window is still counted when the module takes
      // over.
      EXPECT_EQ(WindowCount(), 1);
    } else {
      // An Esc that does not fire does not answer the prompt either: the same page stays up and
      // waits.
      ASSERT_EQ(outcome.kind, Kind::kWaitingForKey);
      EXPECT_TRUE(ShowsTrademarkPage(screen::Snapshot(pc.machine())));
    }
  }
}

TEST_F(StartUpTest, EscWhileAWindowIsDrawnLeavesItHalfDrawn) {
  WriteModule();
  const screen::Cells title = TitleAlone();
  const Rect versionWindow{10, 23, 6, 30};
  headless::HeadlessPc pc;
  pc.Start(StartUp);
  // Stops one nanosecond before tick 36, while the title is still untouched. StepUntil then goes
  // on in small steps until the first cell inside the window's place changes, with tick 40 as the
  // limit should nothing be drawn.
  ASSERT_EQ(pc.RunUntil(pc::TickTime(36) - 1).kind, Kind::kTimeReached);
  ASSERT_TRUE(test_support::StepUntil(
      pc,
      [&] {
        return !SameAs(screen::Snapshot(pc.machine()), title, versionWindow,
                       true);
      },
      pc::TickTime(40)));
  pc.PressAt(pc.machine().now(), pc::keys::Esc());
  const headless::Outcome outcome = pc.RunUntilIdle();
  ASSERT_EQ(outcome.kind, Kind::kReplaced);
  const auto& cells = outcome.replacement->screen.cells;
  // Both checks are needed: a changed cell shows that drawing had begun, and the absent version
  // text shows that it was cut short.
  EXPECT_FALSE(SameAs(cells, title, versionWindow, true)) << "begun";
  EXPECT_EQ(screen::Columns(cells, 11, 24, 28).find("Version 1.2"),
            std::string::npos)
      << "not finished";
  EXPECT_EQ(WindowCount(), 1);
}

// No module exists at first, so the Esc at one second leads to a failed chain and the dialog. From
// there the window count tells whether a press fired: each firing adds a dialog, while an Esc
// without effect leaves the count alone.
TEST_F(StartUpTest, EscFromTheDialogDialogsAgainWhileTheFileIsMissing) {
  headless::HeadlessPc pc;
  pc.PressAt(pc::kSecond, pc::keys::Esc());
  pc.Start(StartUp);
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kWaitingForKey);
  ExpectRecoveryDialog(screen::Snapshot(pc.machine()));
  ASSERT_EQ(WindowCount(), 1);

  const std::pair<std::uint8_t, int> presses[] = {
      {0, 1},                 // the definition that fired stays suspended
      {flags::kCapsLock, 2},  // fires: a second dialog over the first
      {flags::kNumLock, 3},   // and a third
      {flags::kCapsLock, 3},  // suspended now as well
  };
  for (const auto& [lockFlags, windows] : presses) {
    pc.PressWhenWaiting(pc::keys::Esc(lockFlags));
    ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kWaitingForKey)
        << "flags " << int{lockFlags};
    EXPECT_EQ(WindowCount(), windows) << "flags " << int{lockFlags};
    ExpectRecoveryDialog(screen::Snapshot(pc.machine()));
  }
  pc.PressWhenWaiting(pc::keys::Enter());
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kWaitingForKey);
  EXPECT_EQ(WindowCount(), 3) << "removed, tried, shown again";

  WriteModule();
  // Enter closes only the topmost of the three dialogs before trying again, and this time the
  // chain succeeds, so 3 - 1 = 2 windows remain.
  pc.PressWhenWaiting(pc::keys::Enter());
  const headless::Outcome outcome = pc.RunUntilIdle();
  ASSERT_EQ(outcome.kind, Kind::kReplaced);
  EXPECT_EQ(outcome.replacement->block.values,
            ExpectedBlock(ColorMode::kColor));
  ExpectRecoveryDialog(outcome.replacement->screen.cells);
  EXPECT_EQ(WindowCount(), 2) << "the dialogs left by Esc stay";
}

TEST_F(StartUpTest, EscFromTheDialogWithTheDiskBackChainsAtOnce) {
  headless::HeadlessPc pc;
  pc.Start(StartUp);
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kWaitingForKey);
  // Fires at the first page's prompt; with the module missing, the dialog opens over the page that
  // Esc left behind.
  pc.PressWhenWaiting(pc::keys::Esc());
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kWaitingForKey);
  ASSERT_TRUE(ShowsTrademarkPage(screen::Snapshot(pc.machine())));
  ExpectRecoveryDialog(screen::Snapshot(pc.machine()));

  WriteModule();
  // Num Lock is needed here because the plain Esc has already fired once and stays suspended. The
  // module is back, so this press chains without an Enter and without closing the dialog.
  pc.PressWhenWaiting(pc::keys::Esc(flags::kNumLock));
  const headless::Outcome outcome = pc.RunUntilIdle();
  ASSERT_EQ(outcome.kind, Kind::kReplaced);
  EXPECT_EQ(outcome.replacement->block.values,
            ExpectedBlock(ColorMode::kColor));
  ExpectRecoveryDialog(outcome.replacement->screen.cells);
  EXPECT_TRUE(ShowsTrademarkPage(outcome.replacement->screen.cells));
  EXPECT_EQ(WindowCount(), 2) << "the page and the dialog";
}

}  // namespace
}  // namespace startup
