// The entry of a program on a real terminal: the emulated PC with this
// terminal as its monitor and keyboard, then the program itself. Asked for
// its usage text or version, it prints them and ends, terminal or not.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/pc/carrier.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "platform/shown_text.h"
#include "platform/terminal/environment.h"
#include "platform/terminal/terminal_front_end.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/terminal_usage.h"
#include "platform/usage.h"

namespace {

constexpr int kNoTerminalStatus = 2;
constexpr int kWriteFailedStatus = 1;

// The arguments joined by single blanks (the platform removes the leading
// blanks when the program asks for the text).
std::string CommandLineText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

// The name the program was started by, without its folder.
std::string_view ProgramName(int argc, char** argv) {
  const std::string_view path = argc > 0 ? argv[0] : "startup";
  return path.substr(path.find_last_of('/') + 1);
}

void PrintLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

// Prints what `request` asks for; the exit status.
int Answer(platform::usage::Request request, std::string_view program) {
  namespace usage = platform::usage;
  if (request == usage::Request::kVersion) {
    for (const std::string_view line : kProgramUsage.version) PrintLine(line);
  } else {
    std::string synopsis = "Usage: " + std::string(program);
    if (!kProgramUsage.synopsis.empty())
      synopsis += ' ' + std::string(kProgramUsage.synopsis);
    PrintLine(synopsis);
    usage::WriteUsageLines(kProgramUsage, terminal::kPlatformUsage, PrintLine);
  }
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()),
               program.data(), std::strerror(errno));
  return kWriteFailedStatus;
}

// The message names what came from outside (the program's name, TERM)
// with its control characters escaped, as every report does.
[[nodiscard]] int Refuse(std::string_view program, std::string_view message) {
  std::string line;
  const auto put = [&line](char c) { line += c; };
  platform::ForEachShown(program, put);
  line += ": ";
  platform::ForEachShown(message, put);
  std::fprintf(stderr, "%s\n", line.c_str());
  return kNoTerminalStatus;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string commandLine = CommandLineText(argc, argv);
  const std::string_view program = ProgramName(argc, argv);
  // A switch asks for the usage text or the version only as the one
  // argument: "startup '' --help" is a command line of the program's own.
  const auto request = argc == 2 ? platform::usage::RequestOf(argv[1])
                                 : platform::usage::Request::kRun;
  if (request != platform::usage::Request::kRun)
    return Answer(request, program);
  terminal::TerminalSession session;
  if (const int error = session.Open(); error != 0)
    return Refuse(program, error == ENOTTY
                               ? "standard input and output must be a terminal"
                               : std::string("cannot open the terminal: ") +
                                     std::strerror(error));
  if (!terminal::TerminalPlacesCursor())
    return Refuse(program, "this terminal (TERM=" + terminal::TerminalName() +
                               ") cannot place the cursor; run the program "
                               "in one that can, such as xterm");
  const pc::Adapter adapter = terminal::AdapterFromEnvironment();
  terminal::TerminalFrontEnd frontEnd(
      session, terminal::DepthFromEnvironment(adapter), std::string(program));
  pc::Machine machine(frontEnd, adapter, commandLine);
  pc::SetCurrentMachine(&machine);
  const auto screen = pc::carrier::ReceivedScreen();
  if (screen) machine.LoadScreen(*screen);
  frontEnd.Start(machine);
  ProgramEntry();
  machine.End({pc::Ending::Kind::kExit, 0});
}
