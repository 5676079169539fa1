/*
 * Turns a time into a beam position by counting dots from time 0 and dividing them into lines and
 * frames. Each line and each frame begins with its visible part and ends in retrace, so the edges
 * are worked out in dots and then converted back to times.
 */
#include "platform/pc/crt_timing.h"

namespace pc {

std::uint64_t CrtTiming::DotAt(Nanos t) const {
  return ScaleDown(t, dotHertz, kSecond);
}

Nanos CrtTiming::DotTime(std::uint64_t dot) const {
  return ScaleUp(dot, kSecond, dotHertz);
}

CrtTiming::Beam CrtTiming::BeamAt(Nanos t) const {
  const std::uint64_t dot = DotAt(t);
  if (dot / dotsPerLine % linesPerFrame >= visibleLines)
    return Beam::kVerticalRetrace;
  return dot % dotsPerLine >= visibleDots ? Beam::kHorizontalRetrace
                                          : Beam::kDrawing;
}

Nanos CrtTiming::NextEdge(Nanos t) const {
  const std::uint64_t dot = DotAt(t);
  const std::uint64_t line = dot / dotsPerLine;
  const std::uint64_t frameLine = line % linesPerFrame;
  const std::uint64_t nextFrame =
      (line - frameLine + linesPerFrame) * dotsPerLine;
  if (frameLine >= visibleLines) return DotTime(nextFrame);
  if (dot % dotsPerLine < visibleDots)
    return DotTime(line * dotsPerLine + visibleDots);
  // The horizontal retrace of the last visible line (399 on VGA) runs straight into the vertical
  // one, so the bit next changes at the following frame.
  if (frameLine + 1 >= visibleLines) return DotTime(nextFrame);
  return DotTime((line + 1) * dotsPerLine);
}

Nanos CrtTiming::NextFrameStart(Nanos t) const {
  const std::uint64_t line = DotAt(t) / dotsPerLine;
  const std::uint64_t frame = line / linesPerFrame;
  std::uint64_t start = (frame * linesPerFrame + visibleLines) * dotsPerLine;
  if (DotTime(start) <= t) start += linesPerFrame * dotsPerLine;
  return DotTime(start);
}

}  // namespace pc
