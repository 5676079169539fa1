// The shadow beside and under a window: blanks in black on black.
#pragma once

#include <cstdint>

#include "video/screen_rect.h"
#include "windows/window_modes.h"

namespace startup {

// Draws the shadow of `window`; nothing for Shadow::kNone.
void DrawShadow(const ScreenRect& window, Shadow shadow);

}  // namespace startup
