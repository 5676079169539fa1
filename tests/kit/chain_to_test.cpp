// The kit's chain: a failure to open the module is given back with the
// failures trapped only for the chain; any other failure, or success, ends
// the module.
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "platform/headless/headless_pc.h"
#include "platform/pc/machine.h"
#include "support/module_folder.h"

namespace {

using Kind = headless::Outcome::Kind;

const platform::SharedBlock kShared{19795, 1, 1, 15, 7, 8, 12, 4, 4, 0, 14, 31};

// Chains with failures not trapped before; a number given back ends the
// body with Exit(number + 1000), or 2000 when trapping was left on.
headless::Outcome RunChainTo() {
  headless::HeadlessPc pc;
  pc.Start([] {
    const int16_t number = kit::ChainTo(ModuleFolder::kModule, kShared);
    platform::Exit(pc::CurrentMachine().trappingFailures()
                       ? 2000
                       : static_cast<int16_t>(number + 1000));
  });
  return pc.RunUntilIdle();
}

class ChainToTest : public ModuleFolder {};

TEST_F(ChainToTest, GivesBackAMissingModuleAndHandsOverToAModule) {
  headless::Outcome outcome = RunChainTo();
  EXPECT_EQ(outcome.kind, Kind::kExited);
  EXPECT_EQ(outcome.code, 1053) << "file not found, trapping off again";

  WriteModule();
  outcome = RunChainTo();
  ASSERT_EQ(outcome.kind, Kind::kReplaced);
  EXPECT_EQ(outcome.replacement->shared, kShared);
}

TEST_F(ChainToTest, AModuleOfAnotherBlockEndsTheRun) {
  WriteFile(kModule, Script("INT16*13"), 0755);
  const headless::Outcome outcome = RunChainTo();
  EXPECT_EQ(outcome.kind, Kind::kFailed);
  EXPECT_EQ(outcome.code, 201);
}

}  // namespace
