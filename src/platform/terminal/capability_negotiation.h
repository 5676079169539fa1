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
  // The answers to the start-up queries come within this time of asking,
  // over a slow link too; until then an Esc byte may begin one of them.
  static constexpr pc::Nanos kAnswerBound = pc::kSecond;

  // Sends the start-up queries at `now`; the first frame waits for their
  // answers at most `patience` (see Awaiting).
  void Ask(TerminalSession& session, pc::Nanos now, pc::Nanos patience);

  // Takes the terminal's answers out of `events` and acts on them: the
  // keyboard reports through `session` (undone on every way out), REP
  // for `renderer`. The other events stay, in their order.
  void TakeAnswers(std::vector<InputEvent>& events, TerminalSession& session,
                   ScreenRenderer& renderer);

  // Whether the first frame is still to wait for the answers, and whether
  // it still waits at `now`: the device attributes, asked for last, are
  // answered last by every terminal; without them the wait ends when the
  // patience runs out.
  bool FirstFrameWaits() const { return patienceEnd_ != 0 && answersEnd_ != 0; }
  bool Awaiting(pc::Nanos now) const {
    return FirstFrameWaits() && now < patienceEnd_;
  }
  pc::Nanos PatienceEnd() const { return patienceEnd_; }
  void FirstFrameShown() { patienceEnd_ = 0; }

  // Until when answers may still come: 0 once they are all in (or when
  // nothing was asked).
  pc::Nanos AnswersEnd() const { return answersEnd_; }

  // Asks where the cursor is; CursorReported() once the answer is taken.
  void AskCursorPosition(TerminalSession& session);
  bool CursorReported() const { return cursorReported_; }

 private:
  // No keyboard protocol has been chosen yet.
  bool keyboardOpen_ = true;
  bool cursorReported_ = false;
  pc::Nanos patienceEnd_ = 0;
  pc::Nanos answersEnd_ = 0;
};

}  // namespace terminal
