/*
 * Paints the title from the outside in: cleared backdrop, frame, then the two banner lines. The
 * frame's bars are written wherever the cursor stands, so the order of the steps matters there,
 * while banner rows place the cursor themselves.
 */
#include "screens/title_screen.h"

#include "palette/palette.h"
#include "platform/platform.h"
#include "screens/banner.h"
#include "screens/title_letters.h"

namespace startup {

namespace {

constexpr int16_t kFirstSideRow = 3;
constexpr int16_t kLastSideRow = 23;
// With 80 columns this is 77, so the four-cell piece ends exactly in column 80.
constexpr int16_t kRightSideColumn =
    platform::kScreenColumns - kBlockPieceWidth + 1;

void DrawBar() { DrawRun(platform::kScreenColumns, FrameColors()); }

// Leaves the cursor at column 1 of the row after the last one.
void DrawSides() {
  for (int16_t row = kFirstSideRow; row <= kLastSideRow; ++row) {
    platform::MoveCursor(row, 1);
    platform::CheckPoint();
    DrawBlockPiece();
    platform::MoveCursor(row, kRightSideColumn);
    platform::CheckPoint();
    DrawBlockPiece();
  }
}

void DrawFirstBannerLine() {
  for (int16_t row = kFirstBannerTop; row <= kFirstBannerBottom; ++row)
    DrawBannerRow(row, kFirstBannerLetters, FrameColors());
}

void DrawSecondBannerLine() {
  const RunColors colors = BannerColors();
  for (int16_t row = kSecondBannerTop; row <= kSecondBannerBottom; ++row) {
    platform::SetColor(colors.lead);
    DrawBannerRow(row, kSecondBannerLetters, colors);
    platform::LineEnd();
    platform::CheckPoint();
  }
}

}  // namespace

void DrawTitleScreen() {
  // Sets the background for the whole screen; later colour changes here touch the foreground only.
  platform::SetColor(palette.LightColor, palette.BackdropColor);
  platform::ClearScreen();
  platform::CheckPoint();
  // Leaves row 1 empty, putting the top bar on row 2, just above the sides.
  platform::LineEnd();
  platform::CheckPoint();
  DrawBar();
  DrawSides();
  DrawBar();  // row 24: filling column 80 defers the scroll
  DrawFirstBannerLine();
  DrawSecondBannerLine();
}

}  // namespace startup
