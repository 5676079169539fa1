/*
 * Swaps five interrupt vectors for the program's own handlers and puts them back from a table that
 * pairs each vector with the place its old value is kept. Critical errors arrive through two
 * shared variables, which TakeCriticalError reads before it resets the flag.
 */
#include "platform/dos/interrupt_handlers.h"

#include <array>
#include <cstdint>

#include "platform/dos/machine_access.h"

namespace dos {
namespace {

struct Hook {
  std::uint8_t vector;
  void (*entry)();
  std::uint32_t* previous;  // where the vector found there is kept
};

std::uint32_t previousCriticalErrorVector;

const std::array<Hook, 5> kHooks{{
    {0x09, KeyboardInterruptEntry, &previousKeyboardVector},
    {0x1B, BreakInterruptEntry, &previousBreakVector},
    {0x1C, TimerInterruptEntry, &previousTimerVector},
    {0x23, ControlCInterruptEntry, &previousControlCVector},
    {0x24, CriticalErrorEntry, &previousCriticalErrorVector},
}};

bool installed = false;

std::uint16_t VectorOffset(std::uint8_t vector) {
  // A vector takes four bytes from address 0, so 1Bh is at 6Ch.
  return static_cast<std::uint16_t>(vector * 4);
}

}  // namespace

void InstallHandlers() {
  const std::uint32_t segment = std::uint32_t{CodeSegment()} << 16;
  const InterruptsOff interruptsOff;
  for (const Hook& hook : kHooks) {
    *hook.previous = PeekDword(0, VectorOffset(hook.vector));
    const auto offset = reinterpret_cast<std::uintptr_t>(hook.entry);
    PokeDword(0, VectorOffset(hook.vector),
              segment | static_cast<std::uint16_t>(offset));
  }
  installed = true;
}

void RemoveHandlers() {
  // Without this check, a call before InstallHandlers would write back vectors that were never
  // saved.
  if (!installed) return;
  const InterruptsOff interruptsOff;
  for (auto hook = kHooks.rbegin(); hook != kHooks.rend(); ++hook)
    PokeDword(0, VectorOffset(hook->vector), *hook->previous);
  installed = false;
}

int16_t TakeCriticalError() {
  // The flag is tested rather than the code, because 0 is itself a valid critical-error code.
  if (criticalErrorSeen == 0) return kNoCriticalError;
  criticalErrorSeen = 0;
  return static_cast<int16_t>(criticalErrorCode & 0xFF);
}

}  // namespace dos
