/// @file
/// The one interface through which the system reaches the machine: the
/// console services and the direct-video operations. The implementation is
/// chosen when linking: the emulated PC on Linux (src/platform/pc), or the
/// DOS platform (src/platform/dos).
///
/// Freestanding: no heap, no exceptions, 16-bit values are int16_t.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// ---------------------------------------------------------------- console

/// The text after the program name, leading blanks removed, trailing blanks
/// and letter case kept.
std::string_view CommandLine();

/// All 25 rows become blanks in the current colours; cursor to row 1, col 1.
void ClearScreen();

/// Foreground 0-15, or 16-31 for the blinking versions; background 0-7.
void SetColor(int16_t foreground);
void SetColor(int16_t foreground, int16_t background);

/// Row 1-25, column 1-80. Cancels a deferred scroll.
void MoveCursor(int16_t row, int16_t col);

/// Writes at the cursor in the current colours and advances it. A text of at
/// most 80 characters that does not fit in the rest of the row starts on the
/// next row; rows 1-24 scroll; ending exactly at row 24, column 80 defers the
/// scroll until the next character is written.
void Print(std::string_view text);

/// Cursor to column 1 of the next row; on row 24 the area scrolls at once.
void LineEnd();

// --------------------------------------------------------------- keyboard

/// What one key read returns: empty when no key waits, one character for an
/// ordinary key, character 0 and the scan code for an extended key.
struct KeyCode {
  std::uint8_t length = 0;
  std::array<char, 2> bytes{};

  constexpr std::string_view View() const { return {bytes.data(), length}; }
};

bool KeyAvailable();
KeyCode ReadKey();  ///< never blocks

/// a-z and the code page 437 letters ä ö ü é ñ å ç to their capitals.
std::uint8_t UpperCase(std::uint8_t character);

// ---------------------------------------------------------------- key trap

/// Keyboard-flags bits, as the BIOS keeps them at 0040:0017.
namespace keyflags {
inline constexpr std::uint8_t kRightShift = 0x01;
inline constexpr std::uint8_t kLeftShift = 0x02;
inline constexpr std::uint8_t kCtrl = 0x04;
inline constexpr std::uint8_t kAlt = 0x08;
inline constexpr std::uint8_t kScrollLock = 0x10;
inline constexpr std::uint8_t kNumLock = 0x20;
inline constexpr std::uint8_t kCapsLock = 0x40;
inline constexpr std::uint8_t kInsert = 0x80;
}  // namespace keyflags

/// The Esc key: its scan code and its character.
inline constexpr std::uint8_t kEscScanCode = 0x01;
inline constexpr std::uint8_t kEscCharacter = 0x1B;

using TrapTarget = void (*)();

/// Defines and arms a key trap; returns its definition number (1, 2, ...).
int16_t DefineKeyTrap(std::uint8_t flags, std::uint8_t scanCode);
void SetKeyTrapTarget(int16_t definition, TrapTarget target);

/// If a trapped key is pending, suspends its definition and runs its target.
///
/// The rule the system keeps: it calls CheckPoint between any two of its
/// steps, where a step is one direct-video operation (one rectangle saved,
/// restored or filled, or one text written, each a cell per retrace) or one
/// change of the window stack; waits call it between ticks and between key
/// polls. A trapped key is thus acted on at the latest when the step in
/// progress at its press ends, never after a second step has begun.
/// tests/windows/check_point_test.cpp presses the Esc trap at every step of
/// the window routines and holds them to this.
void CheckPoint();

// -------------------------------------------------------- sound and time

/// Starts a tone and returns at once; it plays for `ticks` timer ticks.
void Tone(int16_t hertz, int16_t ticks);

/// A duration in tenths of a second.
struct TenthSeconds {
  int16_t tenths;
};

/// Counts round(seconds x 18.2065) changes of the BIOS tick count, with a
/// check point between ticks.
void TimedWait(TenthSeconds duration);

// ------------------------------------------------------ chain and failures

/// The start-up module's block and its layout (module_declaration.h); a
/// block of any layout holds at most kSharedBlockSize values.
inline constexpr int kSharedBlockSize = 12;
using SharedBlock = std::array<int16_t, kSharedBlockSize>;
inline constexpr std::string_view kSharedBlockLayout = "INT16*12";

/// While trapping is on, a trappable failure is returned to the caller of
/// the failing service instead of ending the program.
void TrapFailures(bool on);

/// Replaces the program by `moduleFile`, carrying `values`, a shared block
/// of the layout `layout` (module_declaration.h), which the module must
/// declare; does not return when it succeeds. Failures while opening the
/// file are trappable: with trapping on, their number is returned. Once the
/// file is open, trapping is switched off, so any later failure ends the
/// program (a module that declares another layout, or none, is failure 201).
/// A layout that does not name values.size() values (ValueCount) ends the
/// program with failure 201 before the file is opened.
int16_t Chain(std::string_view moduleFile, std::string_view layout,
              std::span<const int16_t> values);

/// The same with the start-up module's block, of kSharedBlockLayout.
int16_t Chain(std::string_view moduleFile, const SharedBlock& shared);

/// Reports failure `number` and ends the program.
[[noreturn]] void Fail(int16_t number);

/// Ends the program with `status` (used by modules that end normally).
[[noreturn]] void Exit(int16_t status);

/// In a module started by Chain: how many values it received, 0 when the
/// program was not started by a chain or the carrier is malformed. They are
/// copied into `values` only when there are values.size() of them.
std::size_t ReceivedBlock(std::span<int16_t> values);

/// The same for the start-up module's block: whether it arrived.
inline bool ReceivedSharedBlock(SharedBlock& shared) {
  return ReceivedBlock(shared) == shared.size();
}

// ----------------------------------------------------------- direct video

/// The text screen: 80 columns by 25 rows in every mode, so that one row of
/// video memory is always 160 bytes.
inline constexpr int16_t kScreenRows = 25;
inline constexpr int16_t kScreenColumns = 80;
inline constexpr int kScreenCells = kScreenRows * kScreenColumns;
inline constexpr std::uint16_t kRowBytes = 2 * kScreenColumns;

/// A cell as it lies in video memory: the character in the low byte, the
/// attribute in the high byte (the low bytes of both arguments count).
constexpr std::uint16_t CellWord(int character, int attribute) {
  return static_cast<std::uint16_t>((attribute & 0xFF) << 8 |
                                    (character & 0xFF));
}

/// A cleared cell: a blank, light grey on black.
inline constexpr std::uint16_t kBlankCell = CellWord(' ', 0x07);

struct VideoMode {
  std::uint8_t mode;     ///< kMonochromeTextMode, or a colour mode
  std::uint8_t columns;  ///< text columns reported by the BIOS
};

/// Where the text screen and the CRT status port are: on the monochrome
/// adapter in mode 7, on the colour adapter in every other mode.
inline constexpr std::uint8_t kMonochromeTextMode = 7;
inline constexpr std::uint16_t kMonochromeSegment = 0xB000;
inline constexpr std::uint16_t kMonochromeStatusPort = 0x3BA;
inline constexpr std::uint16_t kColorSegment = 0xB800;
inline constexpr std::uint16_t kColorStatusPort = 0x3DA;

/// The CRT status port's bits: 1 during any retrace (horizontal or
/// vertical), and 1 during the vertical retrace.
inline constexpr std::uint8_t kStatusRetraceBit = 0x01;
inline constexpr std::uint8_t kStatusVerticalRetraceBit = 0x08;

constexpr std::uint16_t VideoSegmentFor(std::uint8_t mode) {
  return mode == kMonochromeTextMode ? kMonochromeSegment : kColorSegment;
}
constexpr std::uint16_t StatusPortFor(std::uint8_t mode) {
  return mode == kMonochromeTextMode ? kMonochromeStatusPort : kColorStatusPort;
}

VideoMode QueryVideoMode();  ///< INT 10h, function 0Fh
std::uint16_t ReadVideoWord(std::uint16_t segment, std::uint16_t offset);
void WriteVideoWord(std::uint16_t segment, std::uint16_t offset,
                    std::uint16_t word);
std::uint8_t ReadPort(std::uint16_t port);
void DisableInterrupts();
void EnableInterrupts();

// ---------------------------------------------------------------- windows

// A rectangle of screen cells: top-left cell (1-based), height and width.
// The one shape every layer passes a rectangle in, from the direct-video
// routines up to the windows.
struct ScreenRect {
  int16_t top;
  int16_t left;
  int16_t rows;
  int16_t cols;

  friend constexpr bool operator==(const ScreenRect&,
                                   const ScreenRect&) = default;
};

// What the window manager tells the platform of each window it opens or
// removes (frame included, shadow not): a home that describes the screen by
// its windows uses it (the web page reads the frontmost window to screen
// readers), the others ignore it.
enum class WindowChange : std::uint8_t { kOpened, kRemoved };
void NoteWindow(WindowChange change, const ScreenRect& window);

}  // namespace platform

/// The program's entry, defined once by each program (the start-up module,
/// the stand-in menu module) and called by the platform.
void ProgramEntry();
