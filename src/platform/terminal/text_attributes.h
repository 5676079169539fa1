// The SGR parameters that show a PC text attribute on a terminal.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/color_depth.h"

namespace terminal {

// Appends to `out` a complete SGR sequence that sets `attribute` when the
// terminal shows `previous` (-1: unknown), sending only what differs.
void AppendAttributeChange(ColorDepth depth, int previous,
                           std::uint8_t attribute, std::string& out);

// What a monochrome display shows for a cell: blank for the invisible
// attributes (no glyph at all).
bool MonochromeInvisible(std::uint8_t attribute);

}  // namespace terminal
