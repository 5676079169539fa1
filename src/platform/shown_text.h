// Text from outside the program (file names, paths, a file's own bytes) as
// a report shows it: control characters cannot reach the terminal, so a
// report never sends a terminal sequence. Each C0 control (00h-1Fh), DEL
// (7Fh) and C1 control (80h-9Fh, raw or as UTF-8, C2h 80h-9Fh) is shown as
// \xHH, one per byte, and so is any byte that is not part of well-formed
// UTF-8; everything else, UTF-8 letters too, is shown as it is.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The length of the well-formed UTF-8 sequence of two to four bytes that
// starts with these bytes (0 where the text ends), or 0 when they start
// none (RFC 3629: no overlong forms, no surrogates, nothing past U+10FFFF).
constexpr std::size_t WellFormedLength(unsigned char b0, unsigned char b1,
                                       unsigned char b2, unsigned char b3) {
  const auto in = [](unsigned char b, unsigned low, unsigned high) {
    return b >= low && b <= high;
  };
  const auto tail = [&in](unsigned char b) { return in(b, 0x80, 0xBF); };
  if (in(b0, 0xC2, 0xDF)) return tail(b1) ? 2 : 0;
  const unsigned low1 = b0 == 0xE0 ? 0xA0 : b0 == 0xF0 ? 0x90 : 0x80;
  const unsigned high1 = b0 == 0xED ? 0x9F : b0 == 0xF4 ? 0x8F : 0xBF;
  if (in(b0, 0xE0, 0xEF)) return in(b1, low1, high1) && tail(b2) ? 3 : 0;
  if (in(b0, 0xF0, 0xF4))
    return in(b1, low1, high1) && tail(b2) && tail(b3) ? 4 : 0;
  return 0;
}

// Calls `put(char)` for each character of `text` as a report shows it.
template <typename Put>
void ForEachShown(std::string_view text, Put put) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  const auto escaped = [&put](unsigned char byte) {
    put('\\');
    put('x');
    put(kHexDigits[byte >> 4]);
    put(kHexDigits[byte & 0xF]);
  };
  const auto at = [&text](std::size_t i) -> unsigned char {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
  };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char byte = at(i);
    if (byte >= 0x20 && byte < 0x7F) {
      put(text[i++]);
      continue;
    }
    const std::size_t length =
        WellFormedLength(at(i), at(i + 1), at(i + 2), at(i + 3));
    // U+0080-U+009F are the C1 controls.
    const bool control = byte == 0xC2 && at(i + 1) < 0xA0;
    if (length == 0 || control) {
      const std::size_t count = length == 0 ? 1 : length;
      for (std::size_t k = 0; k < count; ++k) escaped(at(i + k));
      i += count;
      continue;
    }
    for (std::size_t k = 0; k < length; ++k) put(text[i++]);
  }
}

}  // namespace platform
