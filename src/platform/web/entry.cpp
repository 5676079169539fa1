// The entry of a module in a web page (the export "start"): the emulated PC
// with the page as its monitor and keyboard, then the program itself. The
// module has no start-up code of its own: static constructors run here.
#include <array>
#include <string>

#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "platform/web/host.h"
#include "platform/web/host_text.h"
#include "platform/web/received.h"
#include "platform/web/web_front_end.h"

extern "C" void __wasm_call_ctors();

namespace {

// A DOS command line holds at most 127 characters.
constexpr std::size_t kLongestCommandLine = 127;

// Where asyncify keeps the stack of a suspended module: a header of two
// addresses (the host sets them), then the space for the saved frames.
alignas(16) std::array<char, 32 * 1024> asyncifyStack;

std::string CommandLine() {
  std::array<char, kLongestCommandLine> text{};
  const std::int32_t length = web::host::CommandLine(
      text.data(), static_cast<std::int32_t>(text.size()));
  return std::string(web::FilledText(text, length));
}

}  // namespace

extern "C" {

[[clang::export_name("asyncify_stack")]] char* AsyncifyStack() {
  return asyncifyStack.data();
}
[[clang::export_name("asyncify_stack_size")]] std::int32_t AsyncifyStackSize() {
  return static_cast<std::int32_t>(asyncifyStack.size());
}

[[clang::export_name("start")]] void Start() {
  __wasm_call_ctors();
  static web::WebFrontEnd frontEnd;
  static pc::Machine machine(frontEnd,
                             web::host::Adapter() == 1
                                 ? pc::Adapter::kMonochrome
                                 : pc::Adapter::kColor,
                             CommandLine());
  pc::SetCurrentMachine(&machine);
  frontEnd.Start(machine);
  const std::optional<web::Carried> carried = web::Received();
  if (carried) machine.LoadScreen(carried->screen);
  ProgramEntry();
  machine.End({pc::Ending::Kind::kExit, 0});
}

}  // extern "C"
