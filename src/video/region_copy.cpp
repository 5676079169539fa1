// Saving a rectangle of cells into a run of words and putting it back.
#include "video/direct_video.h"
#include "video/video_access.h"

void SaveRegion(int16_t row, int16_t col, int16_t rows, int16_t cols,
                std::uint16_t* buffer) {
  ForEachCellInRetrace(row, col, rows, cols,
                       [&buffer](std::uint16_t segment, std::uint16_t offset) {
                         *buffer++ = platform::ReadVideoWord(segment, offset);
                       });
}

void RestoreRegion(int16_t row, int16_t col, int16_t rows, int16_t cols,
                   const std::uint16_t* buffer) {
  ForEachCellInRetrace(row, col, rows, cols,
                       [&buffer](std::uint16_t segment, std::uint16_t offset) {
                         platform::WriteVideoWord(segment, offset, *buffer++);
                       });
}
