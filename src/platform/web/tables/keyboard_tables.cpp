/*
 * Writes JavaScript source text: five exported constant objects that give the page the keyboard's
 * numbers. The numbers come from pc::keys and platform::keyflags, so the page's tables follow the
 * C++ definitions. Four of the objects are lists of Named entries that Table formats through
 * AddEntry; altKeys is written by its own loop, because its values are pairs. KeyboardModule joins
 * the pieces into one text.
 */
#include "platform/web/tables/keyboard_tables.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "platform/pc/keys.h"
#include "platform/platform.h"

namespace web_tables {
namespace {

using pc::keys::Extended;
using pc::keys::OtherKey;

struct Named {
  std::string_view code;  // KeyboardEvent.code, or a flag's name
  std::uint8_t scan;      // or the flag's bit
};

// The enumerators' values are the scan codes themselves; one overload for each enumeration lets a
// table mix keys of both.
constexpr std::uint8_t Scan(Extended key) {
  return static_cast<std::uint8_t>(key);
}
constexpr std::uint8_t Scan(OtherKey key) {
  return static_cast<std::uint8_t>(key);
}

// The browser's names of the US keys that type a character, by that
// character (letters and digits are named from the character itself).
constexpr std::pair<char, std::string_view> kPunctuationCodes[] = {
    {'-', "Minus"},        {'=', "Equal"},      {'[', "BracketLeft"},
    {']', "BracketRight"}, {';', "Semicolon"},  {'\'', "Quote"},
    {'`', "Backquote"},    {'\\', "Backslash"}, {',', "Comma"},
    {'.', "Period"},       {'/', "Slash"},
};

// Keeps only the scan code of the key press that types the character.
std::uint8_t ScanOf(char character) {
  return pc::keys::ForCharacter(static_cast<std::uint8_t>(character)).scanCode;
}

// The name is written without quotes, so it must be a valid JavaScript property name. KeyA with 30
// adds a line break, two spaces and "KeyA: 30,"; the comma after the last entry is legal in an
// object literal.
void AddEntry(std::string& out, std::string_view code, std::uint8_t scan) {
  out += "\n  ";
  out += code;
  out += ": " + std::to_string(scan) + ",";
}

// `export const NAME = {...};` of `entries`, after `first` (entries
// already written).
std::string Table(std::string_view name, std::span<const Named> entries,
                  std::string first = "") {
  // The text in `first` follows the opening brace directly, so it must have AddEntry's form: a
  // line break before each entry and a comma after it.
  std::string out = "export const " + std::string(name) + " = {" + first;
  for (const Named& entry : entries) AddEntry(out, entry.code, entry.scan);
  return out + "\n};\n";
}

std::string CharacterScans() {
  std::string out;
  // The lower-case letter finds the key and the upper-case one names it: for 'q', 113 - 97 + 65 is
  // 81, 'Q', which gives KeyQ.
  for (char c = 'a'; c <= 'z'; ++c)
    AddEntry(out, "Key" + std::string(1, static_cast<char>(c - 'a' + 'A')),
             ScanOf(c));
  for (char c = '0'; c <= '9'; ++c)
    AddEntry(out, "Digit" + std::string(1, c), ScanOf(c));
  for (const auto& [character, code] : kPunctuationCodes)
    AddEntry(out, code, ScanOf(character));
  // Keys without a printable character to look them up by, and second keys that share a scan code:
  // NumpadEnter has Enter's and NumpadDivide that of '/'.
  const Named named[] = {
      {"Escape", pc::keys::Esc().scanCode},
      {"Enter", pc::keys::Enter().scanCode},
      {"NumpadEnter", pc::keys::Enter().scanCode},
      {"Space", pc::keys::Space().scanCode},
      {"Backspace", pc::keys::Backspace().scanCode},
      {"Tab", pc::keys::Tab().scanCode},
      {"NumpadDivide", ScanOf('/')},
      {"NumpadMultiply", Scan(OtherKey::kKeypadMultiply)},
      {"NumpadSubtract", Scan(OtherKey::kKeypadMinus)},
      {"NumpadAdd", Scan(OtherKey::kKeypadPlus)},
      {"IntlBackslash", Scan(OtherKey::kBesideLeftShift)},
  };
  // The letters, digits and punctuation are already formatted in `out`, so they go in ahead of the
  // named keys.
  return Table("characterScans", named, out);
}

std::string ExtendedScans() {
  const Named named[] = {
      {"F1", Scan(Extended::kF1)},
      {"F2", Scan(Extended::kF2)},
      {"F3", Scan(Extended::kF3)},
      {"F4", Scan(Extended::kF4)},
      {"F5", Scan(Extended::kF5)},
      {"F6", Scan(Extended::kF6)},
      {"F7", Scan(Extended::kF7)},
      {"F8", Scan(Extended::kF8)},
      {"F9", Scan(Extended::kF9)},
      {"F10", Scan(Extended::kF10)},
      {"F11", Scan(Extended::kF11)},
      {"F12", Scan(Extended::kF12)},
      {"Home", Scan(Extended::kHome)},
      {"ArrowUp", Scan(Extended::kUp)},
      {"PageUp", Scan(Extended::kPageUp)},
      {"ArrowLeft", Scan(Extended::kLeft)},
      {"ArrowRight", Scan(Extended::kRight)},
      {"End", Scan(Extended::kEnd)},
      {"ArrowDown", Scan(Extended::kDown)},
      {"PageDown", Scan(Extended::kPageDown)},
      {"Insert", Scan(Extended::kInsert)},
      {"Delete", Scan(Extended::kDelete)},
  };
  return Table("extendedScans", named);
}

// The keypad's keys that type a digit while Num Lock is on and are the
// extended key of the same scan code otherwise.
std::string KeypadScans() {
  // These repeat scan codes of extendedScans (Numpad7 has Home's), and a table of their own lets
  // the two sets be told apart by name. The 5 has no Extended value here and comes from OtherKey.
  const Named named[] = {
      {"Numpad7", Scan(Extended::kHome)},
      {"Numpad8", Scan(Extended::kUp)},
      {"Numpad9", Scan(Extended::kPageUp)},
      {"Numpad4", Scan(Extended::kLeft)},
      {"Numpad5", Scan(OtherKey::kKeypad5)},
      {"Numpad6", Scan(Extended::kRight)},
      {"Numpad1", Scan(Extended::kEnd)},
      {"Numpad2", Scan(Extended::kDown)},
      {"Numpad3", Scan(Extended::kPageDown)},
      {"Numpad0", Scan(Extended::kInsert)},
      {"NumpadDecimal", Scan(Extended::kDelete)},
  };
  return Table("keypadScans", named);
}

// What Alt with a key gives where that is more than its scan code alone:
// the key's scan code, then [scan code, character] with Alt.
std::string AltKeys() {
  std::string out = "export const altKeys = {";
  // Tries each nonzero scan code a byte can hold. The counter is an int because a byte would wrap
  // from 255 to 0 and the loop would not end.
  for (int scan = 1; scan <= 0xFF; ++scan) {
    const pc::KeyPress alt =
        pc::keys::WithAlt({static_cast<std::uint8_t>(scan), 0, 0});
    // A key left out of the table therefore keeps its scan code and gives character 0 with Alt. If
    // Alt turned scan code 2 into 120 with character 0, the entry would be "2: [120, 0],".
    if (alt.scanCode == scan && alt.character == 0) continue;
    out += "\n  " + std::to_string(scan) + ": [" +
           std::to_string(alt.scanCode) + ", " + std::to_string(alt.character) +
           "],";
  }
  return out + "\n};\n";
}

std::string KeyFlags() {
  namespace flags = platform::keyflags;
  // Here the `scan` field holds a flag's bit, which Table writes in decimal: a bit of 0x40 would
  // appear as 64.
  const Named named[] = {
      {"rightShift", flags::kRightShift},
      {"leftShift", flags::kLeftShift},
      {"ctrl", flags::kCtrl},
      {"alt", flags::kAlt},
      {"scrollLock", flags::kScrollLock},
      {"numLock", flags::kNumLock},
      {"capsLock", flags::kCapsLock},
      {"insert", flags::kInsert},
  };
  return Table("keyFlags", named);
}

}  // namespace

// Each table ends with its own line end, so the pieces can be joined without separators.
std::string KeyboardModule() {
  return "\n// Scan codes by KeyboardEvent.code (US layout), and the keyboard\n"
         "// flags' bits.\n" +
         CharacterScans() + ExtendedScans() + KeypadScans() + AltKeys() +
         KeyFlags();
}

}  // namespace web_tables
