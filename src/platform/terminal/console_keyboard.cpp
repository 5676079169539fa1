/*
 * Builds the BIOS-style flag byte from two kernel requests: if the lock state fails there are no
 * flags, if the shift state fails the locks still count.
 */
#include "platform/terminal/console_keyboard.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

#include "platform/platform.h"

namespace terminal {
namespace {

constexpr char kShiftStateRequest = 6;  // TIOCLINUX subcode
constexpr int kShiftBit = 1 << 0;       // KG_SHIFT
constexpr int kCtrlBit = 1 << 2;        // KG_CTRL
constexpr int kAltBit = 1 << 3;         // KG_ALT

}  // namespace

std::optional<std::uint8_t> ConsoleKeyboardFlags(int descriptor) {
  namespace kf = platform::keyflags;
  char leds = 0;
  if (ioctl(descriptor, KDGKBLED, &leds) != 0) return std::nullopt;
  std::uint8_t flags = 0;
  if (leds & K_CAPSLOCK) flags |= kf::kCapsLock;
  if (leds & K_NUMLOCK) flags |= kf::kNumLock;
  if (leds & K_SCROLLLOCK) flags |= kf::kScrollLock;
  // The kernel reads the subcode from this byte and writes the shift state over it.
  char shift = kShiftStateRequest;
  if (ioctl(descriptor, TIOCLINUX, &shift) == 0) {
    // KG_SHIFT does not tell the sides apart, so either Shift counts as left.
    if (shift & kShiftBit) flags |= kf::kLeftShift;
    if (shift & kCtrlBit) flags |= kf::kCtrl;
    if (shift & kAltBit) flags |= kf::kAlt;
  }
  return flags;
}

}  // namespace terminal
