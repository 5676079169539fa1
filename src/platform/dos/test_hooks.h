// Hooks for the end-to-end tests in DOSBox, active only in the test build
// (test_hooks.cpp); the release programs link no_test_hooks.cpp.
// The test build writes C:\READY.TXT once its handlers are installed, and
// on F12 writes the text-mode video memory to the next free C:\DUMPn.BIN
// at the next key poll or timer tick of a wait.
#pragma once

#include <cstdint>
#include <string_view>

namespace dos::test_hooks {

void OnStarted();
// From the keyboard interrupt: true when the press is the hooks' own.
bool OnKeyPress(std::uint8_t scanCode);
// From the key polls and timed waits of the main program.
void AtWait();

// Writes the text-mode video memory, 80 x 25 cells of character and
// attribute, to the file `name`.
void WriteScreen(std::string_view name);

}  // namespace dos::test_hooks
