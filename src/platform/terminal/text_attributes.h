// The SGR parameters that show a PC text attribute on a terminal.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc/monochrome_look.h"
#include "platform/terminal/color_depth.h"

namespace terminal {

// What the terminal draws a cell in: a foreground and a background, each
// one of the PC's 16 colours, and blink, as foreground | background << 4 |
// kPenBlink. A PC attribute's background is one of colours 0-7; a cell of
// one colour drawn as a blank (see ScreenRenderer) may have any.
using Pen = std::uint16_t;
inline constexpr Pen kPenForeground = 0x00F;
inline constexpr Pen kPenBackground = 0x0F0;
inline constexpr Pen kPenBlink = 0x100;

constexpr Pen PenOf(std::uint8_t attribute) {
  return static_cast<Pen>((attribute & 0x7F) | (attribute & 0x80) << 1);
}

// The 256-colour palette's entry nearest to PC colour `color` (0-15), of
// its colour cube and grey ramp.
int IndexedColor(int color);

// Appends to `out` a complete SGR sequence that sets `pen` when the
// terminal shows `previous` (-1: unknown), sending only what differs. A
// monochrome display and the Linux console are given PC attributes'
// pens only.
void AppendAttributeChange(ColorDepth depth, int previous, Pen pen,
                           std::string& out);

// What a monochrome display shows for a cell: blank for the invisible
// attributes (no glyph at all).
using pc::MonochromeInvisible;

// Whether cells erased (ECH, EL, ED) while `pen` is set look like blanks
// of `pen`: erasing fills them with the background colour only, so not
// for the underlined and reverse monochrome looks.
bool BlankErases(ColorDepth depth, Pen pen);

}  // namespace terminal
