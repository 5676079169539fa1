/*
 * Waits for a key pressed after earlier ones are dropped; which key it is does not matter.
 */
#include "prompts/key_polling.h"
#include "prompts/key_wait.h"
#include "windows/windows.h"

namespace startup {

void PressAnyKeyToEnd() {
  PrintOnFrame(FramePosition::kBottomCenter, kEndPrompt);
  WaitForAnyKey();
}

void WaitForAnyKey() {
  platform::CheckPoint();
  DiscardTypeAhead();
  WaitAndReadKey();
}

}  // namespace startup
