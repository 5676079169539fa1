// The terminal the program runs on, and every change made to it. Each
// change is kept on an undo list, so that all of them can be taken back
// newest-first on every way out (and made again after a suspension). A
// crash signal restores the terminal with one async-signal-safe write
// and tcsetattr.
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

  // Opens the terminal of standard input and output, close-on-exec, as a
  // description of its own where the device allows (input non-blocking).
  // False when either is not a terminal.
  bool Open();
  int input() const { return input_; }
  int output() const { return output_; }

  // Raw input (no echo, no line editing, no signal keys), output as is.
  void EnterRawMode();
  // Writes `enter` now; `leave` undoes it.
  void Change(std::string_view enter, std::string_view leave);

  // Takes back every change, newest first; Reapply makes them again.
  void Restore();
  void Reapply();

  void Write(std::string_view bytes) const;
  TerminalSize Size() const;

  // Async-signal-safe: what Restore does, for a crash signal.
  static void RestoreAfterCrash();

 private:
  struct Undo {
    std::string enter;
    std::string leave;
    bool rawMode = false;
  };
  void Apply(const Undo& undo) const;
  void PrepareCrashRestore() const;

  int input_ = -1;
  int output_ = -1;
  termios original_{};
  std::vector<Undo> undoList_;
  bool applied_ = false;
};

}  // namespace terminal
