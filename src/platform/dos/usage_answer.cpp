/*
 * Sorts the command tail into an ordinary run, a version request or a usage request, and for the
 * last two writes the whole answer here, so an ordinary run leaves standard output untouched.
 */
#include "platform/dos/usage_answer.h"

#include <string_view>

#include "platform/dos/command_tail.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_usage.h"
#include "platform/dos/program_name.h"
#include "platform/usage.h"

namespace dos {
namespace {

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
  // WriteLine goes in as the callback, so the shared usage code need not know about DOS line ends.
  usage::WriteUsageLines(kProgramUsage, kPlatformUsage, WriteLine);
  return true;
}

}  // namespace dos
