// The chain facility on Linux: the module file is opened, copied into
// sealed memory and the copy checked here; the replacement itself is the
// front end's (pc::FrontEnd::Replace), which on a terminal starts the
// module with pc::carrier::ExecModule from that copy, so that neither a
// file put in its place nor a rewrite of the file itself is ever run.
#include <unistd.h>

#include <algorithm>
#include <new>
#include <string>

#include "platform/failures.h"
#include "platform/module_declaration.h"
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
    pc::CurrentMachine().dos().NoteFailure(refusal.failure,
                                           name + " " + refusal.reason);
  return refusal.failure;
}

// What a step of the chain reached: the sealed copy to start, or -1 with
// the failure (noted for the report); `opening` when the file could not be
// opened, which a program that traps failures is given back. It owns no
// memory, so that the run can end while it is alive.
struct Step {
  int descriptor = -1;
  int16_t failure = 0;
  bool opening = false;
  const pc::Replacement* replacement = nullptr;  // once it is made
};

// Copies the open module `name` into sealed memory, checks that the file
// may be trusted and that the copy is a module declaring `layout`: the
// copy. The file itself is closed.
Step CheckModule(const std::string& name, int file, std::string_view layout) {
  module_file::Sealed sealed = module_file::SealedCopy(file, name);
  if (sealed.refusal.failure == 0)
    sealed.refusal = pc::module_trust::Check(file, name);
  if (sealed.refusal.failure == 0)
    sealed.refusal = module_file::Check(sealed.descriptor, layout);
  if (sealed.refusal.failure == 0)
    sealed.refusal = module_file::CheckStart(file, sealed.descriptor);
  close(file);
  const int16_t failure = Noted(name, sealed.refusal);
  if (failure == 0) return {sealed.descriptor, 0};
  if (sealed.descriptor >= 0) close(sealed.descriptor);
  return {-1, failure};
}

// Opens module `name` and checks it, trapping failures while it opens as
// `trapping` says. A file that leaves its name while it is looked at is
// sought again, as the name now leads: missing, or another file.
Step OpenAndCheck(const std::string& name, std::string_view layout,
                  bool trapping) {
  pc::Machine& machine = pc::CurrentMachine();
  for (int opening = 1;; ++opening) {
    machine.dos().SetTrappingFailures(trapping);
    const module_file::Opened opened = module_file::Open(name);
    if (opened.refusal.failure != 0)
      return {-1, Noted(name, opened.refusal), true};
    machine.dos().SetTrappingFailures(false);
    const Step checked = CheckModule(name, opened.descriptor, layout);
    if (checked.failure != failure::kFileNotFound || opening == kMostOpenings)
      return checked;
  }
}

// The replacement by module `moduleFile`, or the failure. Running out of
// memory anywhere on the way is failure 7. What outlives the chain is kept
// in static storage; the replacement owns its descriptor: a front end that
// only records the replacement (as the headless one does) leaves it open
// until the next chain replaces it.
Step Prepare(std::string_view moduleFile, std::string_view layout,
             std::span<const int16_t> values) {
  pc::Machine& machine = pc::CurrentMachine();
  static std::string name;
  static pc::Replacement replacement;
  try {
    name.assign(moduleFile);
    if (module_declaration::ValueCount(layout) != values.size()) {
      machine.dos().NoteFailure(
          failure::kSharedBlockMismatch,
          name + " is not given a block of its layout " + std::string(layout));
      return {-1, failure::kSharedBlockMismatch};
    }
    Step step = OpenAndCheck(name, layout, machine.dos().trappingFailures());
    if (step.failure != 0) return step;
    if (replacement.descriptor >= 0) close(replacement.descriptor);
    replacement.descriptor = step.descriptor;
    replacement.path = module_file::AbsolutePath(name);
    replacement.block = platform::CarriedBlock::Of(values);
    replacement.screen = machine.SaveScreen();
    step.replacement = &replacement;
    return step;
  } catch (const std::bad_alloc&) {
    machine.dos().NoteFailure(failure::kOutOfMemory, {});
    return {-1, failure::kOutOfMemory};
  }
}

}  // namespace

// A failure ends the run without unwinding, and so does a replacement:
// nothing that owns memory may be alive in this frame when either happens.
int16_t Chain(std::string_view moduleFile, std::string_view layout,
              std::span<const int16_t> values) {
  const Step step = Prepare(moduleFile, layout, values);
  if (step.opening && pc::CurrentMachine().dos().trappingFailures())
    return step.failure;
  if (step.failure != 0) Fail(step.failure);
  pc::CurrentMachine().Replace(*step.replacement);
}

int16_t Chain(std::string_view moduleFile, const SharedBlock& shared) {
  return Chain(moduleFile, kSharedBlockLayout, shared);
}

}  // namespace platform
