/*
 * Draws the dialog from kRecoveryDialog, waits for Enter and removes the window, with check points
 * between the steps.
 */
#include "flow/recovery_dialog.h"

#include "platform/platform.h"
#include "prompts/key_wait.h"
#include "windows/windows.h"

namespace startup {

void AskForFirstDisk() {
  const RecoveryDialogLayout& d = kRecoveryDialog;
  OpenStyledWindow(d.window, d.style);
  platform::CheckPoint();
  for (const DialogLine& line : d.lines) {
    PrintAt(line.row, line.col, line.text);
    platform::CheckPoint();
  }
  // Not zero-terminated, so the view below needs the explicit length of 1.
  const char enter[] = {13};
  WaitForKey(std::string_view(enter, sizeof enter), d.refusal);
  platform::CheckPoint();
  RemoveWindow();
}

}  // namespace startup
