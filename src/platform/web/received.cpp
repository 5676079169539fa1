#include "platform/web/received.h"

#include "platform/web/host.h"

namespace web {

std::optional<Carried> Received() {
  Carried carried;
  if (host::Received(carried.shared.data(), sizeof carried.shared,
                     &carried.screen, sizeof carried.screen) == 0)
    return std::nullopt;
  return carried;
}

}  // namespace web
