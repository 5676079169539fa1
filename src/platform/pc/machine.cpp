/*
 * Runs the emulated hardware on a virtual clock. Every wait goes through Advance, which gives the
 * front end a deadline and gets input and the new time back through PressKey and SetNow. The
 * polling methods share spinning_: a second identical poll with no activity between becomes a
 * wait. Changes to video memory set videoChanged_, which makes Advance stop at the next vertical
 * retrace to show a frame.
 */
#include "platform/pc/machine.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace pc {
namespace {

// SetCurrentMachine must come before the first CurrentMachine call, which dereferences this. The
// pointer owns nothing, so the machine must outlive its use here.
Machine* current = nullptr;

// The adapters' memory: 32 KiB on a colour card, 4 KiB on a monochrome one.
constexpr std::uint32_t kColorBytes = 0x8000;
constexpr std::uint32_t kMonochromeBytes = 0x1000;

constexpr std::uint8_t kOpenBus = 0xFF;

// The BIOS beeps when a key arrives at a full buffer.
constexpr int16_t kFullBufferHertz = 440;
constexpr int16_t kFullBufferTicks = 1;

}  // namespace

Machine& CurrentMachine() { return *current; }
void SetCurrentMachine(Machine* machine) { current = machine; }

// Video memory is held as 16-bit words, so the byte sizes are halved: 16384 words for colour, 2048
// for monochrome.
Machine::Machine(FrontEnd& frontEnd, Adapter adapter, std::string commandLine)
    : frontEnd_(frontEnd),
      adapter_(adapter),
      timing_(adapter == Adapter::kMonochrome ? CrtTiming::Mda()
                                              : CrtTiming::Vga()),
      dos_(std::move(commandLine)),
      videoMemory_(
          (adapter == Adapter::kMonochrome ? kMonochromeBytes : kColorBytes) /
              2,
          platform::kBlankCell) {}

// ------------------------------------------------------------------ video

std::uint8_t Machine::VideoMode() const {
  return adapter_ == Adapter::kMonochrome ? platform::kMonochromeTextMode : 3;
}

std::optional<std::size_t> Machine::WordIndex(std::uint16_t segment,
                                              std::uint16_t offset) const {
  // Joined into a linear address first, so that different pairs for one address find the same
  // word: B800h:0010h and B801h:0000h both give index 8 on a colour card.
  const std::uint32_t linear = segment * 16u + offset;
  const std::uint32_t base = platform::VideoSegmentFor(VideoMode()) * 16u;
  // The test against base must precede the unsigned subtraction, which would wrap. Odd addresses
  // have no word of their own here.
  if (linear < base || linear % 2 != 0) return std::nullopt;
  const std::size_t index = (linear - base) / 2;
  if (index >= videoMemory_.size()) return std::nullopt;
  return index;
}

std::uint16_t Machine::ReadVideo(std::uint16_t segment,
                                 std::uint16_t offset) const {
  const auto index = WordIndex(segment, offset);
  return index ? videoMemory_[*index] : 0xFFFF;
}

void Machine::WriteVideo(std::uint16_t segment, std::uint16_t offset,
                         std::uint16_t value) {
  NoteActivity();
  const auto index = WordIndex(segment, offset);
  // Rewriting the same value leaves videoChanged_ alone, so it causes no new frame.
  if (!index || videoMemory_[*index] == value) return;
  videoMemory_[*index] = value;
  videoChanged_ = true;
}

std::uint16_t Machine::CellAt(int row, int col) const {
  if (row < 1 || row > platform::kScreenRows || col < 1 ||
      col > platform::kScreenColumns)
    return 0;
  return videoMemory_[static_cast<std::size_t>(
      (row - 1) * platform::kScreenColumns + col - 1)];
}

std::uint8_t Machine::ReadPort(std::uint16_t port) {
  const std::uint16_t status = platform::StatusPortFor(VideoMode());
  if (port != status) {
    NoteActivity();
    return kOpenBus;
  }
  // The beam is sampled before any wait below. A second read at the same level still returns that
  // level but leaves the clock at the next edge, so a third read sees the other one.
  const CrtTiming::Beam beam = timing_.BeamAt(now_);
  const bool retrace = beam != CrtTiming::Beam::kDrawing;
  std::uint8_t value = retrace ? platform::kStatusRetraceBit : 0;
  if (beam == CrtTiming::Beam::kVerticalRetrace)
    value |= platform::kStatusVerticalRetraceBit;
  const Spin spin = retrace ? Spin::kPortHigh : Spin::kPortLow;
  // The same value twice in a row: the program waits for the bit to change.
  if (spinning_ == spin) Advance(timing_.NextEdge(now_), false);
  spinning_ = spin;
  return value;
}

std::uint64_t Machine::HorizontalRetraces() const {
  return timing_.LineAt(now_);
}

void Machine::PutCell(int16_t row, int16_t col, std::uint8_t character,
                      std::uint8_t attribute) {
  if (row < 1 || row > platform::kScreenRows || col < 1 ||
      col > platform::kScreenColumns)
    return;
  std::uint16_t& cell = videoMemory_[static_cast<std::size_t>(
      (row - 1) * platform::kScreenColumns + col - 1)];
  const auto value = platform::CellWord(character, attribute);
  if (cell != value) videoChanged_ = true;
  cell = value;
}

void Machine::ScrollUp(std::uint8_t attribute) {
  const auto rowStart = [this](int row) {
    return videoMemory_.begin() + (row - 1) * platform::kScreenColumns;
  };
  // Rows 2 to kScrollBottom move up by one, and rows below stay. The ranges overlap, which a
  // front-to-back copy allows because the target starts before the source.
  std::copy(rowStart(2), rowStart(platform::Console::kScrollBottom + 1),
            rowStart(1));
  std::fill(rowStart(platform::Console::kScrollBottom),
            rowStart(platform::Console::kScrollBottom + 1),
            platform::CellWord(' ', attribute));
  videoChanged_ = true;
}

ScreenCells Machine::DisplayedCells() const {
  ScreenCells cells;
  std::copy_n(videoMemory_.begin(), platform::kScreenCells, cells.begin());
  return cells;
}

ScreenState Machine::SaveScreen() const {
  ScreenState state;
  state.cells = DisplayedCells();
  state.row = console_.row();
  state.col = console_.col();
  state.foreground = console_.foreground();
  state.background = console_.background();
  return state;
}

void Machine::LoadScreen(const ScreenState& state) {
  std::copy(state.cells.begin(), state.cells.end(), videoMemory_.begin());
  console_.MoveCursor(state.row, state.col);
  console_.SetColor(state.foreground, state.background);
  videoChanged_ = true;
}

// --------------------------------------------------------------- keyboard

void Machine::RefuseKey() {
  frontEnd_.OnTone(kFullBufferHertz, kFullBufferTicks);
}

bool Machine::KeyAvailable() {
  if (!keyboard_.Empty()) {
    NoteActivity();
    return true;
  }
  // Asked twice in vain: the program waits for a key.
  if (spinning_ == Spin::kNoKey) Advance(kForever, true);
  spinning_ = Spin::kNoKey;
  // Asked again after the wait, so a key that ended it is reported by this same call. A trapped
  // key ends the wait too, but leaves the buffer empty and the answer false.
  return !keyboard_.Empty();
}

platform::KeyCode Machine::ReadKey() {
  NoteActivity();
  return keyboard_.Read();
}

// ------------------------------------------------------------- interrupts

void Machine::DisableInterrupts() {
  // Only the first of repeated calls takes the count; a later one would move the frozen value on.
  if (interruptsEnabled_)
    ticksAtMask_ = static_cast<std::uint32_t>(TicksAt(now_));
  interruptsEnabled_ = false;
}

void Machine::EnableInterrupts() {
  // Must be set before the replay: with interrupts still masked, PressKey would hold each press
  // again and the loop would never end.
  interruptsEnabled_ = true;
  while (const auto press = keyboard_.TakeHeld()) PressKey(*press);
}

// ------------------------------------------------------------------- time

void Machine::SetNow(Nanos now) { now_ = std::max(now_, now); }

std::uint32_t Machine::TickCount() const {
  // The count stands still while masked and then jumps to the clock's value, so no ticks are lost.
  return interruptsEnabled_ ? static_cast<std::uint32_t>(TicksAt(now_))
                            : ticksAtMask_;
}

int Machine::WaitForTicks(int ticks) {
  NoteActivity();
  const std::uint64_t start = TicksAt(now_);
  // Counted in tick boundaries, not full periods from now: 3 ticks asked for during tick 100 end
  // when tick 103 begins.
  const Nanos end = TickTime(start + static_cast<std::uint64_t>(ticks));
  // One wait to the end, as long as no trapped key is pending: the ticks on
  // the way change nothing the program does.
  inTimedWait_ = true;
  Advance(end, false);
  inTimedWait_ = false;
  // A trapped key cut the wait short. inTimedWait_ is already false, or the same key would end
  // this second wait at once. Stopped in tick 101 after a start in tick 100, it runs on to tick
  // 102 and returns 2.
  if (now_ < end) Advance(TickTime(TicksAt(now_) + 1), false);
  return static_cast<int>(TicksAt(now_) - start);
}

void Machine::Advance(Nanos deadline, bool wakeOnKey) {
  while (videoChanged_) {
    const Nanos frame = timing_.NextFrameStart(now_);
    // A retrace beyond the deadline is left to a later call, as videoChanged_ stays set.
    if (frame > deadline) break;
    frontEnd_.AdvanceTo(*this, frame, wakeOnKey);
    // The front end may return early when the wait is over; the frame is then still due.
    if (now_ >= frame) {
      videoChanged_ = false;
      frontEnd_.OnFrame(*this);
    }
    if (WaitOver(wakeOnKey)) return;
  }
  // With nothing to show before the deadline, the rest is a single step.
  frontEnd_.AdvanceTo(*this, deadline, wakeOnKey);
}

// ---------------------------------------------------------------- speaker

void Machine::Tone(int16_t hertz, int16_t ticks) {
  // A tone counts as activity, so the next poll is again treated as a first one.
  NoteActivity();
  frontEnd_.OnTone(hertz, ticks);
}

// ---------------------------------------------------------------- windows

void Machine::NoteWindow(platform::WindowChange change,
                         const platform::ScreenRect& window) {
  frontEnd_.OnWindow(change, window);
}

// --------------------------------------------------------- end of the run

// A front end that returned from these would be a fault of its own.
void Machine::Replace(const Replacement& replacement) {
  frontEnd_.Replace(*this, replacement);
  std::abort();
}

void Machine::End(const Ending& ending) {
  frontEnd_.End(*this, ending);
  std::abort();
}

}  // namespace pc
