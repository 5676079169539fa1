// The chain facility on Linux: the module file is opened, copied into
// sealed memory and the copy checked here; the replacement itself is the
// front end's (pc::FrontEnd::Replace), which on a terminal starts the
// module with pc::carrier::ExecModule from that copy, so that neither a
// file put in its place nor a rewrite of the file itself is ever run.
#include <unistd.h>

#include <string>

#include "platform/failures.h"
#include "platform/pc/machine.h"
#include "platform/pc/module_file.h"
#include "platform/pc/module_trust.h"
#include "platform/platform.h"

namespace platform {
namespace {

namespace module_file = pc::module_file;

// Notes `refusal` of module `name` on the machine for the report; its
// failure number (0 when not refused).
int16_t Noted(const std::string& name, const module_file::Refusal& refusal) {
  if (refusal.failure != 0)
    pc::CurrentMachine().NoteFailure(refusal.failure,
                                     name + " " + refusal.reason);
  return refusal.failure;
}

// Opens module `name`: its descriptor, or -1 with the failure in `failure`.
int OpenModule(const std::string& name, int16_t& failure) {
  const module_file::Opened opened = module_file::Open(name);
  failure = Noted(name, opened.refusal);
  return opened.descriptor;
}

// Copies the open module `name` into sealed memory, checks that the file
// may be trusted and that the copy is a module: the copy's descriptor, or
// -1 with the failure in `failure`. The file itself is closed.
int CheckModule(const std::string& name, int file, int16_t& failure) {
  module_file::Sealed sealed = module_file::SealedCopy(file, name);
  if (sealed.refusal.failure == 0)
    sealed.refusal = pc::module_trust::Check(file, name);
  if (sealed.refusal.failure == 0)
    sealed.refusal =
        module_file::Check(sealed.descriptor, module_file::SharedBlockLayout());
  if (sealed.refusal.failure == 0)
    sealed.refusal = module_file::CheckStart(file, sealed.descriptor);
  close(file);
  failure = Noted(name, sealed.refusal);
  if (failure != 0 && sealed.descriptor >= 0) close(sealed.descriptor);
  return failure == 0 ? sealed.descriptor : -1;
}

}  // namespace

// A failure ends the run without unwinding, and so does a replacement:
// nothing that owns memory may be alive in this frame when either happens,
// and what outlives it is kept in static storage. The replacement owns its
// descriptor: a front end that only records the replacement (as the
// headless one does) leaves it open until the next chain replaces it.
int16_t Chain(std::string_view moduleFile, const SharedBlock& shared) {
  pc::Machine& machine = pc::CurrentMachine();
  static std::string name;
  name.assign(moduleFile);
  int16_t failure = 0;
  const int file = OpenModule(name, failure);
  if (failure != 0) {
    if (machine.trappingFailures()) return failure;
    Fail(failure);
  }
  machine.SetTrappingFailures(false);
  const int descriptor = CheckModule(name, file, failure);
  if (failure != 0) Fail(failure);
  static pc::Replacement replacement;
  if (replacement.descriptor >= 0) close(replacement.descriptor);
  replacement.descriptor = descriptor;
  replacement.path = module_file::AbsolutePath(name);
  replacement.shared = shared;
  replacement.screen = machine.SaveScreen();
  machine.Replace(replacement);
}

}  // namespace platform
