// Turns the emulated text screen into terminal output: each frame writes
// only the cells that changed since the previous one, in UTF-8, choosing
// for each stretch the fewest bytes among the cursor moves, printing,
// erasing (ECH, EL) and repeating (REP, where the terminal has it). It
// draws into the terminal's top left 80x25 cells and nowhere else; a
// full block that does not blink is drawn as a blank of its colour where
// the terminal has that background, since many fonts draw the glyph
// smaller than the cell.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/pc/screen.h"
#include "platform/terminal/color_depth.h"
#include "platform/terminal/text_attributes.h"

namespace terminal {

using Cells = std::span<const std::uint16_t, platform::kScreenCells>;

class ScreenRenderer {
 public:
  explicit ScreenRenderer(ColorDepth depth) : depth_(depth) {}

  // Appends a clear of the terminal screen to `out`, after which every
  // cell of the 80x25 counts as a blank in the PC's default colours and
  // the rest of the terminal has its own.
  void Reset(std::string& out);

  // Forgets what the terminal shows, which is now `columns` x `rows`
  // (0: not known): the next frame starts with Reset.
  void Invalidate(int columns, int rows) {
    valid_ = false;
    exactWidth_ = columns == platform::kScreenColumns;
    exactSize_ = exactWidth_ && rows == platform::kScreenRows;
  }

  // Whether the terminal repeats the preceding character (REP, CSI n b);
  // only a terminal that says it does gets it.
  void SetRepeatAvailable(bool available) { repeat_ = available; }

  // Whether erased cells take the background colour set (BCE), as on most
  // terminals; without it blanks are printed, never erased.
  void SetBackgroundColorErase(bool available) { erase_ = available; }

  // Appends the bytes that change what the terminal shows into `cells`.
  void Render(Cells cells, std::string& out);

  // A cell as the terminal is to draw it: its character | its Pen << 8.
  using Drawn = std::uint32_t;

 private:
  using Frame = std::array<Drawn, platform::kScreenCells>;

  // Clears the terminal in a blank of `background` (0-15).
  void Clear(int background, std::string& out);
  // About how many bytes draw `wanted` over a terminal that shows `base`:
  // a byte a cell, a cursor move a stretch, a colour change wherever the
  // colours that show change.
  int Estimate(const Frame& wanted, const Frame& base) const;
  // Writes the cells of `wanted` that look other than they are shown.
  void Draw(const Frame& wanted, std::string& out);
  // What the terminal is to draw for `cell`: one of colour as a blank of
  // it, the blank glyphs as blanks, on a monochrome display the invisible
  // attributes blank.
  Drawn DrawnOf(std::uint16_t cell) const;
  // Writes the new cells `from` to `to` of `row`, which all hold `cell`;
  // the run of that cell goes on to `runEnd`. `more`: cells after `to`
  // in this row change too.
  void WriteRun(int row, int from, int to, int runEnd, Drawn cell, bool more,
                std::string& out);
  // The cheapest bytes that take the cursor to `row`, `col`.
  std::string MoveBytes(int row, int col) const;
  void MoveTo(int row, int col, std::string& out);
  void UsePen(Pen pen, std::string& out);
  // The pen that shows `cell` with the fewest changes from the one set: a
  // blank's foreground and a full block's background are left as they
  // are (in colour; a monochrome display shows them).
  Pen PenFor(Drawn cell) const;
  // Whether the terminal shows `a` and `b` alike.
  bool LooksSame(Drawn a, Drawn b) const;
  Drawn& Shown(int row, int col);

  ColorDepth depth_;
  bool repeat_ = false;
  bool erase_ = true;
  bool valid_ = false;
  // Whether the terminal is 80 columns wide (an erase to the end of the
  // line stays in the screen), and 80x25 (so is an erase of the display).
  bool exactWidth_ = false;
  bool exactSize_ = false;
  Frame shown_{};
  // Where the terminal's cursor is (row 0: unknown); after a character in
  // column 80 it stays there until the next one wraps it (pending wrap).
  int cursorRow_ = 0;
  int cursorCol_ = 0;
  bool wrapPending_ = false;
  int pen_ = -1;  // -1: unknown
};

}  // namespace terminal
