// A row of blanks (at most a screen row) that texts are set into, each cut
// where it would pass the row's end.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace kit {

class PaddedText {
 public:
  explicit PaddedText(int16_t width)
      : size_(static_cast<std::size_t>(
            std::clamp<int16_t>(width, 0, platform::kScreenColumns))) {
    cells_.fill(' ');
  }
  // `text` from cell `at` (0-based) on.
  PaddedText& Put(int16_t at, std::string_view text) {
    const auto from = std::min(static_cast<std::size_t>(at), size_);
    std::copy_n(text.begin(), std::min(text.size(), size_ - from),
                cells_.begin() + from);
    return *this;
  }
  std::string_view View() const { return {cells_.data(), size_}; }

 private:
  std::array<char, platform::kScreenColumns> cells_{};
  std::size_t size_;
};

}  // namespace kit
