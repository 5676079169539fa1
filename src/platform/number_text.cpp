#include "platform/number_text.h"

namespace platform {

NumberText::NumberText(int16_t value) {
  int rest = value < 0 ? -static_cast<int>(value) : value;
  do {
    digits_[--start_] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) digits_[--start_] = '-';
}

std::optional<int16_t> TakeNumber(std::string_view& text, int low, int high) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::size_t firstDigit = negative ? 1 : 0;
  std::size_t used = firstDigit;
  // Past 99999 the value is out of any 16-bit range already: it stops
  // growing, so that no number of digits can overflow it.
  long value = 0;
  for (; used < text.size() && text[used] >= '0' && text[used] <= '9'; ++used)
    if (value <= 99999) value = value * 10 + (text[used] - '0');
  if (used == firstDigit) return std::nullopt;
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  text.remove_prefix(used);
  return static_cast<int16_t>(value);
}

}  // namespace platform
