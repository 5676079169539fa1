// One DOSBox session for a test: a fresh folder mounted as C: with the DOS
// commands to run, the floppy images in drive A:, and the steps of
// tools/dos/dosbox_session.sh that drive it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/screen_cells.h"
#include "support/temp_folder.h"

namespace dos_test {

inline constexpr int kSkipStatus = 77;
using Screen = screen::Cells;

// Where the DOS test build put its programs and images.
std::string TestBuildFile(const std::string& name);

// Which of dosbox, Xvfb, xdotool is missing; empty when none is.
std::string MissingTool();

class DosboxSession {
 public:
  // DOS_TEST_KEEP in the environment keeps the folder after the test.
  DosboxSession();

  // The folder mounted as C:.
  std::string folder() const { return folder_.path().string(); }
  void CopyIn(const std::string& path);
  void WriteFile(const std::string& name, const std::string& contents) const;

  // Runs `commands` (one a line) with `images` in drive A: and the steps;
  // returns the script's exit status.
  int Run(const std::string& machine, const std::vector<std::string>& images,
          const std::string& commands, const std::vector<std::string>& steps);

  // The n-th video memory dump of the test build (from 1).
  std::optional<Screen> Dump(int n) const;
  // A video memory dump in the file `name` (SCREEN.COM's).
  std::optional<Screen> ScreenFile(const std::string& name) const;
  std::string ReadFile(const std::string& name) const;
  std::string Log() const;

 private:
  test_support::TempFolder folder_{"dosbox"};
};

using screen::Describe;
using screen::RowText;

}  // namespace dos_test
