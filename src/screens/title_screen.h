// The full-screen title: a frame of block bars around "ZIBEK" over "DOS",
// drawn through the console.
#pragma once

namespace startup {

void DrawTitleScreen();

}  // namespace startup
