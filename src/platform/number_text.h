// Decimal text of a 16-bit number, without the heap.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

class NumberText {
 public:
  explicit NumberText(int16_t value);
  std::string_view View() const {
    return {digits_.data() + start_, kSize - start_};
  }

 private:
  static constexpr std::size_t kSize = 6;  // "-32768"
  std::array<char, kSize> digits_{};
  std::size_t start_ = kSize;
};

}  // namespace platform
