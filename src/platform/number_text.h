/// @file
/// Decimal numbers of 16 bits written and read, without the heap.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

class NumberText {
 public:
  explicit NumberText(int16_t value);
  std::string_view View() const {
    return {digits_.data() + start_, kSize - start_};
  }

 private:
  static constexpr std::size_t kSize = 6;  ///< "-32768"
  std::array<char, kSize> digits_{};
  std::size_t start_ = kSize;
};

/// Reads a decimal number (digits after an optional minus) in [low, high]
/// from the start of `text` and moves `text` past it; empty, with `text`
/// unmoved, when there is none or it is out of range.
std::optional<int16_t> TakeNumber(std::string_view& text, int low, int high);

}  // namespace platform
