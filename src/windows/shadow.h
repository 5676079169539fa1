// The shadow beside and under a window: blanks in black on black.
#pragma once

#include <cstdint>

#include "video/screen_rect.h"

// Draws the shadow of `window` for shadow mode 1 (lower left) or 2 (lower
// right); nothing for any other mode.
void DrawShadow(const ScreenRect& window, int16_t shadow);
