// The headless front end: drives the emulated PC in-process for tests, on a
// virtual clock that jumps whenever the program waits, so that a whole run
// with its timed waits takes milliseconds. The program runs on a thread of
// its own; control passes strictly back and forth, so runs are repeatable.
//
// Only one HeadlessPc may exist at a time (the platform services act on the
// current machine). The program body must not hold objects with destructors
// on its stack: a run that ends is left without unwinding, as on the PC.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/pc/machine.h"

namespace headless {

struct Outcome {
  enum class Kind : std::uint8_t {
    kWaitingForKey,  // polling for a key with no scripted key left
    kTimeReached,    // RunUntil's time came
    kReplaced,       // a chain succeeded: see `replacement`
    kFailed,         // an untrapped failure: `code` is its number
    kExited,         // Exit(code)
    kBreak,          // the break key ended the run
    kReturned,       // the program body returned
  };
  Kind kind = Kind::kWaitingForKey;
  int16_t code = 0;
  std::optional<pc::Replacement> replacement;
  std::string reason;  // of a failure (pc::DosServices::FailureReason)
};

const char* KindName(Outcome::Kind kind);
// Lets test frameworks print outcome kinds by name.
inline std::ostream& operator<<(std::ostream& out, Outcome::Kind kind) {
  return out << KindName(kind);
}

struct ToneEvent {
  pc::Nanos at;
  int16_t hertz;
  int16_t ticks;
};

// A window the window manager opened or removed (platform::NoteWindow).
struct WindowEvent {
  platform::WindowChange change;
  platform::ScreenRect window;

  friend bool operator==(const WindowEvent&, const WindowEvent&) = default;
};

struct Options {
  std::string commandLine;
  pc::Adapter adapter = pc::Adapter::kColor;
  bool recordFrames = false;  // keep a copy of every frame the monitor shows
};

class HeadlessPc final : public pc::FrontEnd {
 public:
  explicit HeadlessPc(Options options = {});
  ~HeadlessPc() override;  // abandons a program that has not ended
  HeadlessPc(const HeadlessPc&) = delete;
  HeadlessPc& operator=(const HeadlessPc&) = delete;

  // Sets the program to run; it starts on the first Run call.
  void Start(std::function<void()> program);

  // A key press delivered when the virtual clock reaches `time` (at once if
  // it has passed).
  void PressAt(pc::Nanos time, pc::KeyPress press);
  // A key press delivered when the program next waits for a key with its
  // buffer empty; several are delivered one wait each, in order. Pass
  // `together` to deliver it in the same wait as the previous one.
  void PressWhenWaiting(pc::KeyPress press, bool together = false);

  // Runs until the program ends or waits for a key with nothing scripted.
  Outcome RunUntilIdle();
  // The same, but stops as well when the virtual clock reaches `time`.
  Outcome RunUntil(pc::Nanos time);

  // Whether the program has ended (no further Run is possible).
  bool ended() const { return ended_; }

  pc::Machine& machine() { return machine_; }
  const pc::Machine& machine() const { return machine_; }

  // The screen as text: 25 lines of code page 437 shown as Unicode, then
  // the attributes as hex, and the cursor; for failure messages.
  std::string ScreenText() const;
  // One row as Unicode text (1-based), for assertions.
  std::string RowText(int row) const;

  const std::vector<ToneEvent>& tones() const { return tones_; }
  const std::vector<pc::ScreenCells>& frames() const { return frames_; }
  const std::vector<WindowEvent>& windows() const { return windows_; }
  // When each of them was shown (virtual time).
  const std::vector<pc::Nanos>& frameTimes() const { return frameTimes_; }

  // pc::FrontEnd
  void AdvanceTo(pc::Machine& machine, pc::Nanos deadline,
                 bool wakeOnKey) override;
  void OnFrame(const pc::Machine& machine) override;
  void OnTone(int16_t hertz, int16_t ticks) override;
  void OnWindow(platform::WindowChange change,
                const platform::ScreenRect& window) override;
  [[noreturn]] void Replace(pc::Machine& machine,
                            const pc::Replacement& replacement) override;
  [[noreturn]] void End(pc::Machine& machine,
                        const pc::Ending& ending) override;

 private:
  struct Timed {
    pc::Nanos at;
    pc::KeyPress press;
  };
  struct Waiting {
    pc::KeyPress press;
    bool together;
  };

  Outcome Run(pc::Nanos stopAt);
  void ProgramThread();
  // Program side: hands control to the test until it is given back.
  void YieldToTest(Outcome outcome);
  [[noreturn]] void Finish(Outcome outcome);

  Options options_;
  pc::Machine machine_;
  std::function<void()> program_;

  std::deque<Timed> timed_;
  std::deque<Waiting> waiting_;
  pc::Nanos stopAt_ = pc::kForever;

  std::vector<ToneEvent> tones_;
  std::vector<pc::ScreenCells> frames_;
  std::vector<WindowEvent> windows_;
  std::vector<pc::Nanos> frameTimes_;

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable turn_;
  bool programsTurn_ = false;
  bool abandon_ = false;
  bool ended_ = false;
  std::optional<Outcome> outcome_;
  void* exitPoint_ = nullptr;  // the program thread's jump buffer
};

}  // namespace headless
