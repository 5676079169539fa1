// How a monochrome display shows a text attribute: bright for intensity,
// underline for foreground 1, reverse for the 70h group, blink for bit 7;
// the 00h and 77h groups show no glyph at all.
#pragma once

#include <cstdint>

#include "platform/pc/colors.h"

namespace pc {

struct MonochromeLook {
  bool bright, underline, reverse, blink;
  friend constexpr bool operator==(const MonochromeLook&,
                                   const MonochromeLook&) = default;
};

constexpr MonochromeLook MonochromeLookOf(std::uint8_t attribute) {
  const bool reverse = (attribute & 0x77) == 0x70;
  return {(attribute & 0x08) != 0, !reverse && (attribute & 0x07) == 0x01,
          reverse, (attribute & kBlinkBit) != 0};
}

constexpr bool MonochromeInvisible(std::uint8_t attribute) {
  const int group = attribute & 0x77;
  return group == 0x00 || group == 0x77;
}

}  // namespace pc
