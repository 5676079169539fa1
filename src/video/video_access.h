// What every direct-video routine needs first: where video memory and the
// CRT status port are for the current mode, the cell addresses, and the
// wait for the start of a horizontal retrace.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "video/screen_rect.h"

namespace startup {

struct VideoAccess {
  std::uint16_t segment;
  std::uint16_t statusPort;
  std::uint8_t columns;  // as the BIOS reports them
};

// Asks the BIOS for the current mode: mode 7 is the monochrome adapter.
VideoAccess QueryVideoAccess();

// Byte offset of the cell at (row, col), 1-based, in 16-bit address
// arithmetic as the adapter sees it.
std::uint16_t CellOffset(const VideoAccess& video, int16_t row, int16_t col);

// Lets a retrace under way run out, then waits for the next one to begin.
void WaitForRetrace(const VideoAccess& video);

// Visits the cells of a rectangle row by row, each row left to right, with
// interrupts masked for one row at a time and one retrace per cell.
// `visit` gets the cell's byte offset.
template <typename Visit>
void ForEachCellInRetrace(const ScreenRect& region, Visit visit) {
  const VideoAccess video = QueryVideoAccess();
  std::uint16_t rowOffset = CellOffset(video, region.top, region.left);
  for (int16_t r = 0; r < region.rows; ++r) {
    platform::DisableInterrupts();
    std::uint16_t offset = rowOffset;
    for (int16_t c = 0; c < region.cols; ++c) {
      WaitForRetrace(video);
      visit(video.segment, offset);
      offset = static_cast<std::uint16_t>(offset + 2);
    }
    platform::EnableInterrupts();
    rowOffset = static_cast<std::uint16_t>(rowOffset + platform::kRowBytes);
  }
}

}  // namespace startup
