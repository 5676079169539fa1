// What a module started by the chain received, apart from the chain
// itself: a module that never chains (the stand-in) links only this.
#include <optional>

#include "platform/pc/carrier.h"
#include "platform/platform.h"

namespace platform {

bool ReceivedSharedBlock(SharedBlock& shared) {
  const std::optional<SharedBlock> received =
      pc::carrier::ReceivedSharedBlock();
  if (received) shared = *received;
  return received.has_value();
}

}  // namespace platform
