/*
 * Finds video memory for the current mode, turns 1-based positions into byte offsets, and times
 * accesses by polling the status port.
 */
#include "video/video_access.h"

namespace startup {

VideoAccess QueryVideoAccess() {
  const platform::VideoMode mode = platform::QueryVideoMode();
  return {platform::VideoSegmentFor(mode.mode),
          platform::StatusPortFor(mode.mode), mode.columns};
}

std::uint16_t CellOffset(const VideoAccess& video, int16_t row, int16_t col) {
  const auto cell =
      static_cast<std::uint16_t>((row - 1) * video.columns + (col - 1));
  // At 80 columns, row 2, column 1 is cell 80, so offset 160.
  return static_cast<std::uint16_t>(cell * 2);
}

void WaitForRetrace(const VideoAccess& video) {
  // Without this loop, a call late in a retrace would return with little of it left.
  while ((platform::ReadPort(video.statusPort) & platform::kStatusRetraceBit) !=
         0) {
  }
  while ((platform::ReadPort(video.statusPort) & platform::kStatusRetraceBit) ==
         0) {
  }
}

}  // namespace startup
