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

// `press` with Alt held: the Alt flag, and the scan code and character the
// BIOS gives for that key with Alt (int 16h, function 10h): the scan code
// alone for most keys, the top row's digits, - and = as 78h-83h, F1-F12 as
// 68h-71h, 8Bh and 8Ch, the grey cursor and editing keys as 97h-A3h, Tab
// as A5h; the space bar keeps its character (3920h).
KeyPress WithAlt(KeyPress press);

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
