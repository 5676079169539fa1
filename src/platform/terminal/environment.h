// What the environment says about the PC to emulate and the terminal it is
// shown on.
#pragma once

#include <string>

#include "platform/pc/machine.h"
#include "platform/terminal/screen_renderer.h"

namespace terminal {

// PC_ADAPTER=monochrome (or mono): a monochrome PC (text mode 7);
// colour (mode 3) otherwise.
pc::Adapter AdapterFromEnvironment();

// How the screen is shown: as a monochrome display for a monochrome PC or
// when NO_COLOR is set and not empty; otherwise in the Linux console's
// colours when TERM is linux (or linux-...), 24-bit colours when COLORTERM
// is truecolor or 24bit, else the 256-colour palette when TERM ends with
// 256color (xterm-256color), the 16 standard colours when not.
ColorDepth DepthFromEnvironment(pc::Adapter adapter);

// False when the terminal TERM names is known not to place the cursor:
// TERM=dumb, or a terminfo entry without cursor addressing. A terminal
// without an entry on this system is taken to be able to.
bool TerminalPlacesCursor();
// False inside GNU screen (which names its session in STY): it fills
// erased cells with the terminal's default background unless told
// otherwise (defbce), not with the background colour set.
bool TerminalErasesWithBackground();
// TERM's value, empty when it is not set.
std::string TerminalName();

}  // namespace terminal
