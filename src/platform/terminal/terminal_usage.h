// What the terminal platform adds to every program's usage text: the
// environment it reads and the statuses it ends with.
#pragma once

#include <string_view>

#include "platform/usage_text.h"

namespace terminal {

// The text starts at column 18 in each entry, continuation lines included, which leaves a name 16
// columns after its indent of two. The blank first entry and the heading are part of the array
// itself.
inline constexpr std::string_view kEnvironmentLines[] = {
    "",
    "Environment:",
    "  TERM            the terminal's type; its terminfo entry must be able",
    "                  to place the cursor; linux: the Linux console's colours",
    "  COLORTERM       truecolor or 24bit: the PC's colours in 24 bits;",
    "                  otherwise with TERM ...256color the nearest of its",
    "                  256 colours, else the terminal's 16 standard colours",
    "  NO_COLOR        set and not empty: shown as a monochrome display shows",
    "                  it (intensity, underline, reverse, blink)",
    "  PC_ADAPTER      monochrome (or mono): the emulated PC has a monochrome",
    "                  adapter (text mode 7)",
};

// 130 is the 128+N rule worked out for SIGINT, which is signal 2: 128 + 2.
inline constexpr std::string_view kStatusLines[] = {
    "  0               the usage text or the version printed",
    "  1               an untrapped failure, reported on standard error",
    "  2               standard input and output are no terminal, or one that",
    "                  cannot place the cursor",
    "  130             Ctrl+C",
    "  128+N           ended by signal N",
};

// The heading of the status lines is passed here as a field of its own, so kStatusLines must not
// repeat it, while "Environment:" comes from within kEnvironmentLines.
inline constexpr platform::usage::PlatformUsage kPlatformUsage = {
    kEnvironmentLines, "Exit status:", kStatusLines};

}  // namespace terminal
