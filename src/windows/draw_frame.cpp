/*
 * Draws a frame in nine writes: corners as one-character texts, edges as fills one cell thick, and
 * the interior as a blank fill. All pieces share one attribute, and the border characters come
 * from a table chosen by style. The check points fall between the pieces, where interrupts are not
 * masked by the drawing.
 */
#include <array>

#include "platform/platform.h"
#include "video/direct_video.h"
#include "windows/windows.h"

namespace startup {

namespace {

struct FrameCharacters {
  std::uint8_t topLeft, top, topRight, left, right, bottomLeft, bottom,
      bottomRight;
};

// FrameStyle 1 to 5, in order.
constexpr std::array<FrameCharacters, 5> kFrameStyles{{
    {218, 196, 191, 179, 179, 192, 196, 217},
    {201, 205, 187, 186, 186, 200, 205, 188},
    {214, 196, 183, 186, 186, 211, 196, 189},
    {213, 205, 184, 179, 179, 212, 205, 190},
    {17, 205, 187, 186, 186, 200, 205, 188},
}};

void WriteCorner(int16_t row, int16_t col, std::uint8_t character,
                 int16_t attr) {
  // The view points at this local, which outlives the call to WriteText.
  const auto text = static_cast<char>(character);
  WriteText(row, col, std::string_view(&text, 1), attr);
}

}  // namespace

void DrawFrame(const ScreenRect& rect, int16_t attr, FrameStyle frameStyle) {
  const auto [top, left, rows, cols] = rect;
  // A growing window can pass through such sizes: one of 10 rows starts from 0 and takes 2, 4, 6,
  // 8 and 10, so its first step draws nothing.
  if (rows <= 2 || cols <= 2) return;
  const int style = static_cast<int>(frameStyle);
  if (style < 1 || style > static_cast<int>(kFrameStyles.size())) {
    FillRegion(rect, kBlankCharacter, attr);
    return;
  }
  // Styles count from 1: style 3 reads entry 2.
  const FrameCharacters& frame = kFrameStyles[style - 1];
  const auto bottom = static_cast<int16_t>(top + rows - 1);
  const auto right = static_cast<int16_t>(left + cols - 1);
  const auto innerRows = static_cast<int16_t>(rows - 2);
  const auto innerCols = static_cast<int16_t>(cols - 2);
  const auto innerTop = static_cast<int16_t>(top + 1);
  const auto innerLeft = static_cast<int16_t>(left + 1);

  WriteCorner(top, left, frame.topLeft, attr);
  platform::CheckPoint();
  FillRegion({top, innerLeft, 1, innerCols}, frame.top, attr);
  platform::CheckPoint();
  WriteCorner(top, right, frame.topRight, attr);
  platform::CheckPoint();
  FillRegion({innerTop, left, innerRows, 1}, frame.left, attr);
  platform::CheckPoint();
  FillRegion({innerTop, right, innerRows, 1}, frame.right, attr);
  platform::CheckPoint();
  WriteCorner(bottom, left, frame.bottomLeft, attr);
  platform::CheckPoint();
  FillRegion({bottom, innerLeft, 1, innerCols}, frame.bottom, attr);
  platform::CheckPoint();
  WriteCorner(bottom, right, frame.bottomRight, attr);
  platform::CheckPoint();
  // In a growing window this also wipes what the smaller frame of the step before left inside the
  // new border.
  FillRegion({innerTop, innerLeft, innerRows, innerCols}, kBlankCharacter,
             attr);
}

}  // namespace startup
