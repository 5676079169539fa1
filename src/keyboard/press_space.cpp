#include "keyboard/key_polling.h"
#include "keyboard/key_wait.h"
#include "windows/windows.h"

namespace {

constexpr int16_t kBottomCentre = 5;

}  // namespace

void PressSpaceToGoOn() {
  PrintOnFrame(kBottomCentre, ContinuePrompt);
  for (;;) {
    platform::CheckPoint();
    // Only a space pressed after this pass begins counts.
    DiscardTypeAhead();
    if (WaitAndReadKey().View() == " ") return;
  }
}
