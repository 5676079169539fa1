// The terminal the program runs on, and every change made to it. Each
// change is kept on an undo list, so that all of them can be taken back
// newest-first on every way out (and made again after a suspension). A
// crash signal restores the terminal the same way, async-signal-safe.
//
// Output never blocks: what the terminal does not take at once stays
// pending, and goes out first when it takes more. A way out drops what is
// pending and gives the terminal a bounded time for the bytes that put it
// back; one that reads nothing in that time loses what it has not read,
// and gets only those.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>
#include <vector>

namespace terminal {

struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

class TerminalSession {
 public:
  TerminalSession() = default;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  ~TerminalSession();

  // Opens the terminal of standard input and output, close-on-exec and
  // non-blocking, as a description of its own where the device allows:
  // one for both ways when they are the same terminal, else one each.
  // 0 when open; ENOTTY when either is not a terminal; otherwise the errno
  // of the step that failed (EMFILE with no descriptor left, say).
  int Open();
  int input() const { return input_; }
  int output() const { return output_; }  // may be input()
  // Whether reading the input may block: a description shared with the
  // shell, read only once poll says there is input.
  bool InputMayBlock() const { return inputShared_; }

  // Raw input (no echo, no line editing, no signal keys), output as is.
  void EnterRawMode();
  // Sends `enter` with the next output (Write, Flush, or the next wait,
  // which takes output still pending); `leave` undoes it.
  void Change(std::string_view enter, std::string_view leave);

  // Takes back every change, newest first; Reapply makes them again.
  void Restore();
  void Reapply();

  // Sends `bytes` after what is pending, as far as the terminal takes them.
  void Write(std::string_view bytes);
  // Sends what is pending as far as the terminal takes it; true when
  // nothing is left.
  bool Flush();
  bool OutputPending() const { return !pending_.empty(); }
  // The last output went out only in part: the terminal has not taken it.
  bool Stalled() const { return stalled_; }
  // Raw mode again after a stop that another program may have seen.
  void ReapplyRawMode() const;
  // A line on standard error, in a bounded time when that is this terminal.
  void Report(std::string_view line) const;
  TerminalSize Size() const;

  // Async-signal-safe: what Restore does, for a crash signal.
  static void RestoreAfterCrash();

 private:
  struct Undo {
    std::string enter;
    std::string leave;
    bool rawMode = false;
  };
  void Apply(const Undo& undo);
  void PrepareCrashRestore() const;

  int input_ = -1;
  int output_ = -1;
  // The file status flags of an output description shared with the shell
  // (made non-blocking only while in raw mode); -1 when it is our own.
  int sharedFlags_ = -1;
  bool inputShared_ = false;
  termios original_{};
  std::string pending_;
  std::vector<Undo> undoList_;
  bool applied_ = false;
  bool stalled_ = false;
};

}  // namespace terminal
