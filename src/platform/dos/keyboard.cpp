// The keyboard through the BIOS (INT 16h), and the key trap in the
// keyboard interrupt: a trapped press is taken from the keyboard and never
// reaches the BIOS buffer.
#include "platform/dos/interrupt_handlers.h"
#include "platform/dos/machine_access.h"
#include "platform/dos/program.h"
#include "platform/dos/test_hooks.h"
#include "platform/key_trap.h"
#include "platform/platform.h"

namespace dos {
namespace {

constexpr std::uint16_t kKeyboardDataPort = 0x60;
constexpr std::uint16_t kKeyboardControlPort = 0x61;
constexpr std::uint16_t kInterruptControllerPort = 0x20;
constexpr std::uint8_t kEndOfInterrupt = 0x20;
constexpr std::uint8_t kKeyboardAcknowledge = 0x80;
constexpr std::uint8_t kReleaseBit = 0x80;
constexpr std::uint8_t kExtendedPrefix = 0xE0;
constexpr std::uint8_t kPausePrefix = 0xE1;

platform::KeyTrap keyTrap;
volatile bool breakPressed = false;
bool afterPrefix = false;

// Takes the scan code off the keyboard (the acknowledge pulse on port 61h
// that the XT needs) and ends the interrupt.
void Acknowledge() {
  const std::uint8_t control = InPort(kKeyboardControlPort);
  OutPort(kKeyboardControlPort, control | kKeyboardAcknowledge);
  OutPort(kKeyboardControlPort, control);
  OutPort(kInterruptControllerPort, kEndOfInterrupt);
}

}  // namespace
}  // namespace dos

extern "C" bool OnKeyboardInterrupt() {
  const std::uint8_t scanCode = dos::InPort(dos::kKeyboardDataPort);
  const bool prefixed = dos::afterPrefix;
  dos::afterPrefix =
      scanCode == dos::kExtendedPrefix || scanCode == dos::kPausePrefix;
  if (prefixed || (scanCode & dos::kReleaseBit) != 0) return false;
  const std::uint8_t flags = dos::PeekByte(0x40, 0x17);
  if (!dos::test_hooks::OnKeyPress(scanCode) &&
      !dos::keyTrap.OnKeyPress(flags, scanCode))
    return false;
  dos::Acknowledge();
  return true;
}

extern "C" bool OnBreakInterrupt() {
  dos::breakPressed = true;
  return true;
}

namespace platform {

bool KeyAvailable() {
  dos::test_hooks::AtWait();
  dos::Registers r;
  r.ax = dos::Word(0x01, 0);
  dos::Interrupt<0x16>(r);
  return !r.zero;
}

KeyCode ReadKey() {
  KeyCode key;
  if (!KeyAvailable()) return key;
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
  if (dos::breakPressed) dos::EndProgram(dos::kBreakStatus);
  dos::keyTrap.RunPending();
}

}  // namespace platform
