/*
 * Maps the bits of a key sequence's modifier parameter to PC flags, or gives no value.
 */
#include "platform/terminal/key_modifiers.h"

#include "platform/platform.h"

namespace terminal {

std::optional<std::uint8_t> FlagsForModifiers(int parameter) {
  namespace kf = platform::keyflags;
  constexpr int kSuperHyperMeta = 8 | 16 | 32;
  // Below 1 counts as no modifiers, not as a refusal.
  if (parameter < 1) return 0;
  // For example, 6 leaves 5: Shift and Ctrl.
  const int bits = parameter - 1;
  if (bits & kSuperHyperMeta) return std::nullopt;
  std::uint8_t flags = 0;
  if (bits & 1) flags |= kf::kLeftShift;
  if (bits & 2) flags |= kf::kAlt;
  if (bits & 4) flags |= kf::kCtrl;
  if (bits & 64) flags |= kf::kCapsLock;
  if (bits & 128) flags |= kf::kNumLock;
  return flags;
}

}  // namespace terminal
