// How a run of the emulated PC ends: replaced by a chained module, or ended.
#pragma once

#include <cstdint>
#include <string>

#include "platform/carried_block.h"
#include "platform/pc/screen.h"

namespace pc {

// The final step of a successful chain: what replaces the program.
struct Replacement {
  std::string path;  // the module file, as opened
  // That file's content as checked, sealed in memory: what is started (see
  // carrier.h).
  int descriptor = -1;
  platform::CarriedBlock block;  // the block carried
  ScreenState screen;
};

// How a run ended, short of a replacement.
struct Ending {
  enum class Kind : std::uint8_t { kExit, kFailure, kBreak };
  Kind kind = Kind::kExit;
  int16_t code = 0;  // exit status, or failure number (its reason:
                     // DosServices::FailureReason)
};

}  // namespace pc
