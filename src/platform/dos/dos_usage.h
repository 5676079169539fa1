// What the DOS platform adds to every program's usage text: the exit codes
// it ends with.
#pragma once

#include <string_view>

#include "platform/usage_text.h"

namespace dos {

inline constexpr std::string_view kStatusLines[] = {
    "  0               the usage text or the version printed",
    "  N               untrapped failure N, reported on standard output",
    "  255             Ctrl+C or Ctrl+Break",
};

inline constexpr platform::usage::PlatformUsage kPlatformUsage = {
    {}, "Exit code:", kStatusLines};

}  // namespace dos
