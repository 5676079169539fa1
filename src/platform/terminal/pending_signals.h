// The program's signals. A crash signal restores the terminal at once and
// ends the program by that signal. Every other signal whose default action
// ends the program, and SIGTSTP, SIGCONT and SIGWINCH, is recorded as
// pending, one flag per signal: they are blocked but in Poll, which lets
// them in with ppoll's own mask and which a pending signal ends at once.
// One that came stays blocked until the main loop takes it: however often
// a signal comes before the loop looks, it is acted on once, no signal is
// lost, and no storm keeps the loop from running. Window changes and
// continues are taken at most once per 20 ms: a storm of them is one
// redraw per 20 ms.
#pragma once

#include <poll.h>
#include <time.h>

namespace terminal::signals {

using CrashRestore = void (*)();

// Installs the handlers. Needs no descriptor and cannot fail: a signal
// ignored when the program started stays ignored (as nohup asks), every
// other one is handled.
void Install(CrashRestore restore);

// Whether a signal TakeArrived gives asks the program to end: every one
// but SIGTSTP, SIGCONT and SIGWINCH.
bool EndsProgram(int signal);

// The next pending signal, each taken once however often it came, the
// ones that end the program first; 0 when none is pending. A SIGCONT takes
// back a SIGTSTP that is still pending: the stop it asked for is over.
int TakeArrived();

// ppoll on `watched` until a descriptor is ready, `timeout` passes (none:
// nullptr) or a signal is pending, also one sent before the call. Returns
// what ppoll returns, 0 when a signal ended it.
int Poll(pollfd* watched, nfds_t count, const timespec* timeout);

// Before an exec: an ending signal that came and is not taken yet, also
// one still waiting in the kernel (blocked since the last wait); 0 when
// none did.
int TakeEnding();

// Just before an exec: every handled signal to its default action, then
// none of them blocked. One that comes before the exec ends the program by
// its default action; the next program receives the rest.
void ReleaseForExec();

// Stops the process group as Ctrl+Z would, and returns when it continues:
// what a SIGTSTP that TakeArrived gave asks for. Does not stop when a
// SIGCONT came after that SIGTSTP was taken, at any moment.
void StopUntilContinued();

// Ends the process by `signal` with its default action.
[[noreturn]] void DieBy(int signal);

// Ends the program as the terminal's interrupt key would: SIGINT to the
// whole process group (a calling script stops too), and this process by it.
[[noreturn]] void Interrupt();

}  // namespace terminal::signals
