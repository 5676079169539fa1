// Code page 437 as Unicode, the glyphs a PC's character generator shows.
#pragma once

#include <cstdint>
#include <string>

namespace pc::cp437 {

char32_t ToUnicode(std::uint8_t character);

// The code page 437 character for `codePoint`, or 0 when it has none.
std::uint8_t FromUnicode(char32_t codePoint);

// The code page 437 character that typing `codePoint` gives, or 0: the
// glyphs of the control positions 01h-1Fh and 7Fh (such as U+2190 for 1Bh,
// Esc) give none, so that typed text never acts as a control key.
std::uint8_t FromTypedText(char32_t codePoint);

// Whether `character`'s glyph is empty: 00h, the space and FFh (the
// no-break space) show their background only.
constexpr bool IsBlank(std::uint8_t character) {
  return character == 0x00 || character == ' ' || character == 0xFF;
}

// Appends the UTF-8 form of `character` to `out`.
void AppendUtf8(std::string& out, std::uint8_t character);

}  // namespace pc::cp437
