// The start-up module's driver: palette, window stack, Esc trap, then the
// title, the information pages and the hand-over. Does not return.
#pragma once

namespace startup {

void StartUp();

}  // namespace startup
