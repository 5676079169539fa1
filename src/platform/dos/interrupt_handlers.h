// The interrupt vectors the program hooks while it runs: the keyboard
// (INT 9), Ctrl+Break (INT 1Bh), the timer tick (INT 1Ch), Ctrl+C (INT 23h)
// and the critical-error handler (INT 24h). Every way out of the program
// puts the previous vectors back first.
#pragma once

#include <cstdint>

#include "platform/dos/open_failure.h"

namespace dos {

void InstallHandlers();
// Puts back every vector that is hooked; does nothing when none is.
void RemoveHandlers();

// The DOS critical error seen since the last call, if any: the error code
// INT 24h received (2 = drive not ready), or kNoCriticalError.
int16_t TakeCriticalError();

}  // namespace dos

// Entry points in interrupt_entries.s and the state they share.
extern "C" {
void KeyboardInterruptEntry();
void BreakInterruptEntry();
void TimerInterruptEntry();
void ControlCInterruptEntry();
void CriticalErrorEntry();
extern std::uint32_t previousKeyboardVector;
extern std::uint32_t previousBreakVector;
extern std::uint32_t previousTimerVector;
extern std::uint32_t previousControlCVector;
extern volatile std::uint16_t criticalErrorCode;
extern volatile std::uint8_t criticalErrorSeen;

// The C++ halves, called on the handler's own stack.
bool OnKeyboardInterrupt();
bool OnBreakInterrupt();
bool OnTimerInterrupt();
[[noreturn]] void OnControlCInterrupt();
void OnAbortingCriticalError();
}
