/*
 * Checks how key presses are matched with trap definitions and how a match comes to run its
 * target. A press is compared by scan code and normalized flags; a match consumes the key and
 * makes its definition pending, and the target runs at a later RunPending. The Esc cases go
 * through a whole emulated machine, the others call the trap directly. Targets are plain
 * functions, so CountRun works on file-level variables that a test must set before the target can
 * run.
 */
#include "platform/key_trap.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_pc.h"
#include "platform/pc/keys.h"

namespace {

namespace kf = platform::keyflags;

// The three Esc definitions of the start-up module.
void DefineEscTraps(pc::Machine& machine) {
  // Definitions are numbered from 1 in the order they are made, so the order of these calls is
  // what the firing numbers 1, 2 and 3 below refer to.
  machine.keyTrap().Define(0x00, platform::kEscScanCode);
  machine.keyTrap().Define(0x40, platform::kEscScanCode);
  machine.keyTrap().Define(0x20, platform::kEscScanCode);
}

struct TrapCase {
  const char* name;
  std::uint8_t flags;
  int16_t firing;  // definition that goes pending, 0 for an ordinary key
};

class EscTrapTest : public ::testing::TestWithParam<TrapCase> {};

TEST_P(EscTrapTest, MatchesExactlyOnNormalizedFlags) {
  headless::HeadlessPc pc;
  DefineEscTraps(pc.machine());
  pc.machine().PressKey(pc::keys::Esc(GetParam().flags));
  const int16_t firing = GetParam().firing;
  for (int16_t d = 1; d <= 3; ++d)
    EXPECT_EQ(pc.machine().keyTrap().IsPending(d), d == firing)
        << "definition " << d;
  EXPECT_EQ(pc.machine().BufferedKeys(), firing == 0 ? 1 : 0)
      << "a trapped key never reaches the buffer";
}

// Scroll Lock and Insert are dropped before matching, so Caps Lock with both still fires
// definition 2. The two locks together give 0x60, which equals none of 0x00, 0x40 and 0x20, and
// the key stays an ordinary one.
INSTANTIATE_TEST_SUITE_P(
    Flags, EscTrapTest,
    ::testing::Values(
        TrapCase{"Plain", 0, 1}, TrapCase{"CapsLock", kf::kCapsLock, 2},
        TrapCase{"NumLock", kf::kNumLock, 3},
        TrapCase{"ScrollLock", kf::kScrollLock, 1},
        TrapCase{"Insert", kf::kInsert, 1},
        TrapCase{"CapsScrollInsert",
                 kf::kCapsLock | kf::kScrollLock | kf::kInsert, 2},
        TrapCase{"BothLocks", kf::kCapsLock | kf::kNumLock, 0},
        TrapCase{"LeftShift", kf::kLeftShift, 0},
        TrapCase{"RightShift", kf::kRightShift, 0},
        TrapCase{"Ctrl", kf::kCtrl, 0}, TrapCase{"Alt", kf::kAlt, 0},
        TrapCase{"CapsShift", kf::kCapsLock | kf::kLeftShift, 0}),
    [](const auto& test) { return test.param.name; });

TEST(KeyTrapTest, NormalizeSetsBothShiftBitsAndDropsScrollAndInsert) {
  EXPECT_EQ(platform::KeyTrap::NormalizeFlags(kf::kRightShift | kf::kInsert),
            0x03);
  EXPECT_EQ(platform::KeyTrap::NormalizeFlags(kf::kLeftShift | kf::kScrollLock),
            0x03);
  EXPECT_EQ(platform::KeyTrap::NormalizeFlags(0x6C), 0x6C);
}

TEST(KeyTrapTest, ArmedShiftDefinitionMatchesEitherShiftKey) {
  platform::KeyTrap trap;
  // Either shift key normalizes to 0x03, the flags defined here, while a press without shift stays
  // at 0 and does not match.
  trap.Define(0x03, 0x3B);
  EXPECT_TRUE(trap.OnKeyPress(kf::kLeftShift, 0x3B));
  EXPECT_TRUE(trap.OnKeyPress(kf::kRightShift, 0x3B));
  EXPECT_FALSE(trap.OnKeyPress(0, 0x3B));
}

TEST(KeyTrapTest, EachScanCodeMatchesOnlyItself) {
  // Scan codes at the edges of the trap's quick test of a scan code.
  for (const int scanCode : {0x00, 0x01, 0x1F, 0x20, 0x3F, 0x40, 0x85, 0xFF}) {
    // A new trap for each scan code, so a definition from an earlier round cannot match one of the
    // 256 presses.
    platform::KeyTrap trap;
    trap.Define(0, static_cast<std::uint8_t>(scanCode));
    for (int other = 0; other < 256; ++other)
      EXPECT_EQ(trap.OnKeyPress(0, static_cast<std::uint8_t>(other)),
                other == scanCode)
          << "defined " << scanCode << ", pressed " << other;
    EXPECT_FALSE(trap.OnKeyPress(kf::kAlt, static_cast<std::uint8_t>(scanCode)))
        << "the flags still count";
  }
}

int runs = 0;
platform::KeyTrap* runningTrap = nullptr;
// The checks run while the target does. They ask for definition 1, so a test using this target
// must make its Esc definition the first of its trap. A press in the meantime is swallowed and not
// kept for later.
void CountRun() {
  ++runs;
  EXPECT_TRUE(runningTrap->IsSuspended(1)) << "suspended while its target runs";
  EXPECT_TRUE(runningTrap->OnKeyPress(0, 1)) << "still consumed";
  EXPECT_FALSE(runningTrap->IsPending(1)) << "but not pending again";
}

TEST(KeyTrapTest, TargetRunsAtTheCheckPointWithItsDefinitionSuspended) {
  platform::KeyTrap trap;
  // Must point at this test's own trap before the target runs, since a pointer left by another
  // test would refer to a trap that is gone.
  runningTrap = &trap;
  runs = 0;
  const int16_t esc = trap.Define(0, 1);
  trap.SetTarget(esc, CountRun);
  trap.RunPending();
  EXPECT_EQ(runs, 0) << "nothing pending";
  EXPECT_TRUE(trap.OnKeyPress(0, 1));
  EXPECT_EQ(runs, 0) << "only the check point runs the target";
  trap.RunPending();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(trap.IsSuspended(esc)) << "re-armed once the target returned";
  trap.OnKeyPress(0, 1);
  trap.RunPending();
  EXPECT_EQ(runs, 2);
}

TEST(KeyTrapTest, PendingWithoutTargetWaitsForOne) {
  platform::KeyTrap trap;
  runningTrap = &trap;
  runs = 0;
  const int16_t esc = trap.Define(0, 1);
  trap.OnKeyPress(0, 1);
  // With no target set, the check point leaves the definition pending, so the earlier press still
  // counts once a target is there.
  trap.RunPending();
  EXPECT_TRUE(trap.IsPending(esc));
  trap.SetTarget(esc, CountRun);
  trap.RunPending();
  EXPECT_EQ(runs, 1);
}

TEST(KeyTrapTest, DefinitionsRunOutAtTheLimit) {
  platform::KeyTrap trap;
  for (int i = 1; i <= platform::KeyTrap::kMaxDefinitions; ++i)
    EXPECT_EQ(trap.Define(0, static_cast<std::uint8_t>(i)), i);
  // 0 means that no definition was made, and valid numbers start at 1. Scan code 99 serves here as
  // long as the limit is below 99, since the loop defines the codes from 1 up to the limit.
  EXPECT_EQ(trap.Define(0, 99), 0);
  EXPECT_FALSE(trap.OnKeyPress(0, 99));
}

}  // namespace
