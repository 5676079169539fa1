// What a unit of terminal input is to the front end: a key press, one of
// the keys the terminal's own line discipline would act on, or a reply to
// one of the front end's queries.
#pragma once

#include <cstdint>

#include "platform/pc/key_press.h"

namespace terminal {

struct InputEvent {
  enum class Kind : std::uint8_t {
    kKey,
    kBreak,                  // Ctrl+C
    kSuspend,                // Ctrl+Z
    kKeyboardProtocolReply,  // CSI ? flags u: the kitty protocol is there
    kDeviceAttributesReply,  // CSI ? ... c
    kCursorReport,           // CSI row ; col R
    // DCS 1 + r ... ST naming "rep": the terminal repeats characters (REP).
    kRepeatCapabilityReply,
  };
  Kind kind = Kind::kKey;
  pc::KeyPress press{};

  friend bool operator==(const InputEvent& a, const InputEvent& b) {
    return a.kind == b.kind && a.press.scanCode == b.press.scanCode &&
           a.press.character == b.press.character &&
           a.press.flags == b.press.flags;
  }
};

}  // namespace terminal
