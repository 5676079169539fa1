// The entry of a program on a real terminal: the emulated PC with this
// terminal as its monitor and keyboard, then the program itself.
//
// PC_ADAPTER=monochrome (or mono) in the environment makes the PC a
// monochrome one (text mode 7); it is colour (mode 3) otherwise.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/pc/carrier.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "platform/terminal/terminal_front_end.h"
#include "platform/terminal/terminal_session.h"

namespace {

constexpr int kNoTerminalStatus = 2;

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
std::string ProgramName(int argc, char** argv) {
  const std::string_view path = argc > 0 ? argv[0] : "startup";
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path
                                                     : path.substr(slash + 1));
}

pc::Adapter AdapterFromEnvironment() {
  const char* value = std::getenv("PC_ADAPTER");
  const std::string_view name = value != nullptr ? value : "";
  return name == "monochrome" || name == "mono" ? pc::Adapter::kMonochrome
                                                : pc::Adapter::kColor;
}

terminal::ColorDepth DepthFor(pc::Adapter adapter) {
  if (adapter == pc::Adapter::kMonochrome)
    return terminal::ColorDepth::kMonochrome;
  const char* colourTerm = std::getenv("COLORTERM");
  const std::string_view support = colourTerm != nullptr ? colourTerm : "";
  return support == "truecolor" || support == "24bit"
             ? terminal::ColorDepth::kTrueColor
             : terminal::ColorDepth::kSixteen;
}

}  // namespace

int main(int argc, char** argv) {
  terminal::TerminalSession session;
  if (!session.Open()) {
    std::fprintf(stderr, "%s: standard input and output must be a terminal\n",
                 ProgramName(argc, argv).c_str());
    return kNoTerminalStatus;
  }
  const pc::Adapter adapter = AdapterFromEnvironment();
  terminal::TerminalFrontEnd frontEnd(session, DepthFor(adapter),
                                      ProgramName(argc, argv));
  pc::Machine machine(frontEnd, adapter, CommandLineText(argc, argv));
  pc::SetCurrentMachine(&machine);
  const auto screen = pc::carrier::ReceivedScreen();
  if (screen) machine.LoadScreen(*screen);
  frontEnd.Start(machine);
  ProgramEntry();
  machine.End({pc::Ending::Kind::kExit, 0});
}
