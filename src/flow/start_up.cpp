#include "flow/start_up.h"

#include "flow/color_mode.h"
#include "flow/escape_trap.h"
#include "flow/hand_over.h"
#include "palette/palette.h"
#include "platform/platform.h"
#include "screens/information_pages.h"
#include "screens/title_screen.h"
#include "windows/window_stack.h"

namespace startup {

// The platform has started the console services before the entry is called.
void StartUp() {
  LoadPalette(ColorModeFor(platform::CommandLine()));
  CreateWindowStack();
  InstallEscapeTrap(HandOver);
  platform::CheckPoint();
  DrawTitleScreen();
  platform::CheckPoint();
  ShowInformationPages();
  platform::CheckPoint();
  HandOver();
}

}  // namespace startup
