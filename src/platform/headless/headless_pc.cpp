/*
 * Runs a program on a simulated PC in a thread of its own, with scripted keys and a simulated
 * clock, and records what it shows and plays. The test and the program never run at the same time:
 * programsTurn_, guarded by mutex_, says whose turn it is. Run hands the turn over and blocks
 * until the program stops in AdvanceTo or ends. Endings raised by the machine jump back to
 * ProgramThread, which gives the turn back for good.
 */
#include "platform/headless/headless_pc.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include "platform/pc/cp437.h"

namespace headless {
namespace {

Outcome OutcomeOf(Outcome::Kind kind) {
  Outcome outcome;
  outcome.kind = kind;
  return outcome;
}

}  // namespace

const char* KindName(Outcome::Kind kind) {
  switch (kind) {
    case Outcome::Kind::kWaitingForKey: return "waiting for a key";
    case Outcome::Kind::kTimeReached: return "time reached";
    case Outcome::Kind::kReplaced: return "replaced by a module";
    case Outcome::Kind::kFailed: return "failed";
    case Outcome::Kind::kExited: return "exited";
    case Outcome::Kind::kBreak: return "ended by the break key";
    case Outcome::Kind::kReturned: return "returned";
  }
  return "?";
}

HeadlessPc::HeadlessPc(Options options)
    : options_(std::move(options)),
      machine_(*this, options_.adapter, options_.commandLine) {
  pc::SetCurrentMachine(&machine_);
}

HeadlessPc::~HeadlessPc() {
  if (thread_.joinable()) {
    // A program that has not ended is blocked in YieldToTest. It gets one last turn with abandon_
    // set, which makes it jump to its exit point; without that, the join would wait forever.
    if (!ended_) {
      std::unique_lock lock(mutex_);
      abandon_ = true;
      programsTurn_ = true;
      turn_.notify_all();
      turn_.wait(lock, [this] { return !programsTurn_; });
    }
    thread_.join();
  }
  // Only after the join, as the program's thread may use the machine until then.
  pc::SetCurrentMachine(nullptr);
}

void HeadlessPc::Start(std::function<void()> program) {
  program_ = std::move(program);
}

void HeadlessPc::PressAt(pc::Nanos time, pc::KeyPress press) {
  // The upper bound puts a press behind those already set for the same time, so equal times keep
  // the order of the calls.
  const auto later = std::upper_bound(
      timed_.begin(), timed_.end(), time,
      [](pc::Nanos t, const Timed& timed) { return t < timed.at; });
  timed_.insert(later, Timed{time, press});
}

void HeadlessPc::PressWhenWaiting(pc::KeyPress press, bool together) {
  waiting_.push_back(Waiting{press, together});
}

Outcome HeadlessPc::RunUntilIdle() { return Run(pc::kForever); }
Outcome HeadlessPc::RunUntil(pc::Nanos time) { return Run(time); }

Outcome HeadlessPc::Run(pc::Nanos stopAt) {
  // Once the program has ended, further runs return the same final outcome.
  if (ended_) return *outcome_;
  stopAt_ = stopAt;
  if (!thread_.joinable()) thread_ = std::thread([this] { ProgramThread(); });
  std::unique_lock lock(mutex_);
  programsTurn_ = true;
  turn_.notify_all();
  turn_.wait(lock, [this] { return !programsTurn_; });
  return *outcome_;
}

void HeadlessPc::ProgramThread() {
  {
    std::unique_lock lock(mutex_);
    turn_.wait(lock, [this] { return programsTurn_; });
  }
  std::jmp_buf exitPoint;
  exitPoint_ = &exitPoint;
  // A jump from Finish or YieldToTest lands here with a nonzero value and skips the block, so the
  // outcome stored before the jump stays. The buffer is on this thread's stack, so only code
  // running on this thread may jump to it.
  if (setjmp(exitPoint) == 0) {
    if (!abandon_ && program_) program_();
    outcome_ = OutcomeOf(Outcome::Kind::kReturned);
  }
  std::unique_lock lock(mutex_);
  ended_ = true;
  programsTurn_ = false;
  turn_.notify_all();
}

// Called on the program's thread. The lock has its own block because longjmp would not release it,
// and ProgramThread locks the same mutex after the jump.
void HeadlessPc::YieldToTest(Outcome outcome) {
  {
    std::unique_lock lock(mutex_);
    outcome_ = std::move(outcome);
    programsTurn_ = false;
    turn_.notify_all();
    turn_.wait(lock, [this] { return programsTurn_; });
  }
  if (abandon_) std::longjmp(*static_cast<std::jmp_buf*>(exitPoint_), 1);
}

void HeadlessPc::Finish(Outcome outcome) {
  outcome_ = std::move(outcome);
  std::longjmp(*static_cast<std::jmp_buf*>(exitPoint_), 1);
}

void HeadlessPc::AdvanceTo(pc::Machine& machine, pc::Nanos deadline,
                           bool wakeOnKey) {
  for (;;) {
    while (!timed_.empty() && timed_.front().at <= machine.now()) {
      const pc::KeyPress press = timed_.front().press;
      timed_.pop_front();
      machine.PressKey(press);
    }
    // Checked before the waiting keys are touched, so that a wait already over uses up none of
    // them.
    if (machine.WaitOver(wakeOnKey)) return;
    if (wakeOnKey) {
      if (!waiting_.empty()) {
        // Presses one key, and with it those behind it marked as together; the others are left for
        // later waits.
        do {
          machine.PressKey(waiting_.front().press);
          waiting_.pop_front();
        } while (!waiting_.empty() && waiting_.front().together);
        continue;
      }
    }
    if (machine.now() >= deadline) return;
    pc::Nanos next = deadline;
    if (!timed_.empty()) next = std::min(next, timed_.front().at);
    // The stop comes before a key due at the same time: with a key and stopAt_ both at 30, the
    // clock goes to 30 and the test gets the turn, and the key is pressed only in the next run.
    // That run sets a new stopAt_, so the loop works everything out again.
    if (stopAt_ != pc::kForever && stopAt_ <= next) {
      machine.SetNow(stopAt_);
      YieldToTest(OutcomeOf(Outcome::Kind::kTimeReached));
      continue;
    }
    // No deadline and no timed key are left, so time alone cannot end this wait; the test may add
    // keys before it runs the program again.
    if (next == pc::kForever) {
      YieldToTest(OutcomeOf(Outcome::Kind::kWaitingForKey));
      continue;
    }
    machine.SetNow(next);
  }
}

void HeadlessPc::OnFrame(const pc::Machine& machine) {
  if (!options_.recordFrames) return;
  // Both lists grow together, so a frame and its time share an index.
  frames_.push_back(machine.DisplayedCells());
  frameTimes_.push_back(machine.now());
}

void HeadlessPc::OnTone(int16_t hertz, int16_t ticks) {
  tones_.push_back(ToneEvent{machine_.now(), hertz, ticks});
}

void HeadlessPc::OnWindow(platform::WindowChange change,
                          const platform::ScreenRect& window) {
  windows_.push_back(WindowEvent{change, window});
}

void HeadlessPc::Replace(pc::Machine& /*machine*/,
                         const pc::Replacement& replacement) {
  Finish(Outcome{Outcome::Kind::kReplaced, 0, replacement, {}});
}

void HeadlessPc::End(pc::Machine& machine, const pc::Ending& ending) {
  Outcome outcome;
  switch (ending.kind) {
    case pc::Ending::Kind::kExit: outcome.kind = Outcome::Kind::kExited; break;
    case pc::Ending::Kind::kFailure:
      outcome.kind = Outcome::Kind::kFailed;
      // Copied into the outcome as a string of its own, before the jump in Finish leaves the
      // program.
      outcome.reason = std::string(machine.dos().FailureReason(ending.code));
      break;
    case pc::Ending::Kind::kBreak: outcome.kind = Outcome::Kind::kBreak; break;
  }
  outcome.code = ending.code;
  Finish(std::move(outcome));
}

std::string HeadlessPc::RowText(int row) const {
  std::string text;
  // Rows and columns count from 1. The text can have more bytes than the row has columns, as a
  // character may take several in UTF-8.
  for (int col = 1; col <= platform::kScreenColumns; ++col)
    pc::cp437::AppendUtf8(text,
                          static_cast<std::uint8_t>(machine_.CellAt(row, col)));
  return text;
}

std::string HeadlessPc::ScreenText() const {
  std::string text = "screen:\n";
  for (int row = 1; row <= platform::kScreenRows; ++row) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d |", row);
    text += label + RowText(row) + "|\n";
  }
  text += "attributes (hex):\n";
  for (int row = 1; row <= platform::kScreenRows; ++row) {
    char cell[4];
    std::snprintf(cell, sizeof cell, "%2d ", row);
    text += cell;
    for (int col = 1; col <= platform::kScreenColumns; ++col) {
      // The high byte is the attribute: a cell 1F41h shows as 1F here and as A in the text above.
      std::snprintf(cell, sizeof cell, "%02X", machine_.CellAt(row, col) >> 8);
      text += cell;
    }
    text += '\n';
  }
  char cursor[64];
  std::snprintf(cursor, sizeof cursor, "cursor: row %d, column %d\n",
                machine_.console().row(), machine_.console().col());
  return text + cursor;
}

}  // namespace headless
