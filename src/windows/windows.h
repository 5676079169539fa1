/// @file
/// The window manager: opening, framing, removing and writing into pop-up
/// windows drawn straight into video memory.
#pragma once

#include <cstdint>
#include <string_view>

#include "windows/window_modes.h"
#include "windows/window_stack.h"

namespace startup {

/// Attribute of a foreground 0-15 (16-31 blinking) on a background 0-7.
int16_t ColorAttribute(int16_t foreground, int16_t background);

/// Saves what the window and its shadow cover, records it on the stack,
/// draws it (at once or growing out of its centre), then its shadow.
void OpenWindow(const ScreenRect& window, int16_t attr, FrameStyle frameStyle,
                Shadow shadow, Growth growth);

/// A frame on the border cells with a blank interior, or a plain blank block
/// for FrameStyle::kBlank; nothing for a size of 2 or less.
void DrawFrame(const ScreenRect& rect, int16_t attr, FrameStyle frameStyle);

/// Opens a window in preset style 1-5; any other style opens nothing.
void OpenStyledWindow(const ScreenRect& window, int16_t style);

/// Removes the top window, restoring the cells under it and its shadow.
void RemoveWindow();

/// Texts at positions relative to the top window, in its attribute.
void PrintAt(int16_t row, int16_t col, std::string_view text);
void PrintCentered(int16_t row, std::string_view text);
void PrintOnFrame(FramePosition position, std::string_view text);

}  // namespace startup
