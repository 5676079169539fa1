// What a module started by the chain received, apart from the chain
// itself: a module that never chains (the stand-in) links only this.
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/pc/carrier.h"
#include "platform/platform.h"

namespace platform {

std::size_t ReceivedBlock(std::span<int16_t> values) {
  const std::optional<std::vector<int16_t>> received =
      pc::carrier::ReceivedValues();
  if (!received) return 0;
  if (received->size() == values.size())
    std::copy(received->begin(), received->end(), values.begin());
  return received->size();
}

}  // namespace platform
