#include "flow/escape_trap.h"

void InstallEscapeTrap(platform::TrapTarget target) {
  std::array<int16_t, EscapeTrap.size()> numbers{};
  for (std::size_t i = 0; i < EscapeTrap.size(); ++i)
    numbers[i] =
        platform::DefineKeyTrap(EscapeTrap[i].flags, EscapeTrap[i].scanCode);
  for (const int16_t number : numbers)
    platform::SetKeyTrapTarget(number, target);
}
