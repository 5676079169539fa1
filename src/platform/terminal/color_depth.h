// How many colours the terminal is given.
#pragma once

#include <cstdint>

namespace terminal {

enum class ColorDepth : std::uint8_t {
  kTrueColor,   // the PC's own colours as 24-bit values
  kSixteen,     // the terminal's 16 standard colours, in PC order
  kMonochrome,  // a monochrome display: bright, underline, reverse
};

}  // namespace terminal
