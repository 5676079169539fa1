/*
 * Builds key presses from characters, named keys and Alt combinations. ForCharacter tries the keys
 * with fixed codes first, then a table made at compile time from the rows of the US layout, then
 * Ctrl+letter, and last gives a press without a scan code. WithAlt remaps the scan code of a
 * finished press.
 */
#include "platform/pc/keys.h"

#include <array>
#include <string_view>

#include "platform/platform.h"

namespace pc::keys {
namespace {

// The two strings must be equally long, as one index walks both. The scan code is firstScan plus
// that index: s, at index 1 of the row from 1Eh, is 1Fh.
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

// The key of each ASCII character of the rows, looked up at once: a paste
// presses one per byte.
struct CharacterKey {
  std::uint8_t scanCode = 0;  // 0: no key of the rows
  bool shifted = false;
};
constexpr std::size_t kAscii = 128;
// Characters outside the rows keep scan code 0, which ForCharacter takes as not found.
constexpr std::array<CharacterKey, kAscii> kCharacterKeys = [] {
  std::array<CharacterKey, kAscii> keys{};
  for (const KeyRow& row : kRows)
    for (std::size_t i = 0; i < row.plain.size(); ++i) {
      const auto scan = static_cast<std::uint8_t>(row.firstScan + i);
      keys[static_cast<unsigned char>(row.plain[i])] = {scan, false};
      keys[static_cast<unsigned char>(row.shifted[i])] = {scan, true};
    }
  return keys;
}();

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
  // The bound is tested first, as characters from 80h up would index past the table.
  if (character < kAscii && kCharacterKeys[character].scanCode != 0) {
    const CharacterKey key = kCharacterKeys[character];
    return {key.scanCode, character,
            static_cast<std::uint8_t>(key.shifted ? flags | kShift : flags)};
  }
  if (character >= 1 && character <= 26) {  // Ctrl+letter
    // Character 3 looks up 'a' + 2, the c key, and gets its scan code 2Eh.
    return {kCharacterKeys['a' + character - 1].scanCode, character,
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

namespace {

constexpr std::uint8_t Scan(Extended key) {
  return static_cast<std::uint8_t>(key);
}

std::uint8_t AltScanCode(std::uint8_t scan) {
  constexpr std::uint8_t kTopRowFirst = 0x02, kTopRowLast = 0x0D;  // 1 to =
  if (scan >= kTopRowFirst && scan <= kTopRowLast) return scan + 0x76;
  if (scan >= Scan(Extended::kF1) && scan <= Scan(Extended::kF10))
    return scan + 0x2D;
  if (scan == Scan(Extended::kF11) || scan == Scan(Extended::kF12))
    return scan + 0x06;
  // These three lie among the cursor and editing keys by scan code but must keep their own, so
  // they are left out of the shift by 50h below.
  const bool keypadOwn =
      scan == static_cast<std::uint8_t>(OtherKey::kKeypadMinus) ||
      scan == static_cast<std::uint8_t>(OtherKey::kKeypad5) ||
      scan == static_cast<std::uint8_t>(OtherKey::kKeypadPlus);
  if (scan >= Scan(Extended::kHome) && scan <= Scan(Extended::kDelete) &&
      !keypadOwn)
    return scan + 0x50;
  if (scan == Tab().scanCode) return 0xA5;
  return scan;
}

}  // namespace

KeyPress WithAlt(KeyPress press) {
  const bool space = press.scanCode == Space().scanCode;
  return {AltScanCode(press.scanCode),
          space ? Space().character : std::uint8_t{0},
          static_cast<std::uint8_t>(press.flags | platform::keyflags::kAlt)};
}

}  // namespace pc::keys
