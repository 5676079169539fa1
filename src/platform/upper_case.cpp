#include "platform/platform.h"

namespace platform {

std::uint8_t UpperCase(std::uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 'a' + 'A');
  // Code page 437 letters with an upper-case form.
  switch (c) {
    case 132: return 142;  // ä Ä
    case 148: return 153;  // ö Ö
    case 129: return 154;  // ü Ü
    case 130: return 144;  // é É
    case 164: return 165;  // ñ Ñ
    case 134: return 143;  // å Å
    case 135: return 128;  // ç Ç
    default: return c;
  }
}

}  // namespace platform
