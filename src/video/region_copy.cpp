// Saving a rectangle of cells into a run of words and putting it back.
#include "video/direct_video.h"
#include "video/video_access.h"

namespace startup {

void SaveRegion(const ScreenRect& region, std::uint16_t* buffer) {
  ForEachCellInRetrace(region,
                       [&buffer](std::uint16_t segment, std::uint16_t offset) {
                         *buffer++ = platform::ReadVideoWord(segment, offset);
                       });
}

void RestoreRegion(const ScreenRect& region, const std::uint16_t* buffer) {
  ForEachCellInRetrace(region,
                       [&buffer](std::uint16_t segment, std::uint16_t offset) {
                         platform::WriteVideoWord(segment, offset, *buffer++);
                       });
}

}  // namespace startup
