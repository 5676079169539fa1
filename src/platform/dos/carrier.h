// The carrier of a chain on DOS: the shared block and the console colours
// go to the module in its command tail,
//    CHAIN-SHARED-BLOCK=v1,v2,... CHAIN-COLOURS=fg,bg
// the block's values (1 to platform::kSharedBlockSize) in decimal, in order.
// The screen itself stays in video memory and the cursor where the BIOS has it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/carried_block.h"

namespace dos::carrier {

struct Carried {
  platform::CarriedBlock block;
  int16_t foreground = 7;
  int16_t background = 0;
};

// The longest tail Encode writes; DOS allows 126 characters.
inline constexpr std::size_t kLongestTail = 126;

// Writes the carrier text of `values` (at most platform::kSharedBlockSize)
// and the colours into `into` and returns its length.
std::size_t Encode(std::span<const int16_t> values, int16_t foreground,
                   int16_t background, std::span<char, kLongestTail> into);

// What a tail carries; empty when it is not a well-formed carrier.
std::optional<Carried> Decode(std::string_view tail);

}  // namespace dos::carrier
