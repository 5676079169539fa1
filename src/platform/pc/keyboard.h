// The emulated PC's keyboard behind its interrupt: the key trap, which
// takes its keys first, the BIOS buffer of 15 keys, and the presses held
// while interrupts are masked.
#pragma once

#include <deque>
#include <optional>

#include "platform/key_trap.h"
#include "platform/pc/key_buffer.h"
#include "platform/pc/key_press.h"
#include "platform/platform.h"

namespace pc {

class Keyboard {
 public:
  static constexpr int kBufferSize = 15;

  // The keyboard interrupt for one press: the trap's, or a key into the
  // buffer. False when the buffer was full and the key is lost.
  bool Deliver(const KeyPress& press) {
    if (trap_.OnKeyPress(press.flags, press.scanCode)) return true;
    if (buffer_.full()) return false;
    Store(press);
    return true;
  }
  // A press that comes while interrupts are masked, and the next of those
  // once they are not.
  void Hold(const KeyPress& press);
  std::optional<KeyPress> TakeHeld();

  bool Empty() const { return buffer_.empty(); }
  int Buffered() const { return static_cast<int>(buffer_.size()); }
  // The oldest key in the buffer, taken out; none when it is empty.
  platform::KeyCode Read();
  // What ends a key wait: a key in the buffer, or a trapped key pending.
  bool WaitOver() const { return !buffer_.empty() || trap_.AnyPending(); }
  platform::KeyTrap& trap() { return trap_; }
  const platform::KeyTrap& trap() const { return trap_; }

 private:
  // A key into the buffer, which has room.
  void Store(const KeyPress& press);

  std::deque<KeyPress> held_;
  KeyBuffer<kBufferSize> buffer_;
  platform::KeyTrap trap_;
};

}  // namespace pc
