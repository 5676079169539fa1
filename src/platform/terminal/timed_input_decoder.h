// The input decoder on a clock: bytes kept after a read (a lone Esc, or a
// sequence not yet complete) are taken as complete once nothing has
// followed them for a short pause, measured from the last byte read; while
// the terminal's answers to queries are due, until they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/pc/time.h"
#include "platform/terminal/input_decoder.h"

namespace terminal {

class TimedInputDecoder {
 public:
  // A lone Esc byte is the Esc key when nothing follows it for this long.
  static constexpr pc::Nanos kEscPause = 50 * pc::kMillisecond;

  // Decodes `bytes` read at time `now`.
  void Feed(std::string_view bytes, pc::Nanos now,
            std::vector<InputEvent>& out);

  // Takes the kept bytes as complete when the pause has passed by `now`.
  void FlushIfQuiet(pc::Nanos now, std::vector<InputEvent>& out);

  // When FlushIfQuiet will act: pc::kForever while nothing is kept.
  pc::Nanos FlushTime() const;

  // Answers to queries may come until `end` (0: none are due): bytes kept
  // until then may begin one whose rest is on its way over a slow link.
  void ExpectAnswersUntil(pc::Nanos end) { answersEnd_ = end; }

  // See InputDecoder::SetKeyState.
  void SetKeyState(std::optional<std::uint8_t> flags) {
    decoder_.SetKeyState(flags);
  }

 private:
  InputDecoder decoder_;
  pc::Nanos lastRead_ = 0;
  pc::Nanos answersEnd_ = 0;
};

}  // namespace terminal
