// The keyboard through the BIOS (INT 16h), and the key trap and the break
// keys in the keyboard interrupt: a press taken there never reaches the
// BIOS buffer.
#include "platform/dos/interrupt_handlers.h"
#include "platform/dos/machine_access.h"
#include "platform/dos/program.h"
#include "platform/dos/test_hooks.h"
#include "platform/key_trap.h"
#include "platform/platform.h"

namespace dos {
namespace {

constexpr std::uint16_t kKeyboardDataPort = 0x60;
constexpr std::uint16_t kInterruptControllerPort = 0x20;
constexpr std::uint8_t kEndOfInterrupt = 0x20;
constexpr std::uint8_t kReleaseBit = 0x80;
constexpr std::uint8_t kCScanCode = 0x2E;
// E0h comes before one byte; E1h, sent only by Pause, before two (Pause
// sends E1 1D 45 E1 9D C5).
constexpr std::uint8_t kExtendedPrefix = 0xE0;
constexpr std::uint8_t kPausePrefix = 0xE1;

platform::KeyTrap keyTrap;
volatile bool breakPressed = false;

// The bytes of a prefixed sequence still to come, and whether the program
// takes them or they go on to the BIOS.
struct Sequence {
  std::uint8_t left = 0;
  bool taken = false;
};
Sequence sequence;

bool CtrlOnly(std::uint8_t flags) {
  namespace keyflags = platform::keyflags;
  constexpr std::uint8_t kModifiers = keyflags::kRightShift |
                                      keyflags::kLeftShift | keyflags::kCtrl |
                                      keyflags::kAlt;
  return (flags & kModifiers) == keyflags::kCtrl;
}

// The break keys end the program. Ctrl+C would otherwise reach DOS only as
// the character 3 of a key read through the BIOS, which DOS never sees.
// Ctrl+Break comes from a keyboard as E0 46, which the BIOS turns into INT
// 1Bh; an emulated keyboard may send Pause's own sequence with Ctrl held,
// which is taken here.
bool IsBreakKey(std::uint8_t flags, std::uint8_t scanCode) {
  if (scanCode == kPausePrefix) return (flags & platform::keyflags::kCtrl) != 0;
  return scanCode == kCScanCode && CtrlOnly(flags);
}

// A press the program takes: reading port 60h took it off the keyboard
// controller; the interrupt controller gets the end of interrupt.
bool Take() {
  OutPort(kInterruptControllerPort, kEndOfInterrupt);
  return true;
}

bool KeyWaits() {
  Registers r;
  r.ax = Word(0x01, 0);
  Interrupt<0x16>(r);
  return !r.zero;
}

}  // namespace

void EndOnBreakKey() {
  if (breakPressed) EndByBreak();
}

}  // namespace dos

// Releases, and prefixed sequences the program does not take, go on to the
// BIOS untouched.
extern "C" bool OnKeyboardInterrupt() {
  using namespace dos;
  const std::uint8_t scanCode = InPort(kKeyboardDataPort);
  if (sequence.left > 0) {
    --sequence.left;
    return sequence.taken && Take();
  }
  const std::uint8_t flags = PeekByte(0x40, 0x17);
  if (IsBreakKey(flags, scanCode)) {
    breakPressed = true;
    if (scanCode == kPausePrefix) sequence = {2, true};
    return Take();
  }
  if (scanCode == kExtendedPrefix) sequence = {1, false};
  if (scanCode == kPausePrefix) sequence = {2, false};
  if ((scanCode & kReleaseBit) != 0) return false;
  return (test_hooks::OnKeyPress(scanCode) ||
          keyTrap.OnKeyPress(flags, scanCode)) &&
         Take();
}

extern "C" bool OnBreakInterrupt() {
  dos::breakPressed = true;
  return true;
}

namespace platform {

// With no key waiting there is nothing to do before the next interrupt (a
// key, the timer tick): the processor halts until then, as in the timed
// waits, instead of spinning in the poll.
bool KeyAvailable() {
  dos::test_hooks::AtWait();
  if (dos::KeyWaits()) return true;
  asm volatile("sti\n\thlt" ::: "memory");
  return false;
}

KeyCode ReadKey() {
  KeyCode key;
  if (!dos::KeyWaits()) return key;
  dos::Registers r;
  r.ax = dos::Word(0x00, 0);
  dos::Interrupt<0x16>(r);
  const auto character = static_cast<char>(r.ax & 0xFF);
  if (character == 0) {
    key.length = 2;
    key.bytes = {0, static_cast<char>(r.ax >> 8)};
  } else {
    key.length = 1;
    key.bytes = {character, 0};
  }
  return key;
}

int16_t DefineKeyTrap(std::uint8_t flags, std::uint8_t scanCode) {
  return dos::keyTrap.Define(flags, scanCode);
}

void SetKeyTrapTarget(int16_t definition, TrapTarget target) {
  dos::keyTrap.SetTarget(definition, target);
}

void CheckPoint() {
  dos::EndOnBreakKey();
  dos::keyTrap.RunPending();
}

}  // namespace platform
