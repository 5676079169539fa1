/*
 * Passes each console call to the one Console that TheConsole returns, so position, colours and a
 * deferred scroll carry over between calls.
 */
#include "platform/console_services.h"

#include "platform/platform.h"

namespace platform {

void ClearScreen() { TheConsole().Clear(); }
void SetColor(int16_t foreground) { TheConsole().SetColor(foreground); }
void SetColor(int16_t foreground, int16_t background) {
  TheConsole().SetColor(foreground, background);
}
void MoveCursor(int16_t row, int16_t col) { TheConsole().MoveCursor(row, col); }
void Print(std::string_view text) { TheConsole().Print(text); }
void LineEnd() { TheConsole().LineEnd(); }

}  // namespace platform
