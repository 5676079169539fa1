// The window manager: opening, framing, removing and writing into pop-up
// windows drawn straight into video memory.
#pragma once

#include <cstdint>
#include <string_view>

#include "windows/window_stack.h"

// Attribute of a foreground 0-15 (16-31 blinking) on a background 0-7.
int16_t ColorAttribute(int16_t foreground, int16_t background);

// Saves what the window and its shadow cover, records it on the stack,
// draws it (growing out of its centre when explode is 1), then its shadow.
void OpenWindow(const ScreenRect& window, int16_t attr, int16_t frameStyle,
                int16_t shadow, int16_t explode);

// A frame of style 1-5 on the border cells with a blank interior, or a
// plain blank block for any other style; nothing for a size of 2 or less.
void DrawFrame(const ScreenRect& rect, int16_t attr, int16_t frameStyle);

// Opens a window in preset style 1-5; any other style opens nothing.
void OpenStyledWindow(const ScreenRect& window, int16_t style);

// Removes the top window, restoring the cells under it and its shadow.
void RemoveWindow();

// Texts at positions relative to the top window, in its attribute.
void PrintAt(int16_t row, int16_t col, std::string_view text);
void PrintCentered(int16_t row, std::string_view text);
void PrintOnFrame(int16_t position, std::string_view text);

// PrintOnFrame's positions: 1-3 the top frame line at the left, centre and
// right, 4-6 the bottom frame line.
inline constexpr int16_t kFrameBottomCenter = 5;
