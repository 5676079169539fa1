// The Esc trap: Esc alone, with Caps Lock, or with Num Lock starts the
// hand-over at the next check point.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace startup {

struct KeyDefinition {
  std::uint8_t flags;  // keyboard-flags byte, as the key trap compares it
  std::uint8_t scanCode;
};

inline constexpr std::array<KeyDefinition, 3> kEscapeTrap{{
    {0x00, platform::kEscScanCode},
    {platform::keyflags::kCapsLock, platform::kEscScanCode},
    {platform::keyflags::kNumLock, platform::kEscScanCode},
}};

// Defines and arms the three definitions in order, then gives each, in the
// same order, `target`.
void InstallEscapeTrap(platform::TrapTarget target);

}  // namespace startup
