// A stretch of one screen row kept aside, so that what is written over it
// can be taken back: the help line's row, a frame's marks and labels.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"
#include "video/direct_video.h"

namespace kit {

class SavedStrip {
 public:
  // Saves `cols` cells (at most a row) from (row, col) on, screen
  // coordinates.
  SavedStrip(int16_t row, int16_t col, int16_t cols)
      : rect_{row, col, 1, cols} {
    startup::SaveRegion(rect_, cells_.data());
  }
  void Restore() const { startup::RestoreRegion(rect_, cells_.data()); }

 private:
  startup::ScreenRect rect_;
  std::array<std::uint16_t, platform::kScreenColumns> cells_{};
};

}  // namespace kit
