#include "keyboard/key_polling.h"
#include "keyboard/key_wait.h"
#include "windows/windows.h"

namespace {}  // namespace

void PressSpaceToGoOn() {
  PrintOnFrame(kFrameBottomCenter, ContinuePrompt);
  for (;;) {
    platform::CheckPoint();
    // Only a space pressed after this pass begins counts.
    DiscardTypeAhead();
    if (WaitAndReadKey().View() == " ") return;
  }
}
