// What the terminal can do beyond what its name says, asked for at the
// start and read from its answers: the kitty keyboard protocol (or else
// xterm's modified keys) and repeating characters (REP); and, at the end,
// the cursor position report that shows its answers are all in.
#pragma once

#include <vector>

#include "platform/pc/time.h"
#include "platform/terminal/input_event.h"
#include "platform/terminal/screen_renderer.h"
#include "platform/terminal/terminal_session.h"

namespace terminal {

class CapabilityNegotiation {
 public:
  // Sends the start-up queries at `now`; their answers are waited for at
  // most `patience` (see Awaiting).
  void Ask(TerminalSession& session, pc::Nanos now, pc::Nanos patience);

  // Takes the terminal's answers out of `events` and acts on them: the
  // keyboard reports through `session` (undone on every way out), REP
  // for `renderer`. The other events stay, in their order.
  void TakeAnswers(std::vector<InputEvent>& events, TerminalSession& session,
                   ScreenRenderer& renderer);

  // Whether answers to the start-up queries may still come at `now`: the
  // device attributes, asked for last, are answered last by every
  // terminal; without them the questions close when the patience runs out.
  bool Awaiting(pc::Nanos now) const {
    return open_ && now < askedAt_ + patience_;
  }
  pc::Nanos AnswersDue() const { return askedAt_ + patience_; }

  // Asks where the cursor is; CursorReported() once the answer is taken.
  void AskCursorPosition(TerminalSession& session);
  bool CursorReported() const { return cursorReported_; }

 private:
  bool open_ = false;
  // No keyboard protocol has been chosen yet.
  bool keyboardOpen_ = true;
  bool cursorReported_ = false;
  pc::Nanos askedAt_ = 0;
  pc::Nanos patience_ = 0;
};

}  // namespace terminal
