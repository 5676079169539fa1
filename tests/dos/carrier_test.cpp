/*
 * Checks that a shared block and two colours survive the trip through a DOS command tail as text.
 * The tests encode a Carried, compare the exact text, then drop the leading blank and decode it
 * again. Decoding either gives back the whole Carried or nothing, which the malformed tails pin
 * down.
 */
#include "platform/dos/carrier.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace {

using dos::carrier::Carried;

std::string Encoded(const Carried& carried) {
  std::array<char, dos::carrier::kLongestTail> tail{};
  const std::size_t length = dos::carrier::Encode(
      carried.block.View(), carried.foreground, carried.background, tail);
  // Takes the returned length, not a terminator, as the end of the text: the rest of the buffer is
  // zero fill.
  return std::string(tail.data(), length);
}

// DOS hands the tail over with its leading blank, which CommandLine drops.
std::string_view WithoutLeadingBlank(const std::string& tail) {
  // The view borrows from `tail`, so the string must outlive it; an empty tail would make substr
  // throw.
  return std::string_view(tail).substr(1);
}

TEST(DosCarrierTest, TheWidestValuesFitTheCommandTailAndComeBack) {
  Carried carried;
  carried.block = platform::CarriedBlock::Of(
      platform::SharedBlock{-32768, 32767, -1, 0, 15, 7, 12, 4, 8, 1, 14, 31});
  carried.foreground = 31;
  carried.background = 7;
  const std::string tail = Encoded(carried);
  // A DOS command tail holds at most 126 characters between its length byte and the closing
  // carriage return.
  EXPECT_LE(tail.size(), 126u);
  EXPECT_EQ(tail,
            " CHAIN-SHARED-BLOCK=-32768,32767,-1,0,15,7,12,4,8,1,14,31"
            " CHAIN-COLOURS=31,7");
  const std::optional<Carried> back =
      dos::carrier::Decode(WithoutLeadingBlank(tail));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->block.values, carried.block.values);
  EXPECT_EQ(back->block.count, 12u);
  EXPECT_EQ(back->foreground, 31);
  EXPECT_EQ(back->background, 7);
}

// A block of another layout: as many values as it has.
TEST(DosCarrierTest, AShorterBlockComesBackWithItsCount) {
  Carried carried;
  carried.block =
      platform::CarriedBlock::Of(std::array<int16_t, 4>{1, -2, 3, 4});
  const std::string tail = Encoded(carried);
  // The colours were not set above, so 7,0 are the defaults of Carried.
  EXPECT_EQ(tail, " CHAIN-SHARED-BLOCK=1,-2,3,4 CHAIN-COLOURS=7,0");
  const std::optional<Carried> back =
      dos::carrier::Decode(WithoutLeadingBlank(tail));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->block.count, 4u);
  EXPECT_EQ(back->block.values, carried.block.values);
}

// Several tails miss by one step: 13 values instead of twelve, 32768 just past int16_t, foreground
// 32 past 31, background 8 past 7. Others lack the colours or carry text after them.
TEST(DosCarrierTest, MalformedTailsCarryNothing) {
  const char* kTails[] = {
      "",
      "/M",
      "CHAIN-SHARED-BLOCK= CHAIN-COLOURS=7,0",
      "CHAIN-SHARED-BLOCK=1,,3 CHAIN-COLOURS=7,0",
      "CHAIN-SHARED-BLOCK=1,2,3,4,5,6,7,8,9,10,11,12,13 CHAIN-COLOURS=7,0",
      "CHAIN-SHARED-BLOCK=1,2,3,4,5,6,7,8,9,10,11,32768 CHAIN-COLOURS=7,0",
      "CHAIN-SHARED-BLOCK=1,2,3,4,5,6,7,8,9,10,11,x CHAIN-COLOURS=7,0",
      "CHAIN-SHARED-BLOCK=1,2,3,4,5,6,7,8,9,10,11,12",
      "CHAIN-SHARED-BLOCK=1,2,3,4,5,6,7,8,9,10,11,12 CHAIN-COLOURS=32,0",
      "CHAIN-SHARED-BLOCK=1,2,3,4,5,6,7,8,9,10,11,12 CHAIN-COLOURS=7,8",
      "CHAIN-SHARED-BLOCK=1,2,3,4,5,6,7,8,9,10,11,12 CHAIN-COLOURS=7,0 more",
  };
  for (const char* tail : kTails)
    EXPECT_FALSE(dos::carrier::Decode(tail).has_value()) << tail;
}

}  // namespace
