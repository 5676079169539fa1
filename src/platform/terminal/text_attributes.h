// The SGR parameters that show a PC text attribute on a terminal.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc/monochrome_look.h"
#include "platform/terminal/color_depth.h"

namespace terminal {

// Appends to `out` a complete SGR sequence that sets `attribute` when the
// terminal shows `previous` (-1: unknown), sending only what differs.
void AppendAttributeChange(ColorDepth depth, int previous,
                           std::uint8_t attribute, std::string& out);

// What a monochrome display shows for a cell: blank for the invisible
// attributes (no glyph at all).
using pc::MonochromeInvisible;

// Whether cells erased (ECH, EL, ED) while `attribute` is set look like
// blanks of `attribute`: erasing fills them with the background colour
// only, so not for the underlined and reverse monochrome looks.
bool BlankErases(ColorDepth depth, std::uint8_t attribute);

}  // namespace terminal
