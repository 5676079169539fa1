/// @file
/// The window stack: the open pop-up windows and the cells saved under them.
/// Everyone may read it; only the window routines write it (through
/// windows/window_stack_writes.h).
#pragma once

#include <array>
#include <cstdint>

#include "video/screen_rect.h"
#include "windows/window_modes.h"

namespace startup {

inline constexpr int16_t kMaxWindows = 40;
inline constexpr int16_t kSaveBufferSize = 8000;

/// One entry of the stack.
struct WindowRecord {
  ScreenRect rect;
  int16_t attr;
  FrameStyle frameStyle;  ///< recorded only
  Shadow shadow;
  int16_t saveStart;  ///< first save-buffer element of the cells saved for it
};

/// Entries 0 to kMaxWindows; entry 0 is never written.
using WindowRecords = std::array<WindowRecord, kMaxWindows + 1>;
using SaveCells = std::array<std::uint16_t, kSaveBufferSize + 1>;

/// Every entry and every saved cell 0, no window open.
void CreateWindowStack();

/// The number of open windows: entry WindowCount() is the top window.
int16_t WindowCount();
const WindowRecords& WindowEntries();
const WindowRecord& TopWindow();
const SaveCells& SaveBuffer();

}  // namespace startup
