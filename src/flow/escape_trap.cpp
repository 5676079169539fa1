/*
 * Defines the key traps of kEscapeTrap with the platform, then uses the numbers it returned to
 * point them all at one target.
 */
#include "flow/escape_trap.h"

namespace startup {

void InstallEscapeTrap(platform::TrapTarget target) {
  std::array<int16_t, kEscapeTrap.size()> numbers{};
  for (std::size_t i = 0; i < kEscapeTrap.size(); ++i)
    numbers[i] =
        platform::DefineKeyTrap(kEscapeTrap[i].flags, kEscapeTrap[i].scanCode);
  for (const int16_t number : numbers)
    platform::SetKeyTrapTarget(number, target);
}

}  // namespace startup
