// What a decoded unit of terminal input means as a PC key press.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/terminal/control_sequence.h"
#include "platform/terminal/input_event.h"

namespace terminal {

// The key that types Unicode `codePoint` with `flags` held: Ctrl+letter
// gives its control character, Alt+key what the BIOS gives for it
// (pc::keys::WithAlt). Ctrl+C is the break key, Ctrl+Z suspends. Empty for code
// points that code page 437 lacks or shows only as the glyph of a control
// position (a typed "←" is no Esc).
std::optional<InputEvent> EventForCodePoint(char32_t codePoint,
                                            std::uint8_t flags);

// A control sequence: a key, a reply to a query, or nothing known.
std::optional<InputEvent> EventForControlSequence(const ControlSequence& csi);

// ESC O <final>: F1-F4 and the cursor keys in application mode.
std::optional<InputEvent> EventForSs3(char final);

}  // namespace terminal
