// The start-up program on the emulated PC, driven through the same sequence
// as a session on a real machine (DOSBox, the Linux console), for the
// screens that machine must show. The current directory is a fresh folder,
// with or without a module file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "palette/hand_over_contract.h"
#include "platform/headless/headless_pc.h"
#include "platform/platform.h"
#include "support/screen_cells.h"
#include "support/temp_folder.h"

namespace test_support {

class HeadlessRun {
 public:
  HeadlessRun(const std::string& commandLine, pc::Adapter adapter,
              bool withModule)
      : pc_({.commandLine = commandLine, .adapter = adapter}) {
    if (withModule) AddModule();
    pc_.Start([] { ProgramEntry(); });
  }

  // The screen at virtual time `time`.
  screen::Cells At(pc::Nanos time) {
    pc_.RunUntil(time);
    return screen::Snapshot(pc_.machine());
  }
  // Runs to the next key wait and returns its screen.
  screen::Cells AtNextKeyWait() {
    pc_.RunUntilIdle();
    return screen::Snapshot(pc_.machine());
  }
  void Press(pc::KeyPress press) { pc_.PressWhenWaiting(press); }
  void AddModule() const {
    const std::filesystem::path module = folder_.path() / "MENUDOS.TBC";
    std::ofstream(module) << "#!/bin/sh\n# CHAIN-SHARED-BLOCK:INT16*12;\n";
    std::filesystem::permissions(module, std::filesystem::perms::owner_all);
  }
  // Runs to the chain; the outcome holds the screen handed to the module.
  headless::Outcome RunToEnd() { return pc_.RunUntilIdle(); }

 private:
  TempCurrentFolder folder_{"headless"};
  headless::HeadlessPc pc_;
};

// The stand-in module shows the values it received in its window on rows
// 6 to 19, one row each with its name; the rows above and below are the
// screen the start-up program handed over. `shown`, where given, makes of
// cells what a machine's screen shows of them.
using Shown = screen::Cells (*)(const screen::Cells&);
inline void ExpectMenuOver(const headless::Outcome& outcome,
                           const screen::Cells& menu, Shown shown = nullptr) {
  ASSERT_EQ(outcome.kind, headless::Outcome::Kind::kReplaced);
  const platform::SharedBlock& shared = outcome.replacement->block.values;
  for (int place = 0; place < platform::kSharedBlockSize; ++place) {
    const std::string row = screen::RowText(menu, 7 + place);
    EXPECT_NE(row.find(startup::kSharedValueNames[place]), std::string::npos)
        << row;
    EXPECT_NE(row.find(" " + std::to_string(shared[place]) + "  "),
              std::string::npos)
        << row;
  }
  const screen::Cells handedOver =
      shown ? shown(outcome.replacement->screen.cells)
            : outcome.replacement->screen.cells;
  const screen::Cells seen = shown ? shown(menu) : menu;
  const std::string differences = screen::Differences(handedOver, seen, 1, 5) +
                                  screen::Differences(handedOver, seen, 20, 25);
  EXPECT_TRUE(differences.empty()) << "the menu's screen differs:\n"
                                   << differences << "shown:\n"
                                   << screen::Describe(menu);
}

}  // namespace test_support
