// The chain facility in a web page: the module file is requested from the
// page's folder and checked here; the replacement itself is the page's
// (WebFrontEnd::Replace).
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

// Reads the body of the module just opened and checks it.
int16_t ReadAndCheck() {
  const std::int32_t size = web::host::ReadModule();
  if (size < 0) return failure::kDiskMediaError;
  if (static_cast<std::size_t>(size) > web::module_format::kLargestModule)
    return failure::kOutOfMemory;
  std::string module(static_cast<std::size_t>(size), '\0');
  web::host::ModuleBytes(reinterpret_cast<std::uint8_t*>(module.data()), 0,
                         size);
  return web::module_format::Check(module,
                                   module_declaration::kSharedBlockLayout);
}

}  // namespace

// What may outlive this frame without unwinding is kept in static storage.
int16_t Chain(std::string_view moduleFile, const SharedBlock& shared) {
  pc::Machine& machine = pc::CurrentMachine();
  const int16_t openFailure = web::OpenFailure(web::host::OpenModule(
      moduleFile.data(), static_cast<std::int32_t>(moduleFile.size())));
  if (openFailure != 0) {
    if (machine.trappingFailures()) return openFailure;
    Fail(openFailure);
  }
  machine.SetTrappingFailures(false);
  const int16_t failure = ReadAndCheck();
  if (failure != 0) Fail(failure);
  static pc::Replacement replacement;
  replacement.path.assign(moduleFile);
  replacement.shared = shared;
  replacement.screen = machine.SaveScreen();
  machine.Replace(replacement);
}

bool ReceivedSharedBlock(SharedBlock& shared) {
  const std::optional<web::Carried> carried = web::Received();
  if (carried) shared = carried->shared;
  return carried.has_value();
}

}  // namespace platform
