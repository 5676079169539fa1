// Turns the emulated text screen into terminal output: each frame writes
// only the cells that changed since the previous one, in UTF-8, choosing
// for each stretch the fewest bytes among the cursor moves, printing,
// erasing (ECH, EL) and repeating (REP, where the terminal has it).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/pc/screen.h"
#include "platform/terminal/color_depth.h"

namespace terminal {

using Cells = std::span<const std::uint16_t, platform::kScreenCells>;

class ScreenRenderer {
 public:
  explicit ScreenRenderer(ColorDepth depth) : depth_(depth) {}

  // Appends a clear of the terminal screen to `out`, after which every
  // cell counts as a blank in the PC's default colours.
  void Reset(std::string& out);

  // Forgets what the terminal shows: the next frame starts with Reset.
  void Invalidate() { valid_ = false; }

  // Whether the terminal repeats the preceding character (REP, CSI n b);
  // only a terminal that says it does gets it.
  void SetRepeatAvailable(bool available) { repeat_ = available; }

  // Whether erased cells take the background colour set (BCE), as on most
  // terminals; without it blanks are printed, never erased.
  void SetBackgroundColorErase(bool available) { erase_ = available; }

  // Appends the bytes that change what the terminal shows into `cells`.
  void Render(Cells cells, std::string& out);

 private:
  // Writes the new cells `from` to `to` of `row`, which all hold `cell`;
  // the run of that cell goes on to `runEnd`. `more`: cells after `to`
  // in this row change too.
  void WriteRun(int row, int from, int to, int runEnd, std::uint16_t cell,
                bool more, std::string& out);
  // The cheapest bytes that take the cursor to `row`, `col`.
  std::string MoveBytes(int row, int col) const;
  void MoveTo(int row, int col, std::string& out);
  void UseAttribute(std::uint8_t attribute, std::string& out);
  // The attribute that shows `cell` with the fewest changes from the one
  // set: a blank's foreground and a full block's background are left as
  // they are (in colour; a monochrome display shows them).
  std::uint8_t AttributeFor(std::uint16_t cell) const;
  // Whether the terminal shows `a` and `b` alike.
  bool LooksSame(std::uint16_t a, std::uint16_t b) const;
  std::uint16_t& Shown(int row, int col);

  ColorDepth depth_;
  bool repeat_ = false;
  bool erase_ = true;
  bool valid_ = false;
  std::array<std::uint16_t, platform::kScreenCells> shown_{};
  // Where the terminal's cursor is (row 0: unknown); after a character in
  // column 80 it stays there until the next one wraps it (pending wrap).
  int cursorRow_ = 0;
  int cursorCol_ = 0;
  bool wrapPending_ = false;
  int attribute_ = -1;  // -1: unknown
};

}  // namespace terminal
