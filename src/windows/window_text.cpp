// Texts placed relative to the top window, in its attribute.
#include "video/direct_video.h"
#include "windows/windows.h"

namespace startup {

void PrintAt(int16_t row, int16_t col, std::string_view text) {
  const ScreenRect w = TopWindow().rect;
  const int16_t attr = TopWindow().attr;
  WriteText(static_cast<int16_t>(w.top + row),
            static_cast<int16_t>(w.left + col), text, attr);
}

void PrintCentered(int16_t row, std::string_view text) {
  const ScreenRect w = TopWindow().rect;
  const int16_t attr = TopWindow().attr;
  // Centered up to one column past the right frame column.
  WriteTextCentered(static_cast<int16_t>(w.top + row), w.left,
                    static_cast<int16_t>(w.left + w.cols), text, attr);
}

void PrintOnFrame(FramePosition framePosition, std::string_view text) {
  const int position = static_cast<int>(framePosition);
  if (position < 1 || position > 6) return;
  const ScreenRect w = TopWindow().rect;
  const int16_t attr = TopWindow().attr;
  const auto row =
      static_cast<int16_t>(position <= 3 ? w.top : w.top + w.rows - 1);
  const auto rightFrame = static_cast<int16_t>(w.left + w.cols - 1);
  switch ((position - 1) % 3) {
    case 0:  // left: one frame cell between the corner and the text
      WriteText(row, static_cast<int16_t>(w.left + 2), text, attr);
      break;
    case 1:  // centred between the two frame columns
      WriteTextCentered(row, w.left, rightFrame, text, attr);
      break;
    default:  // right: the text ends two cells left of the corner
      WriteText(row,
                static_cast<int16_t>(w.left + w.cols -
                                     static_cast<int16_t>(text.size()) - 2),
                text, attr);
      break;
  }
}

}  // namespace startup
