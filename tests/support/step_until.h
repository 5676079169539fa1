// Running an emulated PC in small steps until something shows.
#pragma once

#include <functional>
#include <optional>

#include "platform/headless/headless_pc.h"

namespace test_support {

// Runs in steps of one scan line until `seen` holds; the time it first did,
// or nothing when `limit` passes first or the run stops otherwise.
inline std::optional<pc::Nanos> StepUntil(headless::HeadlessPc& pc,
                                          const std::function<bool()>& seen,
                                          pc::Nanos limit) {
  const pc::Nanos step = pc.machine().timing().LinePeriodApprox();
  while (!seen()) {
    if (pc.machine().now() >= limit) return std::nullopt;
    if (pc.RunUntil(pc.machine().now() + step).kind !=
        headless::Outcome::Kind::kTimeReached)
      return std::nullopt;
  }
  return pc.machine().now();
}

}  // namespace test_support
