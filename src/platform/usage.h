/// @file
/// What a program says about itself when its command line asks: its usage
/// text or its version. Each program defines its own ProgramUsage (beside
/// its ProgramEntry); the platform prints it, with the platform's line ends.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform::usage {

struct ProgramUsage {
  /// Follows "Usage: <program name> " on the first line.
  std::string_view synopsis;
  /// The lines after that one, before kSwitchLines.
  std::span<const std::string_view> lines;
  /// The lines after kSwitchLines: the program's own sections (keys,
  /// files), each a blank line, a heading ending in ':' and its items.
  std::span<const std::string_view> sections;
  /// The program's exit statuses, listed before the platform's.
  std::span<const std::string_view> statuses;
  /// The lines of the version.
  std::span<const std::string_view> version;
};

/// The usage and version switches, for the programs' usage texts.
inline constexpr std::string_view kSwitchLines[] = {
    "  /?, -h, --help  this text",
    "  --version       the version",
};

enum class Request : std::uint8_t {
  kRun,      ///< the command line is the program's own
  kUsage,    ///< print the usage text and end
  kVersion,  ///< print the version and end
};

/// What `commandLine` asks for: the usage text or the version when it is
/// exactly one of their switches (blanks around it aside); otherwise the
/// program runs and reads the command line by its own rule.
Request RequestOf(std::string_view commandLine);

}  // namespace platform::usage

/// The running program's usage, defined once by each program.
extern const platform::usage::ProgramUsage kProgramUsage;
