// The chain facility on Linux: the module file is opened and checked here;
// the replacement itself is the front end's (pc::FrontEnd::Replace), which
// on a terminal starts the module with pc::carrier::ExecModule from the
// descriptor that was checked, so that a file put in its place meanwhile
// is never run.
#include <unistd.h>

#include <string>

#include "platform/failures.h"
#include "platform/pc/carrier.h"
#include "platform/pc/machine.h"
#include "platform/pc/module_file.h"
#include "platform/platform.h"

namespace platform {

// What may outlive this frame without unwinding (a replacement or a
// failure ends the run) is kept in static storage. The replacement owns
// its descriptor: a front end that only records the replacement (as the
// headless one does) leaves it open until the next chain replaces it.
int16_t Chain(std::string_view moduleFile, const SharedBlock& shared) {
  pc::Machine& machine = pc::CurrentMachine();
  static std::string name;
  name.assign(moduleFile);
  const pc::module_file::Opened opened = pc::module_file::Open(name);
  if (opened.failure != 0) {
    if (machine.trappingFailures()) return opened.failure;
    Fail(opened.failure);
  }
  machine.SetTrappingFailures(false);
  int16_t failure = pc::module_file::Check(
      opened.descriptor, pc::module_file::SharedBlockLayout());
  if (failure == 0 && !pc::module_file::MayExecute(opened.descriptor))
    failure = failure::kModuleNotStarted;
  if (failure != 0) {
    close(opened.descriptor);
    Fail(failure);
  }
  static pc::Replacement replacement;
  if (replacement.descriptor >= 0) close(replacement.descriptor);
  replacement.descriptor = opened.descriptor;
  replacement.path = pc::module_file::AbsolutePath(name);
  replacement.shared = shared;
  replacement.screen = machine.SaveScreen();
  machine.Replace(replacement);
}

bool ReceivedSharedBlock(SharedBlock& shared) {
  const std::optional<SharedBlock> received =
      pc::carrier::ReceivedSharedBlock();
  if (received) shared = *received;
  return received.has_value();
}

}  // namespace platform
