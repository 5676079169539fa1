// Signals brought to the main loop: SIGINT, SIGTERM, SIGHUP, SIGTSTP and
// SIGWINCH are written by their handlers into a pipe that the idle wait
// watches along with the terminal. A crash signal restores the terminal
// at once and ends the program with that signal.
#pragma once

namespace terminal::signals {

using CrashRestore = void (*)();

// Installs the handlers; returns the pipe's read end (non-blocking,
// close-on-exec), or -1 when the pipe cannot be made.
int Install(CrashRestore restore);

// The next signal that arrived, or 0 when none waits.
int TakeArrived();

// Stops the process group as Ctrl+Z would, and returns when it continues.
void StopUntilContinued();

// Ends the process by `signal` with its default action.
[[noreturn]] void DieBy(int signal);

}  // namespace terminal::signals
