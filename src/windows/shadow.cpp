#include "windows/shadow.h"

#include "platform/platform.h"
#include "video/direct_video.h"
#include "windows/saved_rectangle.h"

namespace startup {

namespace {

constexpr int16_t kBlackOnBlack = 0;
constexpr int16_t kStripWidth = 2;

// A vertical strip beside the window from its second row to its last, and
// a strip under it, both shifted two columns by `shift`.
void DrawShadowStrips(const ScreenRect& window, int16_t stripCol,
                      int16_t shift) {
  FillRegion({static_cast<int16_t>(window.top + 1), stripCol,
              static_cast<int16_t>(window.rows - 1), kStripWidth},
             kBlankCharacter, kBlackOnBlack);
  platform::CheckPoint();
  FillRegion({static_cast<int16_t>(window.top + window.rows),
              static_cast<int16_t>(window.left + shift), 1, window.cols},
             kBlankCharacter, kBlackOnBlack);
}

}  // namespace

void DrawShadow(const ScreenRect& window, Shadow shadow) {
  switch (shadow) {
    case Shadow::kLowerLeft:
      DrawShadowStrips(window, static_cast<int16_t>(window.left - kStripWidth),
                       -kStripWidth);
      break;
    case Shadow::kLowerRight:
      DrawShadowStrips(window, static_cast<int16_t>(window.left + window.cols),
                       kStripWidth);
      break;
    default: break;
  }
}

}  // namespace startup
