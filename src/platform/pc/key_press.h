// A key press of the emulated PC.
#pragma once

#include <cstdint>

namespace pc {

// One key going down, as the keyboard interrupt sees it.
struct KeyPress {
  std::uint8_t scanCode = 0;
  std::uint8_t character = 0;  // 0 for an extended key
  std::uint8_t flags = 0;      // keyboard-flags byte at that moment
};

}  // namespace pc
