// The kit's chain: a failure to open the module is given back with the
// failures trapped only for the chain; any other failure, or success, ends
// the module. A block of a module's own layout goes only to a module that
// declares it, and arrives only into as many places.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "kit/kit.h"
#include "platform/headless/headless_pc.h"
#include "platform/pc/machine.h"
#include "support/module_folder.h"
#include "support/scoped_environment.h"

namespace {

using Kind = headless::Outcome::Kind;

const kit::SharedBlock kShared{19795, 1, 1, 15, 7, 8, 12, 4, 4, 0, 14, 31};

// Chains with failures not trapped before; a number given back ends the
// body with Exit(number + 1000), or 2000 when trapping was left on.
headless::Outcome RunChainTo() {
  headless::HeadlessPc pc;
  pc.Start([] {
    const int16_t number = kit::ChainTo(ModuleFolder::kModule, kShared);
    kit::Exit(pc::CurrentMachine().dos().trappingFailures()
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
  EXPECT_EQ(outcome.replacement->block.values, kShared);
}

TEST_F(ChainToTest, AModuleOfAnotherBlockEndsTheRun) {
  WriteFile(kModule, Script("INT16*13"), 0755);
  const headless::Outcome outcome = RunChainTo();
  EXPECT_EQ(outcome.kind, Kind::kFailed);
  EXPECT_EQ(outcome.code, 201);
}

// A block of the layout "INT16,INT16*2".
constexpr std::string_view kOwnLayout = "INT16,INT16*2";
const std::array<int16_t, 3> kOwnBlock{7, -300, 32767};

headless::Outcome RunChainWith(std::string_view layout,
                               std::span<const int16_t> values) {
  headless::HeadlessPc pc;
  pc.Start([layout, values] {
    kit::Exit(static_cast<int16_t>(
        kit::ChainTo(ModuleFolder::kModule, layout, values) + 1000));
  });
  return pc.RunUntilIdle();
}

TEST_F(ChainToTest, ABlockOfItsOwnGoesOnlyToAModuleDeclaringItsLayout) {
  const struct {
    const char* declared;
    std::string_view layout;
    std::size_t values;
    Kind kind;
  } cases[] = {
      {"INT16,INT16*2", kOwnLayout, 3, Kind::kReplaced},
      {"INT16*3", kOwnLayout, 3, Kind::kFailed},
      {"INT16*12", kOwnLayout, 3, Kind::kFailed},
      {"INT16,INT16*2", kOwnLayout, 2, Kind::kFailed},
      {"INT16*4", "INT16*4", 3, Kind::kFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.declared) + " given " + std::string(c.layout));
    WriteFile(kModule, Script(c.declared), 0755);
    const headless::Outcome outcome =
        RunChainWith(c.layout, std::span(kOwnBlock).first(c.values));
    ASSERT_EQ(outcome.kind, c.kind) << outcome.reason;
    if (c.kind == Kind::kFailed) {
      EXPECT_EQ(outcome.code, 201);
      EXPECT_NE(outcome.reason.find(c.layout), std::string::npos)
          << outcome.reason;
    } else {
      const std::span<const int16_t> block = outcome.replacement->block.View();
      EXPECT_TRUE(std::equal(block.begin(), block.end(), kOwnBlock.begin(),
                             kOwnBlock.end()));
    }
  }
}

// What StartModuleWith and StartModule make of the blocks that arrive.
TEST(StartModuleTest, ABlockArrivesOnlyIntoAsManyPlaces) {
  const test_support::ScopedEnvironment carrier("CHAIN_SHARED_BLOCK");
  const struct {
    const char* carried;  // nullptr: none
    kit::Arrival own;     // into three places
    kit::Arrival twelve;  // StartModule
  } cases[] = {
      {"7,-300,32767", kit::Arrival::kHandedOver, kit::Arrival::kOtherBlock},
      {"7,-300", kit::Arrival::kOtherBlock, kit::Arrival::kOtherBlock},
      {"19795,1,1,15,7,8,12,4,4,0,14,31", kit::Arrival::kOtherBlock,
       kit::Arrival::kHandedOver},
      {nullptr, kit::Arrival::kNotChained, kit::Arrival::kNotChained},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.carried ? c.carried : "none");
    carrier.Set(c.carried);
    std::array<int16_t, 3> block{};
    kit::Arrival own{};
    kit::HandOver twelve{};
    headless::HeadlessPc pc;
    pc.Start([&] {
      own = kit::StartModuleWith(block);
      twelve = kit::StartModule();
    });
    pc.RunUntilIdle();
    EXPECT_EQ(own, c.own);
    EXPECT_EQ(block == kOwnBlock, c.own == kit::Arrival::kHandedOver);
    EXPECT_EQ(twelve.arrival, c.twelve);
  }
}

}  // namespace
