#include "platform/platform.h"
#include "video/direct_video.h"
#include "windows/saved_rectangle.h"
#include "windows/windows.h"

namespace {

ScreenRect SavedRectangleOf(int16_t n) {
  const ScreenRect window{WindowStack.WindowTop[n], WindowStack.WindowLeft[n],
                          WindowStack.WindowRows[n], WindowStack.WindowCols[n]};
  return SavedRectangle(window, WindowStack.WindowShadow[n]);
}

}  // namespace

void RemoveWindow() {
  if (WindowCount <= 0) {
    platform::Print("NO WINDOW TO REMOVE");
    platform::LineEnd();
    return;
  }
  const int16_t n = WindowCount;
  const ScreenRect saved = SavedRectangleOf(n);
  RestoreRegion(saved.top, saved.left, saved.rows, saved.cols,
                SaveBuffer.data() + WindowStack.WindowSaveStart[n]);
  platform::CheckPoint();
  WindowCount = static_cast<int16_t>(n - 1);
}
