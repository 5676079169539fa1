// How many colours the terminal is given.
#pragma once

#include <cstdint>

namespace terminal {

enum class ColorDepth : std::uint8_t {
  kTrueColor,  // the PC's own colours as 24-bit values
  // The 256-colour palette's entries nearest to the PC's colours, from its
  // colour cube and grey ramp (whose values are the same in every terminal).
  kIndexed,
  kSixteen,  // the terminal's 16 standard colours, in PC order
  // The Linux console's eight colours, the bright foregrounds by its
  // intensity (SGR 1 and 22), which its 90-97 set and 30-37 keep.
  kLinuxConsole,
  kMonochrome,  // a monochrome display: bright, underline, reverse
};

// Whether the terminal takes a background in each of the PC's 16 colours
// (the Linux console and a monochrome display have eight or none).
constexpr bool HasBrightBackgrounds(ColorDepth depth) {
  return depth == ColorDepth::kTrueColor || depth == ColorDepth::kIndexed ||
         depth == ColorDepth::kSixteen;
}

}  // namespace terminal
