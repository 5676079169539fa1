// The chain facility in a web page: the module file is requested from the
// page's folder and checked here; the replacement itself is the page's
// (WebFrontEnd::Replace).
#include <algorithm>
#include <string>

#include "platform/failures.h"
#include "platform/module_declaration.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "platform/web/host.h"
#include "platform/web/http_failure.h"
#include "platform/web/module_format.h"
#include "platform/web/received.h"

namespace platform {
namespace {

// Notes failure `number` of module `name` for the report; returns it.
int16_t Noted(std::string_view name, int16_t number, std::string_view why) {
  if (number != 0)
    pc::CurrentMachine().dos().NoteFailure(
        number, std::string(name) + " " + std::string(why));
  return number;
}

// What `poll` gives once it is no longer -1, waiting for the host event
// that ends the page's work in between (keys stay queued meanwhile).
template <typename Poll>
std::int32_t AwaitHost(Poll poll) {
  for (;;) {
    const std::int32_t result = poll();
    if (result >= 0) return result;
    web::host::Wait(-1.0, 0);
  }
}

// Requests module `name`: 0, or the failure.
int16_t Open(std::string_view name) {
  web::host::RequestModule(name.data(), static_cast<std::int32_t>(name.size()));
  const std::int32_t status = AwaitHost(web::host::ModuleAnswer);
  return Noted(name, web::OpenFailure(status), web::OpenReason(status));
}

// Reads the body of the module just opened and checks that it declares
// `layout`: 0, or the failure.
int16_t ReadAndCheck(std::string_view name, std::string_view layout) {
  const std::int32_t size = web::host::ModuleSize();
  if (size < 0) return Noted(name, failure::kDiskMediaError, "cannot be read");
  if (static_cast<std::size_t>(size) > web::module_format::kLargestModule)
    return Noted(name, failure::kOutOfMemory, "is too large");
  std::string module(static_cast<std::size_t>(size), '\0');
  web::host::ModuleBytes(reinterpret_cast<std::uint8_t*>(module.data()), 0,
                         size);
  const int16_t number = web::module_format::Check(module, layout);
  return Noted(
      name, number,
      number == failure::kNotAModule
          ? std::string("is not a WebAssembly module")
          : "does not declare the shared block " + std::string(layout));
}

}  // namespace

// What may outlive this frame without unwinding is kept in static storage.
int16_t Chain(std::string_view moduleFile, std::string_view layout,
              std::span<const int16_t> values) {
  pc::Machine& machine = pc::CurrentMachine();
  if (module_declaration::ValueCount(layout) != values.size())
    Fail(Noted(moduleFile, failure::kSharedBlockMismatch,
               "is not given a block of its layout " + std::string(layout)));
  const int16_t openFailure = Open(moduleFile);
  if (openFailure != 0) {
    if (machine.dos().trappingFailures()) return openFailure;
    Fail(openFailure);
  }
  machine.dos().SetTrappingFailures(false);
  int16_t failure = ReadAndCheck(moduleFile, layout);
  if (failure == 0) {
    web::host::PrepareModule();
    if (AwaitHost(web::host::ModulePrepared) == 0)
      failure = Noted(moduleFile, failure::kModuleNotStarted,
                      "cannot be started by the browser");
  }
  if (failure != 0) Fail(failure);
  static pc::Replacement replacement;
  replacement.path.assign(moduleFile);
  replacement.block = platform::CarriedBlock::Of(values);
  replacement.screen = machine.SaveScreen();
  machine.Replace(replacement);
}

std::size_t ReceivedBlock(std::span<int16_t> values) {
  const std::optional<web::Carried> carried = web::Received();
  return carried ? carried->block.CopyOut(values) : 0;
}

int16_t Chain(std::string_view moduleFile, const SharedBlock& shared) {
  return Chain(moduleFile, kSharedBlockLayout, shared);
}

}  // namespace platform
