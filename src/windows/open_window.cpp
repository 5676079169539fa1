#include <cstdint>

#include "platform/failures.h"
#include "platform/platform.h"
#include "video/direct_video.h"
#include "windows/growth_steps.h"
#include "windows/saved_rectangle.h"
#include "windows/shadow.h"
#include "windows/windows.h"

namespace {

constexpr int16_t kExplode = 1;

// Ends the program rather than write past the stack or the save buffer;
// the system's own windows stay far below both limits.
void CheckLimits(int16_t n, const ScreenRect& saved) {
  if (n + 1 > MaxWindows) platform::Fail(platform::failure::kTooManyWindows);
  const int start = WindowStack.WindowSaveStart[n];
  const int cells =
      saved.rows > 0 && saved.cols > 0 ? saved.rows * saved.cols : 0;
  if (start < 0 || start + cells > SaveBufferSize + 1)
    platform::Fail(platform::failure::kSaveBufferFull);
}

// Twice the saved cells plus one on from `start`, wrapping at 16 bits as the
// stack's 16-bit fields do.
int16_t NextSaveStart(int16_t start, const ScreenRect& saved) {
  const auto rows = static_cast<std::uint16_t>(saved.rows);
  const auto cols = static_cast<std::uint16_t>(saved.cols);
  const unsigned next =
      static_cast<std::uint16_t>(start) + 2u * rows * cols + 1u;
  return static_cast<int16_t>(static_cast<std::uint16_t>(next));
}

void DrawGrowing(const ScreenRect& window, int16_t attr, int16_t frameStyle) {
  GrowthSteps growth(window);
  ScreenRect step{};
  while (growth.Next(step)) {
    platform::CheckPoint();
    DrawFrame(step.top, step.left, step.rows, step.cols, attr, frameStyle);
  }
}

}  // namespace

void OpenWindow(int16_t top, int16_t left, int16_t rows, int16_t cols,
                int16_t attr, int16_t frameStyle, int16_t shadow,
                int16_t explode) {
  const ScreenRect window{top, left, rows, cols};
  const ScreenRect saved = SavedRectangle(window, shadow);
  const auto n = static_cast<int16_t>(WindowCount + 1);
  CheckLimits(n, saved);
  platform::CheckPoint();

  WindowCount = n;
  platform::CheckPoint();

  WindowStack.WindowSaveStart[n + 1] =
      NextSaveStart(WindowStack.WindowSaveStart[n], saved);
  platform::CheckPoint();

  WindowStack.WindowTop[n] = top;
  WindowStack.WindowLeft[n] = left;
  WindowStack.WindowRows[n] = rows;
  WindowStack.WindowCols[n] = cols;
  WindowStack.WindowAttr[n] = attr;
  WindowStack.WindowFrame[n] = frameStyle;
  WindowStack.WindowShadow[n] = shadow;
  platform::CheckPoint();

  SaveRegion(saved.top, saved.left, saved.rows, saved.cols,
             SaveBuffer.data() + WindowStack.WindowSaveStart[n]);
  platform::CheckPoint();

  if (explode == kExplode)
    DrawGrowing(window, attr, frameStyle);
  else
    DrawFrame(top, left, rows, cols, attr, frameStyle);
  platform::CheckPoint();

  DrawShadow(window, shadow);
}
