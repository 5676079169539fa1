// The timing of a real display adapter, from its dot clock: when bit 0 of
// the CRT status port is 1 (horizontal or vertical retrace) and when each
// vertical retrace begins.
#pragma once

#include <cstdint>

#include "platform/pc/time.h"

namespace pc {

struct CrtTiming {
  std::uint64_t dotHertz;
  std::uint64_t dotsPerLine;
  std::uint64_t visibleDots;
  std::uint64_t linesPerFrame;
  std::uint64_t visibleLines;

  // VGA text mode: 720x400 at 28.322 MHz, 31.47 kHz lines, 70 Hz frames.
  static constexpr CrtTiming Vga() { return {28'322'000, 900, 720, 449, 400}; }
  // Monochrome adapter: 16.257 MHz, 18.43 kHz lines, 50 Hz frames.
  static constexpr CrtTiming Mda() { return {16'257'000, 882, 720, 370, 350}; }

  std::uint64_t DotAt(Nanos t) const;
  Nanos DotTime(std::uint64_t dot) const;  // first nanosecond of `dot`
  std::uint64_t LineAt(Nanos t) const { return DotAt(t) / dotsPerLine; }
  Nanos LinePeriodApprox() const { return kSecond * dotsPerLine / dotHertz; }

  enum class Beam : std::uint8_t {
    kDrawing,
    kHorizontalRetrace,
    kVerticalRetrace
  };
  Beam BeamAt(Nanos t) const;
  bool InRetrace(Nanos t) const { return BeamAt(t) != Beam::kDrawing; }
  bool InVerticalRetrace(Nanos t) const {
    return BeamAt(t) == Beam::kVerticalRetrace;
  }
  Nanos NextEdge(Nanos t) const;        // next change of InRetrace after t
  Nanos NextFrameStart(Nanos t) const;  // next vertical retrace after t
};

}  // namespace pc
