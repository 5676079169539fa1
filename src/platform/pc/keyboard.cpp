/*
 * Turns presses into the key codes that the buffer holds, and queues masked presses in order of
 * arrival.
 */
#include "platform/pc/keyboard.h"

namespace pc {

void Keyboard::Store(const KeyPress& press) {
  platform::KeyCode code;
  // E0h marks an extended key too, so it takes the two-byte form with the scan code second.
  if (press.character != 0 && press.character != 0xE0) {
    code.length = 1;
    code.bytes[0] = static_cast<char>(press.character);
  } else {
    code.length = 2;
    code.bytes[1] = static_cast<char>(press.scanCode);
  }
  buffer_.push_back(code);
}

void Keyboard::Hold(const KeyPress& press) { held_.push_back(press); }

std::optional<KeyPress> Keyboard::TakeHeld() {
  if (held_.empty()) return std::nullopt;
  const KeyPress press = held_.front();
  held_.pop_front();
  return press;
}

platform::KeyCode Keyboard::Read() {
  if (buffer_.empty()) return {};
  return buffer_.pop_front();
}

}  // namespace pc
