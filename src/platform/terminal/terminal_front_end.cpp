#include "platform/terminal/terminal_front_end.h"

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/failures.h"
#include "platform/pc/carrier.h"
#include "platform/terminal/console_keyboard.h"
#include "platform/terminal/environment.h"
#include "platform/terminal/monotonic_clock.h"
#include "platform/terminal/pending_signals.h"

namespace terminal {
namespace {

using pc::kForever;
using pc::kMillisecond;
using pc::Nanos;

// Answers to the final cursor position query come within this time.
constexpr Nanos kDrainTime = 100 * kMillisecond;
// How far virtual time may run ahead of the wall clock while nothing new
// shows: a few frames.
constexpr Nanos kRunAhead = 60 * kMillisecond;
// The bell of a burst of dropped keys rings once.
constexpr Nanos kBellInterval = 100 * kMillisecond;
// Keys held while the terminal is too small: what the PC's keyboard
// buffer holds.
constexpr std::size_t kHeldKeys = pc::Keyboard::kBufferSize;

constexpr int kFailureStatus = 1;

constexpr char kBeginSynchronizedUpdate[] = "\x1b[?2026h";
constexpr char kEndSynchronizedUpdate[] = "\x1b[?2026l";

Nanos Monotonic() { return static_cast<Nanos>(MonotonicNanos()); }

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(TerminalSession& session, ColorDepth depth,
                                   std::string program)
    : session_(session),
      program_(std::move(program)),
      renderer_(depth),
      wallStart_(Monotonic()) {}

Nanos TerminalFrontEnd::Elapsed() const { return Monotonic() - wallStart_; }

void TerminalFrontEnd::Start(pc::Machine& machine) {
  // A PC's retrace phase at power-on is arbitrary: the clock starts where
  // the first vertical retrace comes at once, so that the first screen the
  // program draws shows as soon as it waits.
  wallStart_ = Monotonic() - machine.timing().NextFrameStart(machine.now());
  signals::Install(&TerminalSession::RestoreAfterCrash);
  onLinuxConsole_ = ConsoleKeyboardFlags(session_.input()).has_value();
  // Undone last: the colours are plain again whatever the way out.
  session_.Change("", "\x1b[0m");
  session_.EnterRawMode();
  // The display goes from what it showed straight to the first screen,
  // without the empty alternate screen in between.
  session_.Write(kBeginSynchronizedUpdate);
  session_.Change("\x1b[?1049h", "\x1b[?1049l");  // the alternate screen
  // Undone before the alternate screen is left: a terminal without one
  // keeps no picture, and the shell's prompt starts at the top.
  session_.Change("", "\x1b[0m\x1b[H\x1b[2J");
  session_.Change("\x1b[?25l", "\x1b[?25h");  // the cursor hidden
  renderer_.SetBackgroundColorErase(TerminalErasesWithBackground());
  // The first frame waits for the answers at most a frame.
  const pc::CrtTiming& timing = machine.timing();
  const Nanos firstFrame = timing.NextFrameStart(0);
  if (!onLinuxConsole_) {
    negotiation_.Ask(session_, Elapsed(),
                     timing.NextFrameStart(firstFrame) - firstFrame);
    decoder_.ExpectAnswersUntil(negotiation_.AnswersEnd());
  }
  CheckSize(machine);
  session_.Write(kEndSynchronizedUpdate);
}

// ------------------------------------------------------------------ time

void TerminalFrontEnd::AdvanceTo(pc::Machine& machine, Nanos deadline,
                                 bool wakeOnKey) {
  // What the terminal shows changes only at a vertical retrace: up to the
  // next one, virtual time runs as fast as the program goes.
  if (deadline < horizon_) {
    machine.SetNow(deadline);
    return;
  }
  // With nothing new to show and no key that could end the wait, virtual
  // time runs on ahead of the wall clock, by a bound: the next frame that
  // shows something waits for its time, and input is still read at each
  // retrace.
  if (!wakeOnKey && !machine.VideoChanged() && !machine.InTimedWait() &&
      deadline != kForever && deadline < Elapsed() + kRunAhead) {
    TakeInput(machine);
    machine.SetNow(deadline);
    horizon_ = machine.timing().NextFrameStart(deadline);
    return;
  }
  // Input is looked for once per frame at least, and on waking when the
  // wait did not simply run out; keys read while a frame waited for the
  // terminal's answers are taken at once.
  bool lookForInput = Elapsed() >= horizon_;
  // Nor does it change when a wait ends between two retraces: such a wait
  // sleeps on to the next one, where the program's next frame then shows
  // without a sleep of its own.
  const Nanos wakeAt = deadline == kForever
                           ? kForever
                           : machine.timing().NextFrameStart(deadline - 1);
  for (bool woken = false;; woken = true) {
    if (woken || lookForInput || !events_.empty())
      TakeInput(machine, lookForInput);
    if (tooSmall_) {
      StandStill(machine);
      continue;
    }
    const Nanos now = Elapsed();
    const bool keyWaitOver = machine.WaitOver(wakeOnKey);
    if (keyWaitOver || wakeAt <= now) {
      machine.SetNow(keyWaitOver ? std::min(now, deadline) : deadline);
      horizon_ = machine.timing().NextFrameStart(now);
      return;
    }
    lookForInput = Wait(std::min(wakeAt, decoder_.FlushTime()));
  }
}

void TerminalFrontEnd::StandStill(pc::Machine& machine) {
  const Nanos stoppedAt = Elapsed();
  while (tooSmall_) {
    Wait(decoder_.FlushTime());
    TakeInput(machine);
  }
  // The time the terminal was too small does not count for the program.
  wallStart_ += Elapsed() - stoppedAt;
  for (const pc::KeyPress& press : heldKeys_) machine.PressKey(press);
  heldKeys_.clear();
}

bool TerminalFrontEnd::Wait(Nanos wallDeadline) {
  // Output the terminal has not taken yet goes on as soon as it has room.
  pollfd watched[2] = {{session_.input(), POLLIN, 0},
                       {session_.output(), POLLOUT, 0}};
  const nfds_t count = session_.OutputPending() ? 2 : 1;
  timespec timeout{};
  timespec* limit = nullptr;
  if (wallDeadline != kForever) {
    const Nanos now = Elapsed();
    const Nanos left = wallDeadline > now ? wallDeadline - now : 0;
    timeout.tv_sec = static_cast<time_t>(left / pc::kSecond);
    timeout.tv_nsec = static_cast<long>(left % pc::kSecond);
    limit = &timeout;
  }
  const int ready = signals::Poll(watched, count, limit);
  return ready != 0 || Elapsed() < wallDeadline;
}

// ----------------------------------------------------------------- input

void TerminalFrontEnd::TakeInput(pc::Machine& machine, bool readInput) {
  while (const int signal = signals::TakeArrived()) OnSignal(machine, signal);
  // Output the terminal had no room for goes on; a frame that waited for it
  // follows once it is all out.
  if (session_.Flush() && frameOwed_) {
    frameOwed_ = false;
    CheckSize(machine);
  }
  while (readInput) {
    const InputRead got = ReadInput();
    // The terminal is gone: end as a hang-up does.
    if (got == InputRead::kGone) OnSignal(machine, SIGHUP);
    if (got != InputRead::kSome) break;
    // Each piece read goes to the keyboard before the next: a paste of any
    // size needs no more memory than one piece.
    Dispatch(machine, readAt_);
  }
  const Nanos now = Elapsed();
  decoder_.FlushIfQuiet(now, events_);
  Dispatch(machine, now);
}

TerminalFrontEnd::InputRead TerminalFrontEnd::ReadInput() {
  char bytes[4096];
  for (;;) {
    // Read only what is there: a blocking descriptor shared with the shell
    // is read once poll says so; our own gives EAGAIN when empty.
    pollfd watched = {session_.input(), POLLIN, 0};
    if (session_.InputMayBlock() && poll(&watched, 1, 0) <= 0)
      return InputRead::kNothing;
    const ssize_t count = read(session_.input(), bytes, sizeof bytes);
    if (count > 0) {
      // The Linux console tells the lock and shift state apart from the
      // bytes: read as the keys come in.
      if (onLinuxConsole_)
        decoder_.SetKeyState(ConsoleKeyboardFlags(session_.input()));
      readAt_ = Elapsed();
      decoder_.Feed({bytes, static_cast<std::size_t>(count)}, readAt_, events_);
      // The terminal's answers leave the key stream here, as they come.
      negotiation_.TakeAnswers(events_, session_, renderer_);
      decoder_.ExpectAnswersUntil(negotiation_.AnswersEnd());
      return InputRead::kSome;
    }
    if (count < 0 && errno == EINTR) continue;
    return count < 0 && errno == EAGAIN ? InputRead::kNothing
                                        : InputRead::kGone;
  }
}

void TerminalFrontEnd::AwaitAnswers() {
  // Keys typed meanwhile end the wait: they wait for no answer.
  while (negotiation_.Awaiting(Elapsed()) && events_.empty())
    if (!Wait(negotiation_.PatienceEnd()) || ReadInput() == InputRead::kGone)
      break;
  negotiation_.FirstFrameShown();
}

void TerminalFrontEnd::Dispatch(pc::Machine& machine, Nanos now) {
  // Keys refused in this batch ring the bell by the time it was read.
  batchTime_ = now;
  std::vector<InputEvent> events;
  events.swap(events_);
  for (const InputEvent& event : events) {
    switch (event.kind) {
      case InputEvent::Kind::kKey:
        // Held as the PC's keyboard buffer would hold them; the rest are
        // refused with its bell.
        if (tooSmall_ && heldKeys_.size() < kHeldKeys)
          heldKeys_.push_back(event.press);
        else if (tooSmall_)
          RingBell(now);
        else
          machine.PressKey(event.press);
        break;
      case InputEvent::Kind::kBreak:
        End(machine, {pc::Ending::Kind::kBreak, 0});
      // Taken as the signal the terminal's own suspend key would send.
      case InputEvent::Kind::kSuspend: raise(SIGTSTP); break;
      default: break;  // the answers are taken as they are read
    }
  }
  batchTime_ = kForever;
  // The list's room goes back for the next piece, so that a paste of any
  // size is taken without a new allocation for each piece.
  events.clear();
  if (events_.empty()) events_.swap(events);
}

void TerminalFrontEnd::OnSignal(pc::Machine& machine, int signal) {
  switch (signal) {
    case SIGTSTP: Suspend(machine); break;
    case SIGCONT:  // stopped by another hand, which may have set its modes
      session_.ReapplyRawMode();
      CheckSize(machine);
      break;
    case SIGWINCH: CheckSize(machine); break;
    default: DieBy(signal);  // a signal that ends the program
  }
}

void TerminalFrontEnd::DieBy(int signal) {
  session_.Restore();
  signals::DieBy(signal);
}

void TerminalFrontEnd::Suspend(pc::Machine& machine) {
  const Nanos stoppedAt = Elapsed();
  session_.Restore();
  signals::StopUntilContinued();
  session_.Reapply();
  // The time spent stopped does not count for the program.
  wallStart_ += Elapsed() - stoppedAt;
  CheckSize(machine);
}

void TerminalFrontEnd::DrainInput() {
  // A terminal that does not take output now will not answer soon either.
  if (!session_.Flush()) return;
  negotiation_.AskCursorPosition(session_);
  const Nanos until = Elapsed() + kDrainTime;
  while (!negotiation_.CursorReported() && Elapsed() < until) {
    pollfd watched = {session_.input(), POLLIN, 0};
    const Nanos left = until - Elapsed();
    timespec timeout = {0, static_cast<long>(std::min(left, kDrainTime))};
    if (ppoll(&watched, 1, &timeout, nullptr) <= 0) continue;
    if (ReadInput() == InputRead::kGone) break;
    events_.clear();
  }
}

// ---------------------------------------------------------------- screen

void TerminalFrontEnd::CheckSize(const pc::Machine& machine) {
  const TerminalSize size = session_.Size();
  tooSmall_ = size.columns > 0 && (size.columns < platform::kScreenColumns ||
                                   size.rows < platform::kScreenRows);
  renderer_.Invalidate(size.columns, size.rows);
  if (tooSmall_) {
    // Line by line, so that a window narrower than a line wraps it.
    if (!session_.Flush()) {
      frameOwed_ = true;
      return;
    }
    session_.Write("\x1b[0m\x1b[H\x1b[2JMake the window at least " +
                   std::to_string(platform::kScreenColumns) + 'x' +
                   std::to_string(platform::kScreenRows) + " (now " +
                   std::to_string(size.columns) + 'x' +
                   std::to_string(size.rows) + "),\r\nor press Ctrl+C to end.");
    return;
  }
  Show(machine);
}

void TerminalFrontEnd::Show(const pc::Machine& machine) {
  if (tooSmall_) return;
  // While the terminal has not taken the last frame the next one waits; it
  // then shows every change made since, at once. Bytes a change queued go
  // out with the frame.
  if (session_.Stalled() && !session_.Flush()) {
    frameOwed_ = true;
    return;
  }
  std::string out;
  renderer_.Render(machine.DisplayedCells(), out);
  session_.Write(out);
}

void TerminalFrontEnd::OnFrame(const pc::Machine& machine) {
  // The first frame waits for what the start-up queries find out.
  if (negotiation_.FirstFrameWaits()) AwaitAnswers();
  Show(machine);
}

void TerminalFrontEnd::OnTone(int16_t /*hertz*/, int16_t /*ticks*/) {
  // A key the full keyboard buffer refuses comes in a batch of input, whose
  // time serves: a paste does not read the clock per key.
  RingBell(batchTime_ != kForever ? batchTime_ : Elapsed());
}

void TerminalFrontEnd::RingBell(Nanos now) {
  if (lastBell_ != 0 && now < lastBell_ + kBellInterval) return;
  lastBell_ = now;
  session_.Write("\a");
}

// --------------------------------------------------------- the way out

void TerminalFrontEnd::Replace(pc::Machine& /*machine*/,
                               const pc::Replacement& replacement) {
  DrainInput();
  // The module gets the terminal in its normal modes inside a synchronized
  // update, which it ends once it has drawn its first screen (see
  // docs/handover.md): a terminal that holds updates goes from this screen
  // straight to the module's, without the shell's screen in between.
  session_.Write(kBeginSynchronizedUpdate);
  session_.Restore();
  // A signal that came since the last wait and ends this program ends it
  // here, the terminal put back: the exec would lose it. From here to the
  // exec one ends it by its default action.
  if (const int signal = signals::TakeEnding()) {
    session_.Write(kEndSynchronizedUpdate);
    signals::DieBy(signal);
  }
  signals::ReleaseForExec();
  const int error = pc::carrier::ExecModule(replacement);
  session_.Write(kEndSynchronizedUpdate);
  Leave(kFailureStatus,
        FailureReport(
            pc::carrier::ExecFailure(error),
            replacement.path + " cannot be started: " + std::strerror(error)));
}

void TerminalFrontEnd::End(pc::Machine& machine, const pc::Ending& ending) {
  DrainInput();
  switch (ending.kind) {
    case pc::Ending::Kind::kExit: Leave(ending.code, "");
    case pc::Ending::Kind::kBreak: Interrupt();
    case pc::Ending::Kind::kFailure:
      Leave(
          kFailureStatus,
          FailureReport(ending.code, machine.dos().FailureReason(ending.code)));
  }
  Leave(kFailureStatus, "");
}

std::string TerminalFrontEnd::FailureReport(int16_t number,
                                            std::string_view reason) const {
  return std::string(
      platform::failure::Report(number, program_, reason).View());
}

void TerminalFrontEnd::Leave(int status, const std::string& report) {
  session_.Restore();
  std::fflush(nullptr);
  if (!report.empty()) session_.Report(report);
  std::_Exit(status);
}

void TerminalFrontEnd::Interrupt() {
  session_.Restore();
  std::fflush(nullptr);
  signals::Interrupt();
}

}  // namespace terminal
