#include "headless_run.h"

#include <unistd.h>

#include <fstream>

#include "platform/platform.h"

namespace dos_test {

HeadlessRun::HeadlessRun(const std::string& commandLine, pc::Adapter adapter,
                         bool withModule)
    : original_(std::filesystem::current_path()),
      pc_({.commandLine = commandLine, .adapter = adapter}) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "headless-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
  std::filesystem::current_path(folder_);
  if (withModule) AddModule();
  pc_.Start([] { ProgramEntry(); });
}

HeadlessRun::~HeadlessRun() {
  std::filesystem::current_path(original_);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void HeadlessRun::AddModule() const {
  const std::filesystem::path module = folder_ / "MENUDOS.TBC";
  std::ofstream(module) << "#!/bin/sh\n# CHAIN-SHARED-BLOCK:INT16*12;\n";
  std::filesystem::permissions(module, std::filesystem::perms::owner_all);
}

Screen HeadlessRun::At(pc::Nanos time) {
  pc_.RunUntil(time);
  return Cells();
}

Screen HeadlessRun::AtNextKeyWait() {
  pc_.RunUntilIdle();
  return Cells();
}

Screen HeadlessRun::Cells() const {
  Screen screen{};
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      screen[static_cast<std::size_t>((row - 1) * 80 + col - 1)] =
          pc_.machine().CellAt(row, col);
  return screen;
}

Screen CellsOf(const pc::ScreenState& state) {
  Screen screen{};
  std::copy(state.cells.begin(), state.cells.end(), screen.begin());
  return screen;
}

}  // namespace dos_test
