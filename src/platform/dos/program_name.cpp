/*
 * Walks the program's environment block byte by byte to the path behind it and takes the name from
 * there, cut to eight characters. The result views a static buffer that the next call overwrites.
 */
#include "platform/dos/program_name.h"

#include <array>
#include <cstdint>

#include "platform/dos/machine_access.h"

namespace dos {
namespace {

constexpr std::uint16_t kEnvironmentSegmentOffset = 0x2C;
constexpr std::uint16_t kLargestEnvironment = 0x8000;
constexpr std::size_t kLongestName = 8;

std::array<char, kLongestName> name{};

}  // namespace

// DOS 3 and later put the program's path after the environment's variables
// (their closing zero, then a count word).
std::string_view ProgramName() {
  const std::uint16_t environment =
      PeekWord(CodeSegment(), kEnvironmentSegmentOffset);
  std::uint16_t at = 0;
  while (at < kLargestEnvironment &&
         (PeekByte(environment, at) != 0 ||
          PeekByte(environment, static_cast<std::uint16_t>(at + 1)) != 0))
    ++at;
  if (at >= kLargestEnvironment) return "PROGRAM";
  std::size_t length = 0;
  // Here at is on the first of two zeros, so 4 skips both and the count word: zeros at 100 and 101
  // put the path at 104.
  for (at = static_cast<std::uint16_t>(at + 4);
       at < kLargestEnvironment && PeekByte(environment, at) != 0; ++at) {
    const auto c = static_cast<char>(PeekByte(environment, at));
    if (c == '\\' || c == ':')
      length = 0;
    else if (c == '.')
      break;
    else if (length < name.size())
      name[length++] = c;
  }
  return {name.data(), length};
}

}  // namespace dos
