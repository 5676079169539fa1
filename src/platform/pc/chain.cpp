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
#include "platform/pc/module_file_check.h"
#include "platform/pc/module_file_copy.h"
#include "platform/pc/module_file_path.h"
#include "platform/pc/module_trust.h"
#include "platform/platform.h"

namespace platform {
namespace {

namespace module_file = pc::module_file;

// How often the name is opened while the files it leads to keep leaving it.
constexpr int kMostOpenings = 3;

// Notes `refusal` of module `name` on the machine for the report; its
// failure number (0 when not refused).
int16_t Noted(const std::string& name, const module_file::Refusal& refusal) {
  if (refusal.failure != 0)
    pc::CurrentMachine().NoteFailure(refusal.failure,
                                     name + " " + refusal.reason);
  return refusal.failure;
}

// What a step of the chain leaves: a descriptor, or -1 with the failure
// (noted for the report). It owns no memory, so that the run can end while
// it is alive.
struct Step {
  int descriptor = -1;
  int16_t failure = 0;
};

Step OpenModule(const std::string& name) {
  const module_file::Opened opened = module_file::Open(name);
  return {opened.descriptor, Noted(name, opened.refusal)};
}

// Copies the open module `name` into sealed memory, checks that the file
// may be trusted and that the copy is a module: the copy. The file itself
// is closed.
Step CheckModule(const std::string& name, int file) {
  module_file::Sealed sealed = module_file::SealedCopy(file, name);
  if (sealed.refusal.failure == 0)
    sealed.refusal = pc::module_trust::Check(file, name);
  if (sealed.refusal.failure == 0)
    sealed.refusal =
        module_file::Check(sealed.descriptor, module_file::SharedBlockLayout());
  if (sealed.refusal.failure == 0)
    sealed.refusal = module_file::CheckStart(file, sealed.descriptor);
  close(file);
  const int16_t failure = Noted(name, sealed.refusal);
  if (failure == 0) return {sealed.descriptor, 0};
  if (sealed.descriptor >= 0) close(sealed.descriptor);
  return {-1, failure};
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
  const bool trapping = machine.trappingFailures();
  Step checked;
  for (int opening = 1;; ++opening) {
    const Step opened = OpenModule(name);
    if (opened.failure != 0) {
      if (trapping) return opened.failure;
      Fail(opened.failure);
    }
    machine.SetTrappingFailures(false);
    checked = CheckModule(name, opened.descriptor);
    // A file that left its name while it was looked at is sought again,
    // as the name now leads: missing, or another file.
    if (checked.failure != failure::kFileNotFound || opening == kMostOpenings)
      break;
    machine.SetTrappingFailures(trapping);
  }
  if (checked.failure != 0) Fail(checked.failure);
  static pc::Replacement replacement;
  if (replacement.descriptor >= 0) close(replacement.descriptor);
  replacement.descriptor = checked.descriptor;
  replacement.path = module_file::AbsolutePath(name);
  replacement.shared = shared;
  replacement.screen = machine.SaveScreen();
  machine.Replace(replacement);
}

}  // namespace platform
