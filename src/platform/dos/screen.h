// The console on the BIOS video services, and the cursor: hidden while the
// program runs, shown again where the console left it when it ends.
#pragma once

#include <cstdint>

#include "platform/console.h"

namespace dos {

// Reads the video mode and the cursor, hides the cursor and starts the
// console where the BIOS cursor is.
void StartScreen();

// Puts the BIOS cursor where the console's is and shows it in its former
// shape, at the end or before a chained module takes over the screen.
// Only the first call has an effect.
void RestoreCursor();

// Blanks the whole screen in DOS's grey on black and puts the BIOS cursor
// at the top left, where the prompt then comes.
void ClearForPrompt();

}  // namespace dos
