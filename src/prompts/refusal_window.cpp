#include "prompts/refusal_window.h"

#include "palette/palette.h"
#include "platform/platform.h"
#include "prompts/key_wait.h"
#include "windows/windows.h"

namespace startup {

namespace {

constexpr int16_t kBeepHertz = 500;
constexpr int16_t kBeepTicks = 3;

}  // namespace

void Beep() { platform::Tone(kBeepHertz, kBeepTicks); }

void ShowRefusalWindow(std::string_view message) {
  // The tone plays on while the window grows.
  Beep();
  platform::CheckPoint();
  // Rows 22 to 24 across the screen.
  OpenWindow({22, 1, 3, 80},
             ColorAttribute(palette.LightColor, palette.WindowBackColor),
             FrameStyle::kDoubleAcrossSingleDown, Shadow::kNone,
             Growth::kFromCentre);
  platform::CheckPoint();
  PrintCentered(1, message);
  platform::CheckPoint();
  // The refusal prompt alone on the frame line: the wait writes no prompt.
  PrintOnFrame(FramePosition::kBottomCenter, kRefusalPrompt);
  platform::CheckPoint();
  WaitForSpaceBar();
  platform::CheckPoint();
  RemoveWindow();
}

}  // namespace startup
