// The front end of a real terminal: runs the emulated PC at wall-clock
// pace, shows its screen at each vertical retrace, turns terminal input
// into key presses, and puts the terminal back on every way out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/terminal/capability_negotiation.h"
#include "platform/terminal/screen_renderer.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/timed_input_decoder.h"

namespace terminal {

class TerminalFrontEnd final : public pc::FrontEnd {
 public:
  // `program` leads the report of a failure.
  TerminalFrontEnd(TerminalSession& session, ColorDepth depth,
                   std::string program);

  // Takes the terminal over: raw mode, the alternate screen, the cursor
  // hidden, the richest keyboard reports the terminal offers.
  void Start(pc::Machine& machine);

  void AdvanceTo(pc::Machine& machine, pc::Nanos deadline,
                 bool wakeOnKey) override;
  void OnFrame(const pc::Machine& machine) override;
  void OnTone(int16_t hertz, int16_t ticks) override;
  [[noreturn]] void Replace(pc::Machine& machine,
                            const pc::Replacement& replacement) override;
  [[noreturn]] void End(pc::Machine& machine,
                        const pc::Ending& ending) override;

 private:
  pc::Nanos Elapsed() const;
  // While the terminal is too small to show the screen, the PC stands
  // still: its clock stops and key presses wait until the window fits.
  void StandStill(pc::Machine& machine);
  // Sleeps until input, a signal or `wallDeadline` (kForever: no limit).
  // False when it only ran out: no input came.
  bool Wait(pc::Nanos wallDeadline);
  // Signals, output still owed and, with `readInput`, the terminal's input.
  void TakeInput(pc::Machine& machine, bool readInput = true);
  // Decodes one piece of what the terminal has sent into events_, taking
  // out the answers to the front end's queries.
  enum class InputRead : std::uint8_t { kNothing, kSome, kGone };
  InputRead ReadInput();
  // Reads input until the start-up queries are answered or the first
  // frame's patience is up; the keys read stay in events_.
  void AwaitAnswers();
  // Presses the keys of events_, read at `now`.
  void Dispatch(pc::Machine& machine, pc::Nanos now);
  void OnSignal(pc::Machine& machine, int signal);
  [[noreturn]] void DieBy(int signal);
  void Suspend(pc::Machine& machine);
  void CheckSize(const pc::Machine& machine);
  void Show(const pc::Machine& machine);
  // The terminal's bell at `now`, once for a burst.
  void RingBell(pc::Nanos now);
  // Reads what the terminal still has to send, so that no key report
  // reaches the next program.
  void DrainInput();
  // "program: Failure N: message (reason)".
  std::string FailureReport(int16_t number, std::string_view reason) const;
  [[noreturn]] void Leave(int status, const std::string& report);
  // Ends as the terminal's interrupt key would (Ctrl+C in cooked mode).
  [[noreturn]] void Interrupt();

  TerminalSession& session_;
  std::string program_;
  ScreenRenderer renderer_;
  CapabilityNegotiation negotiation_;
  TimedInputDecoder decoder_;
  std::vector<InputEvent> events_;
  std::vector<pc::KeyPress> heldKeys_;  // while the terminal is too small
  bool onLinuxConsole_ = false;
  bool tooSmall_ = false;
  // A frame waits for the terminal to take the output before it.
  bool frameOwed_ = false;
  pc::Nanos wallStart_ = 0;  // monotonic clock at virtual time 0
  pc::Nanos lastBell_ = 0;
  pc::Nanos readAt_ = 0;  // when the last piece of input was read
  // That of the batch of input being pressed; kForever outside one.
  pc::Nanos batchTime_ = pc::kForever;
  // Virtual time before this needs no wait: the next vertical retrace
  // after the wall clock as last read.
  pc::Nanos horizon_ = 0;
};

}  // namespace terminal
