// On the Linux console the kernel knows the lock and shift state that
// terminal input leaves out: read it at each key press.
#pragma once

#include <cstdint>
#include <optional>

namespace terminal {

// The keyboard flags (Shift, Ctrl, Alt, Caps Lock, Num Lock, Scroll Lock)
// of the Linux console behind `descriptor`; empty on any other terminal.
std::optional<std::uint8_t> ConsoleKeyboardFlags(int descriptor);

}  // namespace terminal
