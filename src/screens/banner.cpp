/*
 * Draws one screen row of a banner, moving the cursor once and filling gaps with spaces.
 */
#include "screens/banner.h"

#include "platform/platform.h"

namespace startup {

void DrawBannerRow(int16_t row, std::span<const Letter> letters,
                   const RunColors& colors) {
  int16_t next = 0;  // the column after the last run written; 0 before any
  for (const Letter& letter : letters) {
    for (const LetterRun& run : letter) {
      if (run.row != row) continue;
      if (next == 0) {
        platform::MoveCursor(row, run.first);
        platform::CheckPoint();
      } else if (run.first > next) {
        // Runs must be in ascending column order: after 5-17, next is 18, so a run at 19 gets one
        // space.
        PrintSpaces(static_cast<int16_t>(run.first - next));
      }
      DrawRun(static_cast<int16_t>(run.last - run.first + 1), colors);
      next = static_cast<int16_t>(run.last + 1);
    }
  }
}

}  // namespace startup
