// The modifier parameter of xterm and kitty key sequences as PC
// keyboard-flags bits: the parameter is 1 + Shift 1, Alt 2, Ctrl 4,
// Super 8, Hyper 16, Meta 32, Caps Lock 64, Num Lock 128.
#pragma once

#include <cstdint>
#include <optional>

namespace terminal {

// Empty when Super, Hyper or Meta is held: keys a PC keyboard lacks.
std::optional<std::uint8_t> FlagsForModifiers(int parameter);

}  // namespace terminal
