/// @file
/// Keys by name and a key read that returns them: an ordinary key as its
/// character, an extended key (arrows, Home, End, PgUp, PgDn, Ins, Del,
/// F1-F10) as its scan code.
#pragma once

#include <cstdint>

#include "platform/extended_keys.h"
#include "platform/platform.h"

namespace kit {

using platform::ExtendedKey;

struct Key {
  std::uint8_t character = 0;  ///< 0 for an extended key
  std::uint8_t scanCode = 0;   ///< an extended key's; 0 for an ordinary key

  constexpr bool IsExtended() const { return character == 0; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

constexpr Key KeyOf(char character) {
  return {static_cast<std::uint8_t>(character), 0};
}
constexpr Key KeyOf(ExtendedKey key) {
  return {0, static_cast<std::uint8_t>(key)};
}

namespace key {
inline constexpr Key kEnter = KeyOf('\r');
inline constexpr Key kEscape = KeyOf('\x1B');
inline constexpr Key kBackspace = KeyOf('\b');
inline constexpr Key kTab = KeyOf('\t');
inline constexpr Key kSpace = KeyOf(' ');
inline constexpr Key kUp = KeyOf(ExtendedKey::kUp);
inline constexpr Key kDown = KeyOf(ExtendedKey::kDown);
inline constexpr Key kLeft = KeyOf(ExtendedKey::kLeft);
inline constexpr Key kRight = KeyOf(ExtendedKey::kRight);
inline constexpr Key kHome = KeyOf(ExtendedKey::kHome);
inline constexpr Key kEnd = KeyOf(ExtendedKey::kEnd);
inline constexpr Key kPageUp = KeyOf(ExtendedKey::kPageUp);
inline constexpr Key kPageDown = KeyOf(ExtendedKey::kPageDown);
inline constexpr Key kInsert = KeyOf(ExtendedKey::kInsert);
inline constexpr Key kDelete = KeyOf(ExtendedKey::kDelete);
inline constexpr Key kF1 = KeyOf(ExtendedKey::kF1);
inline constexpr Key kF2 = KeyOf(ExtendedKey::kF2);
inline constexpr Key kF3 = KeyOf(ExtendedKey::kF3);
inline constexpr Key kF4 = KeyOf(ExtendedKey::kF4);
inline constexpr Key kF5 = KeyOf(ExtendedKey::kF5);
inline constexpr Key kF6 = KeyOf(ExtendedKey::kF6);
inline constexpr Key kF7 = KeyOf(ExtendedKey::kF7);
inline constexpr Key kF8 = KeyOf(ExtendedKey::kF8);
inline constexpr Key kF9 = KeyOf(ExtendedKey::kF9);
inline constexpr Key kF10 = KeyOf(ExtendedKey::kF10);
}  // namespace key

/// The key of a key code (platform::ReadKey's).
Key KeyFrom(const platform::KeyCode& code);

/// Waits for a key, with a check point in every poll, and returns it; keys
/// typed before the call count.
Key ReadNamedKey();

/// Whether two keys are the same, a letter's case aside.
bool SameKeyIgnoringCase(Key a, Key b);

}  // namespace kit
