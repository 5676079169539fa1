// The chain facility on DOS: the module file is opened with the DOS error
// codes mapped to the numbered failures, its declaration checked, and the
// module run with EXEC (INT 21h, 4Bh) while this program waits in memory;
// this program then ends with the module's exit code.

#include <algorithm>
#include <array>

#include "platform/console_services.h"
#include "platform/dos/carrier.h"
#include "platform/dos/command_tail.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/failed_file.h"
#include "platform/dos/interrupt_handlers.h"
#include "platform/dos/machine_access.h"
#include "platform/dos/module_declaration.h"
#include "platform/dos/open_failure.h"
#include "platform/dos/program.h"
#include "platform/dos/screen.h"
#include "platform/failures.h"
#include "platform/module_declaration.h"
#include "platform/platform.h"

// EXEC may change every register, SS and SP included (and the module the
// upper halves of the 32-bit ones), so SS:ESP are kept in variables that
// the code segment reaches and every other register counts as changed.
extern "C" {
[[gnu::used]] std::uint32_t execSavedStack;
[[gnu::used]] std::uint16_t execSavedStackSegment;
}

namespace dos {
namespace {

namespace failure = platform::failure;

constexpr std::uint16_t kFirstFcb = 0x5C;
constexpr std::uint16_t kSecondFcb = 0x6C;
constexpr std::uint16_t kInsufficientMemory = 8;

bool trappingFailures = false;

// The EXEC parameter block: environment (0 = a copy of ours), the command
// tail and the two file control blocks, as far pointers.
struct [[gnu::packed]] ExecParameters {
  std::uint16_t environment = 0;
  std::uint16_t tailOffset = 0;
  std::uint16_t tailSegment = 0;
  std::uint16_t firstFcbOffset = kFirstFcb;
  std::uint16_t firstFcbSegment = 0;
  std::uint16_t secondFcbOffset = kSecondFcb;
  std::uint16_t secondFcbSegment = 0;
};

// A length byte, the text and a carriage return.
std::array<char, carrier::kLongestTail + 2> tail{};
ExecParameters parameters;

// Reads the open module file as far as its check for `layout` needs: 0, or
// the failure number. The break keys end the program between two reads.
int16_t CheckModuleFile(std::uint16_t handle, std::string_view layout) {
  std::uint32_t size = 0;
  if (SizeOf(handle, size).failed) return ReadFailure(TakeCriticalError());
  ModuleScan scan(size, layout);
  while (!scan.Decided()) {
    EndOnBreakKey();
    const FileResult got = Read(handle, scan.Space());
    if (got.failed) return ReadFailure(TakeCriticalError());
    scan.Took(got.value);
  }
  return scan.verdict();
}

// The steps below are inlined into each of the two chains: the start-up
// module links only its own, and it is as small as a chain of one kind.

[[gnu::always_inline]] inline FileResult Execute(std::uint32_t path,
                                                 const ExecParameters& block) {
  std::uint32_t ax = Word(0x4B, 0x00);
  std::uint32_t dx = path;
  std::uint32_t bx = reinterpret_cast<std::uintptr_t>(&block);
  bool carry;
  asm volatile(
      "pushl %%ebp\n\t"
      "pushw %%ds\n\t"
      "pushw %%es\n\t"
      "movl %%esp, %%cs:execSavedStack\n\t"
      "movw %%ss, %%cs:execSavedStackSegment\n\t"
      "int $0x21\n\t"
      "cli\n\t"
      "movw %%cs:execSavedStackSegment, %%ss\n\t"
      "movl %%cs:execSavedStack, %%esp\n\t"
      "sti\n\t"
      "popw %%es\n\t"
      "popw %%ds\n\t"
      "popl %%ebp"
      : "+a"(ax), "+b"(bx), "+d"(dx), "=@ccc"(carry)
      :
      : "ecx", "esi", "edi", "memory");
  return {static_cast<std::uint16_t>(ax), carry};
}

[[gnu::always_inline]] inline std::uint8_t ModuleExitCode() {
  Registers r;
  r.ax = Word(0x4D, 0);
  Interrupt<0x21>(r);
  return static_cast<std::uint8_t>(r.ax);
}

[[noreturn, gnu::always_inline]] inline void RunModule(
    std::string_view moduleFile, std::span<const int16_t> values) {
  const platform::Console& console = platform::TheConsole();
  const std::size_t length =
      carrier::Encode(values, console.foreground(), console.background(),
                      std::span<char, carrier::kLongestTail>(
                          tail.data() + 1, carrier::kLongestTail));
  tail[0] = static_cast<char>(length);
  tail[length + 1] = '\r';
  const std::uint16_t segment = CodeSegment();
  parameters.tailOffset =
      static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(tail.data()));
  parameters.tailSegment = segment;
  parameters.firstFcbSegment = segment;
  parameters.secondFcbSegment = segment;
  // The module installs its own handlers; ours must not see its keys.
  RestoreMachine();
  const FileResult run = Execute(AsciizPath(moduleFile), parameters);
  if (run.failed) {
    const int16_t number = run.value == kInsufficientMemory
                               ? failure::kOutOfMemory
                               : failure::kModuleNotStarted;
    NoteFailedFile(number, moduleFile);
    platform::Fail(number);
  }
  EndProgram(ModuleExitCode());
}

// Opens module `moduleFile` and checks that it declares `layout`: 0, or the
// failure to open it while failures are trapped. Any other failure ends
// the program.
[[gnu::always_inline]] inline int16_t OpenAndCheckModule(
    std::string_view moduleFile, std::string_view layout) {
  TakeCriticalError();
  const FileResult opened = OpenForReading(moduleFile);
  if (opened.failed) {
    const int16_t number = OpenFailure(opened.value, TakeCriticalError());
    // Noted also when trapped: the caller may end by it.
    NoteFailedFile(number, moduleFile);
    if (trappingFailures) return number;
    platform::Fail(number);
  }
  trappingFailures = false;
  const int16_t number = CheckModuleFile(opened.value, layout);
  Close(opened.value);
  if (number != 0) {
    NoteFailedFile(number, moduleFile);
    platform::Fail(number);
  }
  return 0;
}

}  // namespace
}  // namespace dos

namespace platform {

void TrapFailures(bool on) { dos::trappingFailures = on; }

// The start-up module's block fits its layout by its type.
int16_t Chain(std::string_view moduleFile, const SharedBlock& shared) {
  const int16_t failure =
      dos::OpenAndCheckModule(moduleFile, kSharedBlockLayout);
  if (failure != 0) return failure;
  dos::RunModule(moduleFile, shared);
}

int16_t Chain(std::string_view moduleFile, std::string_view layout,
              std::span<const int16_t> values) {
  if (module_declaration::ValueCount(layout) != values.size()) {
    dos::NoteFailedFile(failure::kSharedBlockMismatch, moduleFile);
    Fail(failure::kSharedBlockMismatch);
  }
  const int16_t failure = dos::OpenAndCheckModule(moduleFile, layout);
  if (failure != 0) return failure;
  dos::RunModule(moduleFile, values);
}

std::size_t ReceivedBlock(std::span<int16_t> values) {
  const std::optional<dos::carrier::Carried> carried =
      dos::carrier::Decode(dos::CommandTail());
  return carried ? carried->block.CopyOut(values) : 0;
}

}  // namespace platform
