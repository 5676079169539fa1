// The host's monotonic clock, which the front end's timing, the signals'
// intervals and the way out's deadlines all read.
#pragma once

#include <time.h>

#include <cstdint>

namespace terminal {

inline constexpr std::int64_t kNanosPerMillisecond = 1000 * 1000;
inline constexpr std::int64_t kNanosPerSecond = 1000 * kNanosPerMillisecond;

inline std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * kNanosPerSecond +
         time.tv_nsec;
}

// Nanoseconds on CLOCK_MONOTONIC; async-signal-safe.
inline std::int64_t MonotonicNanos() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return Nanoseconds(now);
}

}  // namespace terminal
