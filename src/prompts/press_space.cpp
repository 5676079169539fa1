#include "prompts/key_polling.h"
#include "prompts/key_wait.h"
#include "windows/windows.h"

namespace startup {

void PressSpaceToGoOn() {
  PrintOnFrame(FramePosition::kBottomCenter, kContinuePrompt);
  WaitForSpaceBar();
}

void WaitForSpaceBar() {
  for (;;) {
    platform::CheckPoint();
    // Only a space pressed after this pass begins counts.
    DiscardTypeAhead();
    if (WaitAndReadKey().View() == " ") return;
  }
}

}  // namespace startup
