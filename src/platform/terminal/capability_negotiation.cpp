#include "platform/terminal/capability_negotiation.h"

#include <vector>

namespace terminal {

void CapabilityNegotiation::Ask(TerminalSession& session, pc::Nanos now,
                                pc::Nanos patience) {
  // The kitty keyboard protocol's flags, the terminfo capability rep
  // (XTGETTCAP, its name in hexadecimal), then the device attributes.
  session.Write("\x1b[?u\x1bP+q726570\x1b\\\x1b[c");
  patienceEnd_ = now + patience;
  answersEnd_ = now + kAnswerBound;
}

void CapabilityNegotiation::TakeAnswers(std::vector<InputEvent>& events,
                                        TerminalSession& session,
                                        ScreenRenderer& renderer) {
  const auto answer = [&](const InputEvent& event) {
    switch (event.kind) {
      case InputEvent::Kind::kKeyboardProtocolReply:
        // The kitty protocol answers before the attributes do.
        if (keyboardOpen_)
          session.Change("\x1b[>1u", "\x1b[<u");  // disambiguate keys
        keyboardOpen_ = false;
        return true;
      case InputEvent::Kind::kDeviceAttributesReply:
        // No kitty protocol: xterm's modified keys are the next best.
        if (keyboardOpen_) session.Change("\x1b[>4;2m", "\x1b[>4m");
        keyboardOpen_ = false;
        answersEnd_ = 0;
        return true;
      case InputEvent::Kind::kRepeatCapabilityReply:
        renderer.SetRepeatAvailable(true);
        return true;
      case InputEvent::Kind::kCursorReport: cursorReported_ = true; return true;
      default: return false;
    }
  };
  // Most pieces of input hold keys alone: a paste is looked through once
  // and not copied.
  const auto isKeyOrControl = [](const InputEvent& event) {
    return event.kind == InputEvent::Kind::kKey ||
           event.kind == InputEvent::Kind::kBreak ||
           event.kind == InputEvent::Kind::kSuspend;
  };
  bool anyAnswer = false;
  for (const InputEvent& event : events)
    if (!isKeyOrControl(event)) anyAnswer = true;
  if (anyAnswer) std::erase_if(events, answer);
}

void CapabilityNegotiation::AskCursorPosition(TerminalSession& session) {
  session.Write("\x1b[6n");
  cursorReported_ = false;
}

}  // namespace terminal
