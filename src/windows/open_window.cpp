/*
 * Opens a pop-up window: the cells that it and its shadow will cover are saved first, then window
 * and shadow are drawn over them. The count, the save start of the next entry and the stack entry
 * are written before any drawing, so that RemoveWindow can later put the saved cells back.
 */
#include <cstdint>

#include "platform/failures.h"
#include "platform/platform.h"
#include "video/direct_video.h"
#include "windows/growth_steps.h"
#include "windows/saved_rectangle.h"
#include "windows/shadow.h"
#include "windows/window_stack_writes.h"
#include "windows/windows.h"

namespace startup {

namespace {

// Ends the program rather than write past the stack or the save buffer;
// the system's own windows stay far below both limits.
void CheckLimits(int16_t n, const ScreenRect& saved) {
  // ReserveSaveCells writes entry n + 1, so n may be at most 39 although entry 40 exists.
  if (n + 1 > kMaxWindows) platform::Fail(platform::failure::kTooManyWindows);
  const int start = WindowEntries()[n].saveStart;
  const int cells =
      saved.rows > 0 && saved.cols > 0 ? saved.rows * saved.cols : 0;
  // A save start that wrapped past 32767 shows up negative. From start 7000, 1001 cells just fill
  // the buffer and 1002 are refused.
  if (start < 0 || start + cells > kSaveBufferSize + 1)
    platform::Fail(platform::failure::kSaveBufferFull);
}

void DrawGrowing(const ScreenRect& window, int16_t attr,
                 FrameStyle frameStyle) {
  GrowthSteps growth(window);
  ScreenRect step{};
  while (growth.Next(step)) {
    platform::CheckPoint();
    DrawFrame(step, attr, frameStyle);
  }
}

}  // namespace

void OpenWindow(const ScreenRect& window, int16_t attr, FrameStyle frameStyle,
                Shadow shadow, Growth growth) {
  const ScreenRect saved = SavedRectangle(window, shadow);
  const auto n = static_cast<int16_t>(WindowCount() + 1);
  CheckLimits(n, saved);
  platform::CheckPoint();

  SetWindowCount(n);
  platform::CheckPoint();

  ReserveSaveCells(n, saved);
  platform::CheckPoint();

  RecordWindow(n, window, attr, frameStyle, shadow);
  platform::NoteWindow(platform::WindowChange::kOpened, window);
  platform::CheckPoint();

  SaveRegion(saved, SaveCellsOf(n));
  platform::CheckPoint();

  if (growth == Growth::kFromCentre)
    DrawGrowing(window, attr, frameStyle);
  else
    DrawFrame(window, attr, frameStyle);
  platform::CheckPoint();

  DrawShadow(window, shadow);
}

}  // namespace startup
