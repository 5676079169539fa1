/*
 * Takes the top window off the stack after putting back the screen cells saved under it.
 */
#include "platform/platform.h"
#include "video/direct_video.h"
#include "windows/saved_rectangle.h"
#include "windows/window_stack_writes.h"
#include "windows/windows.h"

namespace startup {

void RemoveWindow() {
  const int16_t n = WindowCount();
  if (n <= 0) {
    platform::Print("NO WINDOW TO REMOVE");
    platform::LineEnd();
    return;
  }
  // Refers to entry n itself, which SetWindowCount leaves untouched, so rect is still readable
  // below.
  const WindowRecord& window = TopWindow();
  RestoreRegion(SavedRectangle(window.rect, window.shadow), SaveCellsOf(n));
  platform::CheckPoint();
  SetWindowCount(static_cast<int16_t>(n - 1));
  platform::NoteWindow(platform::WindowChange::kRemoved, window.rect);
}

}  // namespace startup
