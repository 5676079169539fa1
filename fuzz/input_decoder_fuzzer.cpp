// Any terminal input, split anywhere: the decoder neither crashes nor
// decodes differently when a read ends in the middle of a sequence.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/terminal/input_decoder.h"

namespace {

std::vector<terminal::InputEvent> Decode(std::string_view input,
                                         std::size_t split) {
  terminal::InputDecoder decoder;
  std::vector<terminal::InputEvent> events;
  decoder.Feed(input.substr(0, split), events);
  decoder.Feed(input.substr(split), events);
  decoder.Flush(events);
  if (decoder.Pending()) std::abort();  // a flush leaves nothing kept
  return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses where the input is split.
  const std::size_t split = data[0] % size;
  const std::string_view input(reinterpret_cast<const char*>(data + 1),
                               size - 1);
  if (Decode(input, split) != Decode(input, input.size())) std::abort();
  return 0;
}
