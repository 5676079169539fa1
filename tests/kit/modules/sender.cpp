// Hands over to RECEIVER.TBC with a block of its own layout; ends with
// kNotOpenedStatus when that file cannot be opened.
#include "kit/kit.h"
#include "own_block.h"

namespace {

constexpr std::string_view kUsageLines[] = {
    "Hands over to RECEIVER.TBC with a block of its own.", ""};
constexpr std::string_view kVersionLines[] = {"Sender 1.0"};

}  // namespace

const kit::usage::ProgramUsage kProgramUsage = {
    "", kUsageLines, {}, {}, kVersionLines};

void ProgramEntry() {
  kit::StartModule();
  kit::ChainTo(own_block::kReceiver, own_block::kLayout, own_block::kValues);
  kit::EndModule(own_block::kNotOpenedStatus);
}
