// Virtual time of the emulated PC, in nanoseconds since power-on.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/ticks.h"

namespace pc {

using Nanos = std::uint64_t;
inline constexpr Nanos kForever = std::numeric_limits<Nanos>::max();
inline constexpr Nanos kMillisecond = 1'000'000;
inline constexpr Nanos kSecond = 1'000'000'000;

// The BIOS tick: the timer's clock divided by 65536.
inline constexpr std::uint64_t kTimerHertz = platform::kTimerHertz;
inline constexpr std::uint64_t kTimerDivisor = platform::kTimerDivisor;

// floor(value x numerator / denominator) and its ceiling, without
// overflow while (denominator - 1) x numerator fits in 64 bits.
constexpr std::uint64_t ScaleDown(std::uint64_t value, std::uint64_t numerator,
                                  std::uint64_t denominator) {
  return value / denominator * numerator +
         value % denominator * numerator / denominator;
}
constexpr std::uint64_t ScaleUp(std::uint64_t value, std::uint64_t numerator,
                                std::uint64_t denominator) {
  return value / denominator * numerator +
         (value % denominator * numerator + denominator - 1) / denominator;
}

// Ticks begun by time `t`, and the time of tick `n`.
constexpr std::uint64_t TicksAt(Nanos t) {
  return ScaleDown(t, kTimerHertz, kSecond) / kTimerDivisor;
}
constexpr Nanos TickTime(std::uint64_t n) {
  return ScaleUp(n * kTimerDivisor, kSecond, kTimerHertz);
}

static_assert(TicksAt(TickTime(36)) == 36 && TicksAt(TickTime(36) - 1) == 35);

}  // namespace pc
