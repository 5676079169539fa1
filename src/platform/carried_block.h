// A shared block as a chain carries it, in every home: up to
// kSharedBlockSize values, of which the first `count` travel, and their
// decimal form "v1,v2,..." for the carriers that are text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/platform.h"

namespace platform {

struct CarriedBlock {
  SharedBlock values{};
  std::size_t count = 0;

  // The block of `values`, of which at most kSharedBlockSize are kept.
  static CarriedBlock Of(std::span<const int16_t> values);

  std::span<const int16_t> View() const { return {values.data(), count}; }

  // What a module received: copies the values into `into` only when there
  // are into.size() of them, and returns how many there are.
  std::size_t CopyOut(std::span<int16_t> into) const;
};

// The longest decimal form: kSharedBlockSize values of "-32768" and the
// commas between them.
inline constexpr std::size_t kLongestDecimalBlock = kSharedBlockSize * 7 - 1;

// Writes the decimal form of `values` into `into` (as much as fits) and
// returns its length.
std::size_t WriteDecimalBlock(std::span<const int16_t> values,
                              std::span<char> into);

// Reads a decimal form (1 to kSharedBlockSize values) from the start of
// `text` into `block` and moves `text` past it; false, with `text` unmoved,
// when there is none or it has too many values.
bool TakeDecimalBlock(std::string_view& text, CarriedBlock& block);

}  // namespace platform
