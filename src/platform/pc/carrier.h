// The carrier of a chain on Linux: how the shared block and the screen go
// from the program that chains to the module that replaces it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/carried_block.h"
#include "platform/pc/machine.h"

namespace pc::carrier {

// Environment entries ("NAME=value") that carry the values of a shared
// block and `screen`.
std::vector<std::string> Encode(std::span<const int16_t> shared,
                                const ScreenState& screen);

// What this program received, read from its environment; empty when it was
// not started by a chain or the carrier is malformed (the block: 1 to
// platform::kSharedBlockSize values).
std::optional<platform::CarriedBlock> ReceivedValues();
std::optional<ScreenState> ReceivedScreen();

// Replaces the process by the module of `replacement`, started from its
// descriptor (execveat with AT_EMPTY_PATH) so that what runs is the content
// the chain checked, with the
// module's path as the only argument and the environment of this process,
// its own carrier entries replaced by the new ones. Returns only when the
// exec fails, with its errno (EBADF without a descriptor, ENOMEM when no
// memory is left for the arguments).
int ExecModule(const Replacement& replacement);

// The failure number of an exec that failed with `error`: out of memory
// for ENOMEM, otherwise the module could not be started.
int16_t ExecFailure(int error);

}  // namespace pc::carrier
