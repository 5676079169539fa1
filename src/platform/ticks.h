// The BIOS timer: 1193182 / 65536 ticks per second (18.2065).
#pragma once

#include <cstdint>

namespace platform {

// round(tenths / 10 x 1193182 / 65536), in 32-bit arithmetic; exact for
// durations up to six minutes.
constexpr int16_t TicksFor(int16_t tenths) {
  const auto t = static_cast<std::uint32_t>(tenths < 0 ? 0 : tenths);
  return static_cast<int16_t>((t * 1193182u + 327680u) / 655360u);
}

static_assert(TicksFor(20) == 36);
static_assert(TicksFor(25) == 46);

}  // namespace platform
