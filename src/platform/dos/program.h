// The program's life on DOS: start-up of the platform, and the one way
// out, which puts the machine back as the program found it.
#pragma once

#include <cstdint>

namespace dos {

inline constexpr std::uint8_t kBreakStatus = 255;

// Puts back the interrupt vectors, switches the speaker off and shows the
// cursor: before the program ends, or before a chained module runs.
void RestoreMachine();

// Restores the machine and ends the program with `status` through DOS.
[[noreturn]] void EndProgram(std::uint8_t status);

// The end by a break key: the machine restored, the screen cleared for the
// DOS prompt, and kBreakStatus.
[[noreturn]] void EndByBreak();

// EndByBreak once a break key has been pressed (the keyboard and break
// interrupts record it); returns otherwise.
void EndOnBreakKey();

}  // namespace dos
