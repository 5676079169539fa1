// The Esc trap: Esc alone, with Caps Lock, or with Num Lock starts the
// hand-over at the next check point.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

struct KeyDefinition {
  std::uint8_t flags;  // keyboard-flags byte, as the key trap compares it
  std::uint8_t scanCode;
};

inline constexpr std::uint8_t kEscScanCode = 1;

inline constexpr std::array<KeyDefinition, 3> EscapeTrap{{
    {0x00, kEscScanCode},
    {platform::keyflags::kCapsLock, kEscScanCode},
    {platform::keyflags::kNumLock, kEscScanCode},
}};

// Defines and arms the three definitions in order, then gives each, in the
// same order, `target`.
void InstallEscapeTrap(platform::TrapTarget target);
