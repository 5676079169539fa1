/*
 * Converts a shared block between a caller's span, the fixed array a chain carries and
 * comma-separated decimal text.
 */
#include "platform/carried_block.h"

#include <algorithm>

#include "platform/number_text.h"

namespace platform {

CarriedBlock CarriedBlock::Of(std::span<const int16_t> values) {
  CarriedBlock block;
  block.count = std::min(values.size(), block.values.size());
  std::copy_n(values.begin(), block.count, block.values.begin());
  return block;
}

// A result other than into.size() tells the caller that nothing was copied.
std::size_t CarriedBlock::CopyOut(std::span<int16_t> into) const {
  if (count == into.size()) std::copy_n(values.begin(), count, into.begin());
  return count;
}

std::size_t WriteDecimalBlock(std::span<const int16_t> values,
                              std::span<char> into) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const NumberText number(values[i]);
    const std::string_view text = number.View();
    // A value goes in whole with its comma or not at all, so a shortened list never ends in part
    // of a number.
    if (length + (i > 0) + text.size() > into.size()) break;
    if (i > 0) into[length++] = ',';
    for (const char c : text) into[length++] = c;
  }
  return length;
}

// Values go into `block` as they are read: after false its array may have changed, but not its
// count. A comma with no number after it fails too.
bool TakeDecimalBlock(std::string_view& text, CarriedBlock& block) {
  std::string_view rest = text;
  std::size_t count = 0;
  for (;;) {
    if (count == block.values.size()) return false;
    const std::optional<int16_t> value = TakeNumber(rest, -32768, 32767);
    if (!value) return false;
    block.values[count++] = *value;
    if (!rest.starts_with(',')) break;
    rest.remove_prefix(1);
  }
  block.count = count;
  text = rest;
  return true;
}

}  // namespace platform
