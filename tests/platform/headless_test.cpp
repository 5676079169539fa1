/*
 * Runs small programs on the emulated PC and checks where a run stops and what can be read from it
 * afterwards. A program goes to Start, and RunUntil or RunUntilIdle carries it on until a time is
 * reached, it waits for a key, or it ends. A run stopped at a time goes on from there at the next
 * call. Keys and times are scripted on the machine's own clock, so the results are exact.
 */
#include <gtest/gtest.h>

#include "platform/failures.h"
#include "platform/headless/headless_pc.h"
#include "platform/pc/keys.h"
#include "platform/platform.h"

namespace {

using Kind = headless::Outcome::Kind;

TEST(HeadlessTest, RunUntilStopsAtTheTimeAndResumes) {
  // Declared before the PC and so destroyed after it: the program still refers to this count when
  // the destructor abandons it.
  int waits = 0;
  headless::HeadlessPc pc;
  pc.Start([&waits] {
    for (;;) {
      platform::TimedWait({10});
      ++waits;
    }
  });
  // Half a second past the third wait, so three waits are over and the fourth is under way. The
  // second stop, at 5.5 seconds, finds five.
  const pc::Nanos stop = 3 * pc::kSecond + pc::kSecond / 2;
  EXPECT_EQ(pc.RunUntil(stop).kind, Kind::kTimeReached);
  EXPECT_EQ(pc.machine().now(), stop);
  EXPECT_EQ(waits, 3);
  EXPECT_EQ(pc.RunUntil(5 * pc::kSecond + pc::kSecond / 2).kind,
            Kind::kTimeReached);
  EXPECT_EQ(waits, 5);
}  // the destructor abandons the program that never ends

TEST(HeadlessTest, KeysScriptedAtTimesArriveThen) {
  pc::Nanos arrival = 0;
  headless::HeadlessPc pc;
  pc.PressAt(2 * pc::kSecond, pc::keys::ForCharacter('b'));
  pc.Start([&arrival] {
    while (!platform::KeyAvailable()) {
    }
    arrival = pc::CurrentMachine().now();
  });
  EXPECT_EQ(pc.RunUntilIdle().kind, Kind::kReturned);
  EXPECT_EQ(arrival, 2 * pc::kSecond);
}

TEST(HeadlessTest, TheRunEndsWhereTheProgramEnds) {
  {
    headless::HeadlessPc pc;
    pc.Start([] { platform::Fail(platform::failure::kDiskNotReady); });
    const headless::Outcome outcome = pc.RunUntilIdle();
    EXPECT_EQ(outcome.kind, Kind::kFailed);
    EXPECT_EQ(outcome.code, 71);
    EXPECT_TRUE(pc.ended());
    EXPECT_EQ(pc.RunUntilIdle().kind, Kind::kFailed) << "ended for good";
  }
  {
    headless::HeadlessPc pc;
    pc.Start([] { platform::Exit(3); });
    const headless::Outcome outcome = pc.RunUntilIdle();
    EXPECT_EQ(outcome.kind, Kind::kExited);
    EXPECT_EQ(outcome.code, 3);
  }
  {
    headless::HeadlessPc pc;
    pc.Start([] {
      pc::Replacement replacement;
      replacement.path = "MODULE";
      // One value set in the block shows that the block reaches the outcome along with the path.
      replacement.block.values[11] = 31;
      pc::CurrentMachine().Replace(replacement);
    });
    const headless::Outcome outcome = pc.RunUntilIdle();
    ASSERT_EQ(outcome.kind, Kind::kReplaced);
    EXPECT_EQ(outcome.replacement->path, "MODULE");
    EXPECT_EQ(outcome.replacement->block.values[11], 31);
  }
}

int trapsRun = 0;
void CountTrap() { ++trapsRun; }

TEST(HeadlessTest, TrappedKeyEndsAKeyWaitAtItsCheckPoint) {
  headless::HeadlessPc pc;
  trapsRun = 0;
  // A trapped key does not make KeyAvailable true, so the loop goes on to CheckPoint, which runs
  // the target, and then waits again.
  pc.Start([] {
    platform::SetKeyTrapTarget(
        platform::DefineKeyTrap(0, platform::kEscScanCode), CountTrap);
    while (!platform::KeyAvailable()) platform::CheckPoint();
  });
  pc.PressWhenWaiting(pc::keys::Esc());
  EXPECT_EQ(pc.RunUntilIdle().kind, Kind::kWaitingForKey);
  EXPECT_EQ(trapsRun, 1) << "the wait woke for the trapped Esc";
}

TEST(HeadlessTest, ScreenTextShowsCodePage437AsUnicode) {
  headless::HeadlessPc pc;
  pc.machine().WriteVideo(0xB800, 0, 0x4FC9);  // ╔ on red
  pc.machine().WriteVideo(0xB800, 2, 0x4F11);  // ◄
  // Each of the two characters takes three bytes in UTF-8, hence six. In the words written above,
  // the low byte is the character and the high byte its attribute.
  EXPECT_EQ(pc.RowText(1).substr(0, 6), "\u2554\u25C4");
  EXPECT_NE(pc.ScreenText().find(" 1 4F4F07"), std::string::npos);
}

TEST(HeadlessTest, FramesAreShownOnlyWhenTheScreenChanged) {
  headless::HeadlessPc pc({.commandLine = "", .recordFrames = true});
  pc.Start([] {
    platform::TimedWait({10});  // 70 frames, but one change only
    platform::WriteVideoWord(0xB800, 0, 0x0741);
    platform::TimedWait({10});
  });
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kReturned);
  // One frame shows the screen before the write and one after it; the unchanged frames between are
  // left out.
  ASSERT_EQ(pc.frames().size(), 2u);
  EXPECT_EQ(pc.frames()[1][0], 0x0741);
}

}  // namespace
