// The entry from the start-up code, and the ends of the program.
#include "platform/dos/program.h"

#include <string_view>

#include "platform/console_services.h"
#include "platform/dos/carrier.h"
#include "platform/dos/command_tail.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/failed_file.h"
#include "platform/dos/interrupt_handlers.h"
#include "platform/dos/machine_access.h"
#include "platform/dos/program_name.h"
#include "platform/dos/screen.h"
#include "platform/dos/sound_and_time.h"
#include "platform/dos/test_hooks.h"
#include "platform/dos/usage_answer.h"
#include "platform/failures.h"
#include "platform/platform.h"

extern "C" char __program_end[];

namespace dos {
namespace {

// "STARTUP: Failure 200: Not a valid module (MENUDOS.TBC)".
void WriteReport(int16_t number) {
  WriteStandardOutput("\r\n");
  WriteStandardOutput(
      platform::failure::Report(number, ProgramName(), FailedFile(number))
          .View());
  WriteStandardOutput("\r\n");
}

// The program's memory block shrunk to what it uses (INT 21h, 4Ah), so
// that a chained module finds room.
void ShrinkMemory() {
  const auto end = reinterpret_cast<std::uintptr_t>(__program_end);
  Registers r;
  r.ax = Word(0x4A, 0);
  r.bx = static_cast<std::uint32_t>((end + 15) / 16);
  Interrupt<0x21>(r);  // ES is the program segment prefix
}

[[noreturn]] void Terminate(std::uint8_t status) {
  Registers r;
  r.ax = Word(0x4C, status);
  Interrupt<0x21>(r);
  for (;;) {
  }
}

}  // namespace

void RestoreMachine() {
  RemoveHandlers();
  SpeakerOff();
  RestoreCursor();
}

void EndProgram(std::uint8_t status) {
  RestoreMachine();
  Terminate(status);
}

// As well-behaved DOS programs do on a break: nothing of the program's
// screen stays behind the prompt.
void EndByBreak() {
  RestoreMachine();
  ClearForPrompt();
  Terminate(kBreakStatus);
}

}  // namespace dos

namespace platform {

// The report follows the console's output, written by DOS once the cursor
// is back.
void Fail(int16_t number) {
  dos::RestoreMachine();
  dos::WriteReport(number);
  dos::Terminate(static_cast<std::uint8_t>(number));
}

void Exit(int16_t status) {
  dos::EndProgram(static_cast<std::uint8_t>(status));
}

}  // namespace platform

extern "C" [[noreturn]] void DosMain() {
  dos::ReadCommandTail();
  if (dos::AnswerUsageRequest()) dos::Terminate(0);
  dos::StartScreen();
  if (const auto carried = dos::carrier::Decode(dos::CommandTail()))
    platform::TheConsole().SetColor(carried->foreground, carried->background);
  dos::ShrinkMemory();
  dos::InstallHandlers();
  dos::test_hooks::OnStarted();
  ProgramEntry();
  dos::EndProgram(0);
}

extern "C" [[noreturn]] void OnControlCInterrupt() { dos::EndByBreak(); }

// DOS ends the program once the critical-error handler returns.
extern "C" void OnAbortingCriticalError() { dos::RestoreMachine(); }
