/*
 * Holds a table of trapped keys and splits each reaction in two: a matching press only sets a mark
 * in its slot, and a later RunPending calls the target. A definition's number is its slot index
 * plus one, and slots are never freed, so numbers stay valid. The pending and suspended marks are
 * what the two sides share.
 */
#include "platform/key_trap.h"

namespace platform {

std::uint8_t KeyTrap::NormalizeFlags(std::uint8_t flags) {
  constexpr std::uint8_t kShifts = keyflags::kLeftShift | keyflags::kRightShift;
  flags &=
      static_cast<std::uint8_t>(~(keyflags::kScrollLock | keyflags::kInsert));
  if (flags & kShifts) flags |= kShifts;
  return flags;
}

// Match normalizes only the press, so `flags` must already be in NormalizeFlags form to match.
int16_t KeyTrap::Define(std::uint8_t flags, std::uint8_t scanCode) {
  if (count_ == kMaxDefinitions) return 0;
  Definition& d = definitions_[static_cast<unsigned>(count_)];
  d.flags = flags;
  d.scanCode = scanCode;
  // OnKeyPress skips Match unless this bit is set; scan code 59 sets bit 3 of byte 7.
  scanCodes_[scanCode / 8] |= static_cast<std::uint8_t>(1 << (scanCode % 8));
  return ++count_;
}

void KeyTrap::SetTarget(int16_t definition, TrapTarget target) {
  if (definition < 1 || definition > count_) return;
  definitions_[static_cast<unsigned>(definition - 1)].target = target;
}

bool KeyTrap::Match(std::uint8_t flags, std::uint8_t scanCode) {
  const std::uint8_t normalized = NormalizeFlags(flags);
  for (int i = 0; i < count_; ++i) {
    Definition& d = definitions_[static_cast<unsigned>(i)];
    if (d.flags != normalized || d.scanCode != scanCode) continue;
    if (!d.suspended) d.pending = true;
    return true;
  }
  return false;
}

void KeyTrap::RunPending() {
  for (int i = 0; i < count_; ++i) {
    Definition& d = definitions_[static_cast<unsigned>(i)];
    // A press without a target stays pending until SetTarget supplies one.
    if (!d.pending || d.suspended || d.target == nullptr) continue;
    // Suspended before the pending mark goes, so that a press arriving in
    // between cannot mark it pending again.
    d.suspended = true;
    d.pending = false;
    d.target();
    d.suspended = false;
    // One target runs per call; other pending definitions wait for the next.
    return;
  }
}

bool KeyTrap::IsPending(int16_t definition) const {
  return definition >= 1 && definition <= count_ &&
         definitions_[static_cast<unsigned>(definition - 1)].pending;
}

bool KeyTrap::AnyPending() const {
  for (int i = 0; i < count_; ++i)
    if (definitions_[static_cast<unsigned>(i)].pending) return true;
  return false;
}

bool KeyTrap::IsSuspended(int16_t definition) const {
  return definition >= 1 && definition <= count_ &&
         definitions_[static_cast<unsigned>(definition - 1)].suspended;
}

}  // namespace platform
