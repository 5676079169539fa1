/*
 * Fetches both carried blocks in one host call and turns the returned byte size into a count of
 * 16-bit values.
 */
#include "platform/web/received.h"

#include "platform/web/host.h"

namespace web {

std::optional<Carried> Received() {
  Carried carried;
  const std::int32_t bytes =
      host::Received(carried.block.values.data(), sizeof carried.block.values,
                     &carried.screen, sizeof carried.screen);
  // An odd size would end in half a value, so it counts as nothing received.
  if (bytes <= 0 || bytes % sizeof(int16_t) != 0) return std::nullopt;
  carried.block.count = static_cast<std::size_t>(bytes) / sizeof(int16_t);
  return carried;
}

}  // namespace web
