// How many colours the terminal is given.
#pragma once

#include <cstdint>

namespace terminal {

enum class ColorDepth : std::uint8_t {
  kTrueColor,  // the PC's own colours as 24-bit values
  kSixteen,    // the terminal's 16 standard colours, in PC order
  // The Linux console's eight colours, the bright foregrounds by its
  // intensity (SGR 1 and 22), which its 90-97 set and 30-37 keep.
  kLinuxConsole,
  kMonochrome,  // a monochrome display: bright, underline, reverse
};

}  // namespace terminal
