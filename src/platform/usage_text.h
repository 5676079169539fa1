// The whole usage text after its first line: the program's lines, the
// switches, the program's sections, the platform's sections and the exit
// statuses. Each platform says what it adds and writes the lines its way.
#pragma once

#include <span>
#include <string_view>

#include "platform/usage.h"

namespace platform::usage {

// What a platform adds to every program's usage text.
struct PlatformUsage {
  // Sections of the platform's own (the environment it reads), in the
  // form of ProgramUsage::sections.
  std::span<const std::string_view> sections;
  // The heading of the exit statuses and the platform's own statuses.
  std::string_view statusHeading;
  std::span<const std::string_view> statuses;
};

// Calls `writeLine` with each line of the text after "Usage: ...".
template <typename WriteLine>
void WriteUsageLines(const ProgramUsage& program, const PlatformUsage& platform,
                     WriteLine writeLine) {
  for (const std::string_view line : program.lines) writeLine(line);
  for (const std::string_view line : kSwitchLines) writeLine(line);
  for (const std::string_view line : program.sections) writeLine(line);
  for (const std::string_view line : platform.sections) writeLine(line);
  writeLine("");
  writeLine(platform.statusHeading);
  for (const std::string_view line : program.statuses) writeLine(line);
  for (const std::string_view line : platform.statuses) writeLine(line);
}

}  // namespace platform::usage
