// Terminal input decoded into PC key presses: plain bytes, UTF-8, the
// escape sequences of xterm, of modifyOtherKeys and of the kitty keyboard
// protocol, and the terminal's replies to the queries the front end sends.
// Bytes that form no known key are dropped; a sequence split across reads
// is kept until the rest arrives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/input_event.h"

namespace terminal {

class InputDecoder {
 public:
  // Decodes `bytes` after what was kept from earlier calls, appending the
  // events to `out`.
  void Feed(std::string_view bytes, std::vector<InputEvent>& out);

  // True when bytes are kept that may still be the start of a sequence; a
  // lone Esc byte is the Esc key only once a short pause shows that
  // nothing follows it.
  bool Pending() const { return !kept_.empty(); }

  // Takes what is kept as complete: a lone Esc byte becomes the Esc key.
  void Flush(std::vector<InputEvent>& out);

  // Where the terminal's kernel knows the state of Shift, Ctrl, Alt and the
  // locks (the Linux console), that state as read now: the keys decoded
  // from here on carry it instead of what their bytes tell. Empty: the
  // bytes tell.
  void SetKeyState(std::optional<std::uint8_t> flags) { keyState_ = flags; }

 private:
  // Decodes the units at the start of `in`; the rest, which may still
  // become a unit (none with `complete`).
  std::string_view Decode(std::string_view in, bool complete,
                          std::vector<InputEvent>& out) const;

  std::string kept_;
  // Inside an overlong sequence, or an overlong string reply (after an
  // Esc byte of it when `skippedEsc_`).
  enum class Skipping : std::uint8_t { kNothing, kSequence, kReply };
  Skipping skipping_ = Skipping::kNothing;
  bool skippedEsc_ = false;
  std::optional<std::uint8_t> keyState_;
};

}  // namespace terminal
