// Writing the window stack: only the routines that open and remove windows
// include this.
#pragma once

#include <cstdint>

#include "windows/window_stack.h"

namespace startup {

void SetWindowCount(int16_t count);
// Entry n's rectangle, attribute, frame style and shadow; its save start is
// set apart, by ReserveSaveCells for the window below it.
void RecordWindow(int16_t n, const ScreenRect& rect, int16_t attr,
                  FrameStyle frameStyle, Shadow shadow);
// Reserves the save-buffer elements for window n, whose saved rectangle is
// `saved`: fixes where the cells of window n + 1 start.
void ReserveSaveCells(int16_t n, const ScreenRect& saved);
// The save-buffer elements from entry n's save start on.
std::uint16_t* SaveCellsOf(int16_t n);

}  // namespace startup
