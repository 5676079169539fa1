// Key traps: definitions of (keyboard flags, scan code) that the keyboard
// interrupt consumes and marks pending, acted on at the next check point.
// Shared by every platform; OnKeyPress runs in the keyboard interrupt.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace platform {

class KeyTrap {
 public:
  static constexpr int kMaxDefinitions = 8;

  // The flags as a trap compares them: Scroll Lock and Insert cleared,
  // both Shift bits set when either is.
  static std::uint8_t NormalizeFlags(std::uint8_t flags);

  // Defines and arms a definition; returns its number, or 0 when all
  // kMaxDefinitions are in use.
  int16_t Define(std::uint8_t flags, std::uint8_t scanCode);
  void SetTarget(int16_t definition, TrapTarget target);

  // From the keyboard interrupt: true when the press matches a definition
  // and is consumed (it must not reach the keyboard buffer). An armed match
  // becomes pending; a suspended one is consumed silently.
  bool OnKeyPress(std::uint8_t flags, std::uint8_t scanCode) {
    // Most keys name a scan code no definition has: passed on at once, as a
    // paste brings thousands of them to the interrupt.
    return (scanCodes_[scanCode / 8] >> (scanCode % 8) & 1) != 0 &&
           Match(flags, scanCode);
  }

  // At a check point: if a definition with a target is pending, suspends
  // it, runs its target and re-arms it should the target return.
  void RunPending();

  bool IsPending(int16_t definition) const;
  bool AnyPending() const;
  bool IsSuspended(int16_t definition) const;

 private:
  struct Definition {
    std::uint8_t flags = 0;
    std::uint8_t scanCode = 0;
    TrapTarget target = nullptr;
    volatile bool pending = false;
    volatile bool suspended = false;
  };

  bool Match(std::uint8_t flags, std::uint8_t scanCode);

  std::array<Definition, kMaxDefinitions> definitions_{};
  // One bit per scan code that some definition names.
  std::array<std::uint8_t, 256 / 8> scanCodes_{};
  int16_t count_ = 0;
};

}  // namespace platform
