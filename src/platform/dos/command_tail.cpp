/*
 * Copies the command tail out of the program segment prefix and serves later requests from that
 * copy, without leading blanks. ReadCommandTail must run first; until then the tail is empty.
 */
#include "platform/dos/command_tail.h"

#include <array>
#include <cstdint>

#include "platform/blanks.h"
#include "platform/dos/machine_access.h"
#include "platform/platform.h"

namespace dos {
namespace {

constexpr std::uint16_t kTailOffset = 0x80;
constexpr std::size_t kLongestTail = 127;

std::array<char, kLongestTail> tail{};
std::size_t tailLength = 0;

}  // namespace

void ReadCommandTail() {
  const std::uint16_t segment = CodeSegment();
  std::size_t length = PeekByte(segment, kTailOffset);
  // The prefix ends 127 bytes after the length byte, so a larger length would read beyond it.
  if (length > kLongestTail) length = kLongestTail;
  tailLength = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const auto c = static_cast<char>(
        PeekByte(segment, static_cast<std::uint16_t>(kTailOffset + 1 + i)));
    if (c == '\r') break;
    tail[tailLength++] = c;
  }
}

std::string_view CommandTail() {
  return platform::WithoutLeadingBlanks({tail.data(), tailLength});
}

}  // namespace dos

namespace platform {

std::string_view CommandLine() { return dos::CommandTail(); }

}  // namespace platform
