// The emulated PC: the machine the system believes it runs on. Text-mode
// video memory at B800h (colour) or B000h (mode 7), the CRT status port with
// a real adapter's retrace timing, the BIOS keyboard buffer and flags, the
// 18.2 Hz timer tick, interrupt masking, the speaker and the console.
//
// Time is virtual: it moves only when the program waits (polls a port that
// has not changed, polls for a key that is not there, waits for a tick), and
// a front end decides how fast it moves (at once in tests, at wall-clock
// pace on a terminal).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/key_trap.h"
#include "platform/pc/crt_timing.h"
#include "platform/pc/time.h"
#include "platform/platform.h"

namespace pc {

// One key going down, as the keyboard interrupt sees it.
struct KeyPress {
  std::uint8_t scanCode = 0;
  std::uint8_t character = 0;  // 0 for an extended key
  std::uint8_t flags = 0;      // keyboard-flags byte at that moment
};

enum class Adapter : std::uint8_t { kColor, kMonochrome };

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kCells = kRows * kColumns;

// The 80x25 cells of the displayed page, row by row: character in the low
// byte, attribute in the high byte.
using ScreenCells = std::array<std::uint16_t, kCells>;

// The screen as a chained module finds it: cells, cursor and colours.
struct ScreenState {
  ScreenCells cells{};
  int16_t row = 1;
  int16_t col = 1;
  int16_t foreground = 7;
  int16_t background = 0;
};

// The final step of a successful chain: what replaces the program.
struct Replacement {
  std::string path;  // the module file, as opened
  // That file, open and checked: what is started (see carrier.h).
  int descriptor = -1;
  platform::SharedBlock shared{};
  ScreenState screen;
};

// How a run ended, short of a replacement.
struct Ending {
  enum class Kind : std::uint8_t { kExit, kFailure, kBreak };
  Kind kind = Kind::kExit;
  int16_t code = 0;  // exit status, or failure number (its reason:
                     // Machine::FailureReason)
};

class Machine;

// What drives the machine: its clock, its input, its display.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Moves the clock (Machine::SetNow) towards `deadline`, delivering input
  // that arrives on the way with Machine::PressKey. Returns at the deadline,
  // or, when `wakeOnKey`, as soon as Machine::KeyWaitOver() holds (a key
  // reached the buffer, or a trapped key is pending). A deadline of kForever
  // with `wakeOnKey` waits for a key only.
  virtual void AdvanceTo(Machine& machine, Nanos deadline, bool wakeOnKey) = 0;

  // At the start of a vertical retrace, when video memory has changed since
  // the previous call.
  virtual void OnFrame(const Machine& /*machine*/) {}

  // A tone starts (or a key was dropped by the full keyboard buffer).
  virtual void OnTone(int16_t /*hertz*/, int16_t /*ticks*/) {}

  [[noreturn]] virtual void Replace(Machine& machine,
                                    const Replacement& replacement) = 0;
  [[noreturn]] virtual void End(Machine& machine, const Ending& ending) = 0;
};

class Machine final : private platform::TextScreen {
 public:
  static constexpr int kKeyBufferSize = 15;

  Machine(FrontEnd& frontEnd, Adapter adapter, std::string commandLine);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // ---- video
  Adapter adapter() const { return adapter_; }
  std::uint8_t VideoMode() const;  // 3, or 7 on the monochrome adapter
  std::uint16_t ReadVideo(std::uint16_t segment, std::uint16_t offset) const;
  void WriteVideo(std::uint16_t segment, std::uint16_t offset,
                  std::uint16_t word);
  std::uint16_t CellAt(int row, int col) const;  // 1-based, displayed page
  ScreenCells DisplayedCells() const;
  std::uint8_t ReadPort(std::uint16_t port);
  const CrtTiming& timing() const { return timing_; }
  // Horizontal retraces begun since power-on (virtual time).
  std::uint64_t HorizontalRetraces() const;

  // ---- console (writes into the same video memory)
  platform::Console& console() { return console_; }
  const platform::Console& console() const { return console_; }
  ScreenState SaveScreen() const;
  void LoadScreen(const ScreenState& state);
  const std::string& commandLine() const { return commandLine_; }

  // ---- keyboard
  void PressKey(const KeyPress& press);  // the keyboard interrupt
  bool KeyAvailable();                   // idles when polled in vain twice
  platform::KeyCode ReadKey();
  int BufferedKeys() const { return static_cast<int>(buffer_.size()); }
  // What ends a key wait: a key in the buffer, or a trapped key pending.
  bool KeyWaitOver() const { return !buffer_.empty() || keyTrap_.AnyPending(); }
  platform::KeyTrap& keyTrap() { return keyTrap_; }

  // ---- interrupts
  void DisableInterrupts();
  void EnableInterrupts();
  bool InterruptsEnabled() const { return interruptsEnabled_; }

  // ---- time
  Nanos Now() const { return now_; }
  void SetNow(Nanos now);           // front ends only; never moves backwards
  std::uint32_t TickCount() const;  // as the program sees it at 0040:006C
  void WaitForTickChange();

  // ---- speaker
  void Tone(int16_t hertz, int16_t ticks);

  // ---- chain and the end of the run
  bool trappingFailures() const { return trappingFailures_; }
  void SetTrappingFailures(bool on) { trappingFailures_ = on; }
  // The reason of the latest failure a service met, kept for the report
  // when the program hands that number on to Fail, as DOS keeps extended
  // error information; empty for any other number.
  void NoteFailure(int16_t number, std::string reason);
  std::string_view FailureReason(int16_t number) const;
  [[noreturn]] void Replace(const Replacement& replacement);
  [[noreturn]] void End(const Ending& ending);

 private:
  void PutCell(int16_t row, int16_t col, std::uint8_t character,
               std::uint8_t attribute) override;
  void ScrollUp(std::uint8_t attribute) override;

  void Deliver(const KeyPress& press);
  // Moves the clock to `deadline` through the front end, stopping at the
  // vertical retraces where a changed screen must be shown.
  void Advance(Nanos deadline, bool wakeOnKey);
  // Where a word of video memory is, when the adapter has one there.
  std::optional<std::size_t> WordIndex(std::uint16_t segment,
                                       std::uint16_t offset) const;
  void NoteActivity() { spinning_ = Spin::kNone; }

  FrontEnd& frontEnd_;
  Adapter adapter_;
  CrtTiming timing_;
  std::string commandLine_;
  std::vector<std::uint16_t> videoMemory_;
  bool videoChanged_ = true;
  platform::Console console_{*this};

  std::deque<KeyPress> held_;  // presses while interrupts are masked
  std::deque<platform::KeyCode> buffer_;
  platform::KeyTrap keyTrap_;

  bool interruptsEnabled_ = true;
  std::uint32_t ticksAtMask_ = 0;

  Nanos now_ = 0;
  // Repeated identical reads with nothing in between mean the program is
  // waiting: the clock then jumps to the next event.
  enum class Spin : std::uint8_t { kNone, kPortLow, kPortHigh, kNoKey };
  Spin spinning_ = Spin::kNone;

  bool trappingFailures_ = false;
  int16_t notedFailure_ = 0;
  std::string notedReason_;
};

// The machine that the platform services act on.
Machine& CurrentMachine();
void SetCurrentMachine(Machine* machine);

}  // namespace pc
