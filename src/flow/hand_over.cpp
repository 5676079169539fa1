#include "flow/hand_over.h"

#include "flow/recovery_dialog.h"
#include "palette/hand_over_contract.h"
#include "platform/failures.h"
#include "platform/platform.h"

namespace startup {

// Trapping is armed again on every attempt, also when Esc re-enters here
// from the dialog's key wait, so a missing file at that attempt brings the
// dialog back instead of ending the program.
void HandOver() {
  for (;;) {
    platform::TrapFailures(true);
    platform::CheckPoint();
    const int16_t failure =
        platform::Chain(kMenuModuleFile, HandOverBlockFor(palette));
    if (failure != platform::failure::kFileNotFound) {
      platform::TrapFailures(false);
      platform::Fail(failure);
    }
    platform::CheckPoint();
    AskForFirstDisk();
    platform::CheckPoint();
  }
}

}  // namespace startup
