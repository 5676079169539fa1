/*
 * Paints a rectangle with one cell value, packed once before the loop so that the work per retrace
 * is a single write.
 */
#include "video/direct_video.h"
#include "video/video_access.h"

namespace startup {

void FillRegion(const ScreenRect& region, int16_t character, int16_t attr) {
  const std::uint16_t word = platform::CellWord(character, attr);
  ForEachCellInRetrace(region,
                       [word](std::uint16_t segment, std::uint16_t offset) {
                         platform::WriteVideoWord(segment, offset, word);
                       });
}

}  // namespace startup
