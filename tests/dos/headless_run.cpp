/*
 * Starts the program entry on an emulated PC and lets a test advance it to a virtual time or until
 * it is idle, with a screen snapshot at each stop.
 */
#include "headless_run.h"

#include <filesystem>
#include <fstream>

#include "platform/platform.h"

namespace dos_test {

HeadlessRun::HeadlessRun(const std::string& commandLine, pc::Adapter adapter,
                         bool withModule)
    : pc_({.commandLine = commandLine, .adapter = adapter}) {
  // The module file must be in the current directory before the program starts looking for it.
  if (withModule) AddModule();
  pc_.Start([] { ProgramEntry(); });
}

void HeadlessRun::AddModule() const {
  const std::filesystem::path module = folder_.path() / "MENUDOS.TBC";
  // The stream closes here, before the permissions make the script executable.
  std::ofstream(module) << "#!/bin/sh\n# CHAIN-SHARED-BLOCK:INT16*12;\n";
  std::filesystem::permissions(module, std::filesystem::perms::owner_all);
}

Screen HeadlessRun::At(pc::Nanos time) {
  pc_.RunUntil(time);
  return screen::Snapshot(pc_.machine());
}

Screen HeadlessRun::AtNextKeyWait() {
  pc_.RunUntilIdle();
  return screen::Snapshot(pc_.machine());
}

}  // namespace dos_test
