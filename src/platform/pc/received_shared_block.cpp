// What a module started by the chain received, apart from the chain
// itself: a module that never chains (the stand-in) links only this.
#include <optional>

#include "platform/pc/carrier.h"
#include "platform/platform.h"

namespace platform {

std::size_t ReceivedBlock(std::span<int16_t> values) {
  const std::optional<CarriedBlock> received = pc::carrier::ReceivedValues();
  return received ? received->CopyOut(values) : 0;
}

}  // namespace platform
