// Texts written straight into video memory, one stretch with interrupts
// masked, one retrace per character.
#include "video/direct_video.h"
#include "video/video_access.h"

namespace startup {

void WriteText(int16_t row, int16_t col, std::string_view text, int16_t attr) {
  if (text.empty()) return;
  const VideoAccess video = QueryVideoAccess();
  std::uint16_t offset = CellOffset(video, row, col);
  platform::DisableInterrupts();
  for (const char character : text) {
    WaitForRetrace(video);
    platform::WriteVideoWord(
        video.segment, offset,
        platform::CellWord(static_cast<std::uint8_t>(character), attr));
    offset = static_cast<std::uint16_t>(offset + 2);
  }
  platform::EnableInterrupts();
}

void WriteTextCentered(int16_t row, int16_t leftCol, int16_t rightCol,
                       std::string_view text, int16_t attr) {
  if (text.empty()) return;
  // The column sum is formed in 8 bits and wraps: columns 200 and 100
  // centre a text on column 22.
  const auto sum = static_cast<std::uint8_t>(leftCol + rightCol);
  const auto half = static_cast<int16_t>(text.size() / 2);
  WriteText(row, static_cast<int16_t>(sum / 2 - half), text, attr);
}

}  // namespace startup
