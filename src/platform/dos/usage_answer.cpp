#include "platform/dos/usage_answer.h"

#include <array>
#include <string_view>

#include "platform/dos/command_tail.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/machine_access.h"
#include "platform/usage.h"

namespace dos {
namespace {

constexpr std::uint16_t kEnvironmentSegmentOffset = 0x2C;
constexpr std::uint16_t kLargestEnvironment = 0x8000;
constexpr std::size_t kLongestName = 8;

std::array<char, kLongestName> name{};

// The program's name as DOS started it, without drive, folder and
// extension: DOS 3 and later put the program's path after the
// environment's variables (their closing zero, then a count word).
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

void WriteLine(std::string_view text) {
  WriteStandardOutput(text);
  WriteStandardOutput("\r\n");
}

}  // namespace

bool AnswerUsageRequest() {
  namespace usage = platform::usage;
  const usage::Request request = usage::RequestOf(CommandTail());
  if (request == usage::Request::kRun) return false;
  if (request == usage::Request::kVersion) {
    for (const std::string_view line : kProgramUsage.version) WriteLine(line);
    return true;
  }
  WriteStandardOutput("Usage: ");
  WriteStandardOutput(ProgramName());
  if (!kProgramUsage.synopsis.empty()) {
    WriteStandardOutput(" ");
    WriteStandardOutput(kProgramUsage.synopsis);
  }
  WriteStandardOutput("\r\n");
  for (const std::string_view line : kProgramUsage.lines) WriteLine(line);
  for (const std::string_view line : usage::kSwitchLines) WriteLine(line);
  return true;
}

}  // namespace dos
