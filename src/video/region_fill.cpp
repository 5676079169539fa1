#include "video/cell_word.h"
#include "video/direct_video.h"
#include "video/video_access.h"

void FillRegion(int16_t row, int16_t col, int16_t rows, int16_t cols,
                int16_t character, int16_t attr) {
  const std::uint16_t word = CellWord(character, attr);
  ForEachCellInRetrace(row, col, rows, cols,
                       [word](std::uint16_t segment, std::uint16_t offset) {
                         platform::WriteVideoWord(segment, offset, word);
                       });
}
