// Receives the sender's block: shows the values it received and, on a key,
// ends with the status that says what arrived (own_block.h).
#include <array>

#include "kit/kit.h"
#include "own_block.h"

namespace {

// Both arrays are static because kProgramUsage refers to them by view, so they must last as long
// as it does.
constexpr std::string_view kUsageLines[] = {
    "Receives the sender's block and ends with what arrived.", ""};
constexpr std::string_view kVersionLines[] = {"Receiver 1.0"};

// The arrival is judged first, and the values count only for a block that was handed over. With 7,
// -32768 and 32767 the status is 0, and with one value different it is 3.
int16_t StatusOf(kit::Arrival arrival,
                 const std::array<int16_t, own_block::kValues.size()>& block) {
  switch (arrival) {
    case kit::Arrival::kHandedOver:
      return block == own_block::kValues ? own_block::kReceivedStatus
                                         : own_block::kOtherValuesStatus;
    case kit::Arrival::kNotChained: return own_block::kNotChainedStatus;
    default: return own_block::kOtherBlockStatus;
  }
}

}  // namespace

const kit::usage::ProgramUsage kProgramUsage = {
    "", kUsageLines, {}, {}, kVersionLines};

void ProgramEntry() {
  // The braces zero the block, so the loop below has defined values to print even when nothing was
  // handed over.
  std::array<int16_t, own_block::kValues.size()> block{};
  const kit::Arrival arrival = kit::StartModuleWith(block);
  kit::ClearScreen();
  kit::Print("Received:");
  for (const int16_t value : block) {
    kit::Print(" ");
    kit::Print(kit::NumberText(value).View());
  }
  kit::WaitForAnyKey();
  kit::Exit(StatusOf(arrival, block));
}
