// PC key presses by name and by character: the scan codes and character
// codes that the BIOS keyboard interrupt produces (US layout).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/extended_keys.h"
#include "platform/pc/key_press.h"

namespace pc::keys {

// The press that types `character` (code page 437) on a US keyboard, with
// Shift in `flags` where the character needs it; characters with no key of
// their own (such as ä) come with scan code 0, as Alt+keypad entry gives.
KeyPress ForCharacter(std::uint8_t character, std::uint8_t flags = 0);

KeyPress Esc(std::uint8_t flags = 0);
KeyPress Enter(std::uint8_t flags = 0);
KeyPress Space(std::uint8_t flags = 0);
KeyPress Backspace(std::uint8_t flags = 0);
KeyPress Tab(std::uint8_t flags = 0);

// Extended keys: character code 0 and the scan code.
using Extended = platform::ExtendedKey;
KeyPress ForExtended(Extended key, std::uint8_t flags = 0);

// Keys with a scan code of their own that the ones above do not name: the
// keypad's (its digits share theirs with the extended keys, 7 with Home)
// and the extra key beside the left Shift of 102-key keyboards.
enum class OtherKey : std::uint8_t {
  kKeypadMultiply = 0x37,
  kKeypadMinus = 0x4A,
  kKeypad5 = 0x4C,
  kKeypadPlus = 0x4E,
  kBesideLeftShift = 0x56,
};

}  // namespace pc::keys
