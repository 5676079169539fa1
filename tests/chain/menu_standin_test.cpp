// The stand-in menu module, run headless as a chained program would be.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/headless/headless_pc.h"
#include "platform/pc/keys.h"
#include "platform/pc/module_file_check.h"
#include "platform/platform.h"
#include "support/scoped_environment.h"

namespace {

using Kind = headless::Outcome::Kind;

TEST(MenuStandInTest, ShowsTheReceivedBlockAndEndsAfterAKey) {
  const test_support::ScopedEnvironment block(
      "CHAIN_SHARED_BLOCK", "19795,1,0,15,7,7,7,15,0,0,15,31");
  headless::HeadlessPc pc;
  pc.Start(ProgramEntry);
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kWaitingForKey) << pc.ScreenText();
  EXPECT_EQ(pc.RowText(1).substr(0, 46),
            "Shared block: 19795 1 0 15 7 7 7 15 0 0 15 31 ");
  pc.PressWhenWaiting(pc::keys::ForCharacter('x'));
  const headless::Outcome outcome = pc.RunUntilIdle();
  EXPECT_EQ(outcome.kind, Kind::kExited);
  EXPECT_EQ(outcome.code, 0);
}

// The text stays until a key is pressed: where the screen goes away when
// the program ends, it is read before that.
TEST(MenuStandInTest, WithoutAValidBlockSaysWhyWaitsForAKeyAndFails) {
  const struct {
    const char* carrier;  // nullptr: none, as when run by hand
    const char* says;
  } cases[] = {
      {nullptr,
       "No shared block received: this is a stand-in for the "
       "course's menu module, which the start-up module starts at "
       "its hand-over"},
      {"19794,1,1,15,7,8,12,4,4,0,14,31", "not start with the hand-over code"},
      {"1,19795,1,15,7,8,12,4,4,0,14,31", "not start with the hand-over code"},
  };
  const test_support::ScopedEnvironment block("CHAIN_SHARED_BLOCK");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.carrier ? c.carrier : "none");
    block.Set(c.carrier);
    headless::HeadlessPc pc;
    pc.Start(ProgramEntry);
    ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kWaitingForKey) << pc.ScreenText();
    std::string text;
    for (int row = 1; row <= 4; ++row) {
      const std::string line = pc.RowText(row);
      text += line.substr(0, line.find_last_not_of(' ') + 1) + ' ';
    }
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_EQ(pc.RowText(25).substr(0, 21), "Press any key to end.");
    pc.PressWhenWaiting(pc::keys::ForCharacter('x'));
    const headless::Outcome outcome = pc.RunUntilIdle();
    EXPECT_EQ(outcome.kind, Kind::kExited);
    EXPECT_NE(outcome.code, 0);
  }
}

// This program is linked with the stand-in, so it carries its declaration.
TEST(MenuStandInTest, CarriesTheDeclarationTheChainChecks) {
  const int descriptor = open("/proc/self/exe", O_RDONLY);
  ASSERT_GE(descriptor, 0);
  EXPECT_EQ(
      pc::module_file::Check(descriptor, pc::module_file::SharedBlockLayout())
          .failure,
      0);
  close(descriptor);
}

}  // namespace
