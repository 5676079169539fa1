// The platform services on the emulated PC. The chain facility is in
// chain.cpp.
#include "platform/blanks.h"
#include "platform/console_services.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "platform/ticks.h"

namespace platform {
namespace {
// Looked up anew on each call, so a service acts on the machine that is current at that moment.
pc::Machine& M() { return pc::CurrentMachine(); }
}  // namespace

std::string_view CommandLine() {
  return WithoutLeadingBlanks(M().dos().commandLine());
}
Console& TheConsole() { return M().console(); }

bool KeyAvailable() { return M().KeyAvailable(); }
KeyCode ReadKey() { return M().ReadKey(); }

int16_t DefineKeyTrap(std::uint8_t flags, std::uint8_t scanCode) {
  return M().keyTrap().Define(flags, scanCode);
}
void SetKeyTrapTarget(int16_t definition, TrapTarget target) {
  M().keyTrap().SetTarget(definition, target);
}
void CheckPoint() { M().keyTrap().RunPending(); }

void Tone(int16_t hertz, int16_t ticks) { M().Tone(hertz, ticks); }

// WaitForTicks returns the ticks to take off the count, so a wait may come back in parts: if 18
// are due and it returns 5, 13 remain. A count of zero or less returns at once, without a check
// point.
void TimedWait(TenthSeconds duration) {
  for (int ticks = TicksFor(duration.tenths); ticks > 0;) {
    ticks -= M().WaitForTicks(ticks);
    CheckPoint();
  }
}

void TrapFailures(bool on) { M().dos().SetTrappingFailures(on); }
void Fail(int16_t number) { M().End({pc::Ending::Kind::kFailure, number}); }
void Exit(int16_t status) { M().End({pc::Ending::Kind::kExit, status}); }

// The mode comes from the machine, but the width is fixed at 80, matching kRowBytes.
VideoMode QueryVideoMode() {
  return {M().VideoMode(), platform::kScreenColumns};
}
std::uint16_t ReadVideoWord(std::uint16_t segment, std::uint16_t offset) {
  return M().ReadVideo(segment, offset);
}
void WriteVideoWord(std::uint16_t segment, std::uint16_t offset,
                    std::uint16_t word) {
  M().WriteVideo(segment, offset, word);
}
std::uint8_t ReadPort(std::uint16_t port) { return M().ReadPort(port); }
void DisableInterrupts() { M().DisableInterrupts(); }
void EnableInterrupts() { M().EnableInterrupts(); }

void NoteWindow(WindowChange change, const ScreenRect& window) {
  M().NoteWindow(change, window);
}

}  // namespace platform
