/*
 * Builds key presses from characters by searching rows of neighbouring keys: the position in a row
 * plus the row's first scan code gives the key, and a match in the shifted string adds Shift.
 * Characters with a case of their own come first, then the rows, then the control codes.
 */
#include "platform/pc/keys.h"

#include <string_view>

#include "platform/platform.h"

namespace pc::keys {
namespace {

// Both strings must list the same keys in the same order, since one index serves either: '@' at
// index 1 of the first row gives 0x02 + 1 = 0x03.
struct KeyRow {
  std::uint8_t firstScan;
  std::string_view plain;
  std::string_view shifted;
};

// Runs of neighbouring keys with consecutive scan codes, US layout.
constexpr KeyRow kRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

constexpr std::uint8_t kShift = platform::keyflags::kLeftShift;

}  // namespace

KeyPress ForCharacter(std::uint8_t character, std::uint8_t flags) {
  switch (character) {
    case ' ': return Space(flags);
    case '\r': return Enter(flags);
    case platform::kEscCharacter: return Esc(flags);
    case '\b': return Backspace(flags);
    case '\t': return Tab(flags);
    default: break;
  }
  for (const KeyRow& row : kRows) {
    const auto plain = row.plain.find(static_cast<char>(character));
    if (plain != std::string_view::npos)
      return {static_cast<std::uint8_t>(row.firstScan + plain), character,
              flags};
    const auto shifted = row.shifted.find(static_cast<char>(character));
    if (shifted != std::string_view::npos)
      return {static_cast<std::uint8_t>(row.firstScan + shifted), character,
              static_cast<std::uint8_t>(flags | kShift)};
  }
  // Codes 8, 9 and 13 never get here, as the switch has made them Backspace, Tab and Enter. Code 3
  // looks up 'c', index 3 of the row at 0x2B, and takes its scan code 0x2E.
  if (character >= 1 && character <= 26) {  // Ctrl+letter
    const KeyPress letter =
        ForCharacter(static_cast<std::uint8_t>('a' + character - 1));
    return {letter.scanCode, character,
            static_cast<std::uint8_t>(flags | platform::keyflags::kCtrl)};
  }
  return {0, character, flags};
}

KeyPress Esc(std::uint8_t flags) {
  return {platform::kEscScanCode, platform::kEscCharacter, flags};
}
KeyPress Enter(std::uint8_t flags) { return {0x1C, 13, flags}; }
KeyPress Space(std::uint8_t flags) { return {0x39, 32, flags}; }
KeyPress Backspace(std::uint8_t flags) { return {0x0E, 8, flags}; }
KeyPress Tab(std::uint8_t flags) { return {0x0F, 9, flags}; }

KeyPress ForExtended(Extended key, std::uint8_t flags) {
  return {static_cast<std::uint8_t>(key), 0, flags};
}

}  // namespace pc::keys
