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

}  // namespace platform
