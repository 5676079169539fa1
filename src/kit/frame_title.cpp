/*
 * Sets a title into a row of blanks two cells wider, so "Menu" goes out as " Menu ".
 */
#include "kit/frame_title.h"

#include "kit/padded_text.h"
#include "windows/windows.h"

namespace kit {

void WriteFrameTitle(std::string_view title) {
  if (title.empty()) return;
  platform::CheckPoint();
  startup::PrintOnFrame(
      startup::FramePosition::kTopCenter,
      PaddedText(static_cast<int16_t>(title.size() + 2)).Put(1, title).View());
}

}  // namespace kit
