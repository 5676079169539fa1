#include "platform/terminal/timed_input_decoder.h"

#include <algorithm>

namespace terminal {

void TimedInputDecoder::Feed(std::string_view bytes, pc::Nanos now,
                             std::vector<InputEvent>& out) {
  decoder_.Feed(bytes, out);
  // The pause counts from the last byte: an Esc that ends this read may
  // begin a sequence whose rest is on its way.
  lastRead_ = now;
}

void TimedInputDecoder::FlushIfQuiet(pc::Nanos now,
                                     std::vector<InputEvent>& out) {
  if (now >= FlushTime()) decoder_.Flush(out);
}

pc::Nanos TimedInputDecoder::FlushTime() const {
  if (!decoder_.Pending()) return pc::kForever;
  return std::max(lastRead_ + kEscPause, answersEnd_);
}

}  // namespace terminal
