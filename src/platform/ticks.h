// The BIOS timer: 1193182 / 65536 ticks per second (18.2065).
#pragma once

#include <cstdint>

namespace platform {

// The programmable interval timer's input clock; the BIOS ticks at this
// rate divided by 65536.
inline constexpr std::uint32_t kTimerHertz = 1193182;
inline constexpr std::uint32_t kTimerDivisor = 65536;

// round(tenths / 10 x kTimerHertz / kTimerDivisor), in 32-bit arithmetic;
// exact for durations up to six minutes.
constexpr int16_t TicksFor(int16_t tenths) {
  const auto t = static_cast<std::uint32_t>(tenths < 0 ? 0 : tenths);
  constexpr std::uint32_t kTenthsDivisor = 10 * kTimerDivisor;
  return static_cast<int16_t>((t * kTimerHertz + kTenthsDivisor / 2) /
                              kTenthsDivisor);
}

static_assert(TicksFor(20) == 36);
static_assert(TicksFor(25) == 46);

}  // namespace platform
