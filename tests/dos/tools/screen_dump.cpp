// SCREEN.COM: writes the text-mode video memory to the file named on its
// command line, so that a test sees what a program left on the screen.
#include "platform/dos/command_tail.h"
#include "platform/dos/machine_access.h"
#include "platform/dos/test_hooks.h"

extern "C" [[noreturn]] void DosMain() {
  dos::ReadCommandTail();
  dos::test_hooks::WriteScreen(dos::CommandTail());
  dos::Registers r;
  r.ax = dos::Word(0x4C, 0);
  dos::Interrupt<0x21>(r);
  for (;;) {
  }
}
