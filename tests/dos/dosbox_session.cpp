/*
 * Builds and runs one DOSBox session through a shell script, with a temporary folder as the only
 * link between test and DOS. CopyIn and WriteFile fill the folder, Run writes the DOS commands
 * there and waits for the script, and Dump, ScreenFile and Log then read results back through
 * ReadFile.
 */
#include "dosbox_session.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace dos_test {
namespace {

// Single quotes keep spaces and $ in a path from the shell; the text must hold no single quote
// itself.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

std::string TestBuildFile(const std::string& name) {
  return std::string(DOS_OUTPUT_DIR) + "/test/" + name;
}

std::string MissingTool() {
  for (const char* tool : {"dosbox", "Xvfb", "xdotool"}) {
    // The lookup goes through the shell's PATH without starting the tool, and the first one
    // missing ends the search.
    const std::string probe =
        std::string("command -v ") + tool + " >/dev/null 2>&1";
    if (std::system(probe.c_str()) != 0) return tool;
  }
  return "";
}

DosboxSession::DosboxSession() {
  if (std::getenv("DOS_TEST_KEEP") != nullptr) folder_.Keep();
}

void DosboxSession::CopyIn(const std::string& path) {
  std::filesystem::copy_file(
      path, folder_.path() / std::filesystem::path(path).filename(),
      std::filesystem::copy_options::overwrite_existing);
}

void DosboxSession::WriteFile(const std::string& name,
                              const std::string& contents) const {
  // The temporary stream closes at the end of the statement, so the file is complete before Run
  // starts the script.
  std::ofstream(folder_.path() / name, std::ios::binary) << contents;
}

int DosboxSession::Run(const std::string& machine,
                       const std::vector<std::string>& images,
                       const std::string& commands,
                       const std::vector<std::string>& steps) {
  std::string dosCommands;
  // DOS text lines end in CR LF, so "DIR\n" becomes "DIR\r\n"; callers pass bare newlines.
  for (const char c : commands)
    dosCommands += c == '\n' ? std::string("\r\n") : std::string(1, c);
  WriteFile("AUTOEXEC.TXT", dosCommands);
  std::string command = Quoted(DOS_SESSION_SCRIPT) + " --machine " + machine +
                        " " + Quoted(folder());
  for (const std::string& image : images) command += " " + Quoted(image);
  // Both lists vary in length, so "--" marks where the images end and the steps begin.
  command += " --";
  for (const std::string& step : steps) command += " " + Quoted(step);
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code itself. A shell ended by a signal, or one
  // that could not be started, gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<Screen> DosboxSession::Dump(int n) const {
  return ScreenFile("DUMP" + std::to_string(n) + ".BIN");
}

std::optional<Screen> DosboxSession::ScreenFile(const std::string& name) const {
  return screen::FromVideoBytes(ReadFile(name));
}

std::string DosboxSession::ReadFile(const std::string& name) const {
  std::ifstream in(folder_.path() / name, std::ios::binary);
  std::stringstream contents;
  // A file that cannot be opened adds nothing, so callers get the same empty string as for an
  // empty file.
  contents << in.rdbuf();
  return contents.str();
}

std::string DosboxSession::Log() const { return ReadFile("session.log"); }

}  // namespace dos_test
