// A stand-in for the course's menu module: checks the hand-over code of
// the shared block it was handed, shows the block, waits for a key and ends.
// Without a valid block it says why, waits for a key and fails.
#include <span>
#include <string_view>

#include "palette/hand_over_contract.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "platform/usage.h"
#include "screens/page_content.h"

namespace {

// The shared block this module expects, in the form the chain checks; a
// character array of its own so that the text lies in the program file.
[[gnu::used]] constexpr char kSharedBlockDeclaration[] =
    "CHAIN-SHARED-BLOCK:INT16*12;";
static_assert(std::string_view(kSharedBlockDeclaration) ==
              startup::kHandOverDeclaration);

constexpr int16_t kTextColor = 15;
constexpr int16_t kTextBackground = 0;
constexpr int16_t kValuesRow = 1;
constexpr int16_t kPromptRow = platform::kScreenRows;
constexpr int16_t kNoCarrierStatus = 1;
constexpr int16_t kWrongCodeStatus = 2;
constexpr std::string_view kEndPrompt = "Press any key to end.";

// The check point lets the break keys end the wait, as they end every
// wait of the start-up module.
void WaitForAnyKey() {
  while (!platform::KeyAvailable()) platform::CheckPoint();
  platform::ReadKey();
}

void ShowSharedBlock(const platform::SharedBlock& shared) {
  platform::MoveCursor(kValuesRow, 1);
  platform::Print("Shared block:");
  for (const int16_t value : shared) {
    platform::Print(" ");
    platform::Print(platform::NumberText(value).View());
  }
}

// Waits for a key under the end prompt before it ends with `status`, so
// that the text shown stays readable where the screen goes when the program
// ends.
[[noreturn]] void EndAfterKey(int16_t status) {
  platform::MoveCursor(kPromptRow, 1);
  platform::Print(kEndPrompt);
  WaitForAnyKey();
  platform::Exit(status);
}

// Shows `lines`, then ends with `status` once a key is pressed.
[[noreturn]] void Refuse(std::span<const std::string_view> lines,
                         int16_t status) {
  int16_t row = kValuesRow;
  for (const std::string_view line : lines) {
    platform::MoveCursor(row++, 1);
    platform::Print(line);
  }
  EndAfterKey(status);
}

// Run by hand, outside a chain: what this program is and how it is started.
constexpr std::string_view kNotChainedLines[] = {
    "No shared block received: this is a stand-in for the course's menu",
    "module, which the start-up module starts at its hand-over, passing it",
    "the shared block. Start the course instead: the command zibek-course",
    "once it is installed, or the start-up module in the folder of this file.",
};
constexpr std::string_view kWrongCodeLines[] = {
    "The shared block does not start with the hand-over code.",
};

constexpr std::string_view kUsageLines[] = {
    "A stand-in for the course's menu module: started by the start-up",
    "module's hand-over, it shows the shared block it received.",
    "",
};
constexpr std::string_view kVersionLines[] = {startup::kCourseName,
                                              "Stand-in menu module"};

}  // namespace

const platform::usage::ProgramUsage kProgramUsage = {
    "", kUsageLines, {}, {}, kVersionLines};

void ProgramEntry() {
  platform::SetColor(kTextColor, kTextBackground);
  platform::SharedBlock shared{};
  if (!platform::ReceivedSharedBlock(shared))
    Refuse(kNotChainedLines, kNoCarrierStatus);
  if (shared[startup::kHandOverCodePlace] != startup::kHandOverCode)
    Refuse(kWrongCodeLines, kWrongCodeStatus);
  ShowSharedBlock(shared);
  EndAfterKey(0);
}
