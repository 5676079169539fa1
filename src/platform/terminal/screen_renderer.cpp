#include "platform/terminal/screen_renderer.h"

#include "platform/pc/cp437.h"
#include "platform/terminal/text_attributes.h"

namespace terminal {
namespace {

using Drawn = ScreenRenderer::Drawn;

std::uint8_t CharacterOf(Drawn cell) { return cell & 0xFF; }
Pen PenOfDrawn(Drawn cell) { return static_cast<Pen>(cell >> 8); }
Drawn DrawnCell(std::uint8_t character, Pen pen) {
  return character | static_cast<Drawn>(pen) << 8;
}

constexpr std::uint8_t kFullBlock = 0xDB;
constexpr char kNextLine[] = "\033E";  // NEL: column 1 of the next row
constexpr Pen kAllOfPen = kPenForeground | kPenBackground | kPenBlink;

// The pen bits a cell shows in colour: a blank no foreground and no blink,
// a full block that does not blink no background.
[[gnu::always_inline]] inline Pen ShownBits(Drawn cell) {
  if (CharacterOf(cell) == ' ') return kPenBackground;
  if (CharacterOf(cell) == kFullBlock && (PenOfDrawn(cell) & kPenBlink) == 0)
    return kPenForeground | kPenBlink;
  return kAllOfPen;
}

std::size_t Index(int row, int col) {
  return static_cast<std::size_t>((row - 1) * platform::kScreenColumns + col -
                                  1);
}

// CSI n `final`, the count left out where it is the default of 1.
std::string Csi(int count, char final) {
  std::string bytes = "\x1b[";
  if (count != 1) bytes += std::to_string(count);
  bytes += final;
  return bytes;
}

// Cursor forward from column `from` to `to` (nothing when already there).
std::string Forward(int from, int to) {
  return to == from ? std::string() : Csi(to - from, 'C');
}

// The cheapest bytes that take the cursor from column `from` to `to` in its
// row, no wrap pending: forward, back (backspaces or CUB), from the left
// edge (CR) or to the column itself (CHA).
std::string Sideways(int from, int to) {
  if (to == from) return {};
  std::string best = to > from ? Csi(to - from, 'C') : Csi(from - to, 'D');
  const auto consider = [&best](std::string bytes) {
    if (bytes.size() < best.size()) best = std::move(bytes);
  };
  if (to < from)
    consider(std::string(static_cast<std::size_t>(from - to), '\b'));
  consider('\r' + Forward(1, to));
  consider(Csi(to, 'G'));
  return best;
}

}  // namespace

ScreenRenderer::Drawn& ScreenRenderer::Shown(int row, int col) {
  return shown_[Index(row, col)];
}

[[gnu::always_inline]] inline ScreenRenderer::Drawn ScreenRenderer::DrawnOf(
    std::uint16_t cell) const {
  const auto character = static_cast<std::uint8_t>(cell & 0xFF);
  const auto attribute = static_cast<std::uint8_t>(cell >> 8);
  const Pen pen = PenOf(attribute);
  if (depth_ == ColorDepth::kMonochrome && MonochromeInvisible(attribute))
    return DrawnCell(' ', pen);
  if (pc::cp437::IsBlank(character)) return DrawnCell(' ', pen);
  if (character == kFullBlock && (pen & kPenBlink) == 0 &&
      HasBrightBackgrounds(depth_))
    return DrawnCell(' ', static_cast<Pen>((pen & kPenForeground) << 4));
  return DrawnCell(character, pen);
}

Pen ScreenRenderer::PenFor(Drawn cell) const {
  if (pen_ < 0 || depth_ == ColorDepth::kMonochrome) return PenOfDrawn(cell);
  const Pen shown = ShownBits(cell);
  return static_cast<Pen>((PenOfDrawn(cell) & shown) | (pen_ & ~shown));
}

[[gnu::always_inline]] inline bool ScreenRenderer::LooksSame(Drawn a,
                                                             Drawn b) const {
  if (a == b || depth_ == ColorDepth::kMonochrome) return a == b;
  return CharacterOf(a) == CharacterOf(b) &&
         ((PenOfDrawn(a) ^ PenOfDrawn(b)) & ShownBits(a)) == 0;
}

void ScreenRenderer::Reset(std::string& out) {
  const Drawn blank = DrawnOf(platform::kBlankCell);
  // In a terminal of another size (or of one not known) the clear is made
  // in the terminal's own colours, then the 80x25 cells are erased in the
  // PC's, where erased cells take the colour set; a monochrome display's
  // blank is in the terminal's own colours anyway.
  const bool paint = !exactSize_ && erase_ && depth_ != ColorDepth::kMonochrome;
  if (paint) out += "\x1b[0m";
  pen_ = -1;
  if (!paint) UsePen(PenOfDrawn(blank), out);
  out += "\x1b[H\x1b[2J";  // erased cells take the background just set
  if (paint) {
    UsePen(PenOfDrawn(blank), out);
    for (int row = 1; row <= platform::kScreenRows; ++row) {
      if (row > 1) out += kNextLine;
      out += Csi(platform::kScreenColumns, 'X');
    }
  }
  cursorRow_ = paint ? platform::kScreenRows : 1;
  cursorCol_ = 1;
  wrapPending_ = false;
  shown_.fill(blank);
  valid_ = true;
}

std::string ScreenRenderer::MoveBytes(int row, int col) const {
  if (row == cursorRow_ && col == cursorCol_ && !wrapPending_) return {};
  std::string best = col == 1 ? Csi(row, 'H')
                              : "\x1b[" + std::to_string(row) + ';' +
                                    std::to_string(col) + 'H';
  const auto consider = [&best](std::string bytes) {
    if (bytes.size() < best.size()) best = std::move(bytes);
  };
  if (row == cursorRow_) {
    if (!wrapPending_ && col > cursorCol_) {
      // Or the cells on the way printed again, when they have the
      // attribute the terminal has set.
      std::string again;
      bool same = true;
      for (int c = cursorCol_; c < col && same && again.size() < best.size();
           ++c) {
        const Drawn cell = shown_[Index(row, c)];
        same = PenFor(cell) == pen_;
        pc::cp437::AppendUtf8(again, CharacterOf(cell));
      }
      if (same) consider(std::move(again));
    }
    consider(wrapPending_ ? '\r' + Forward(1, col) : Sideways(cursorCol_, col));
  } else if (cursorRow_ != 0) {
    if (row == cursorRow_ + 1) consider(kNextLine + Forward(1, col));
    // Up or down (CUU, CUD), then along the row.
    if (!wrapPending_)
      consider((row > cursorRow_ ? Csi(row - cursorRow_, 'B')
                                 : Csi(cursorRow_ - row, 'A')) +
               Sideways(cursorCol_, col));
  }
  return best;
}

void ScreenRenderer::MoveTo(int row, int col, std::string& out) {
  out += MoveBytes(row, col);
  cursorRow_ = row;
  cursorCol_ = col;
  wrapPending_ = false;
}

void ScreenRenderer::UsePen(Pen pen, std::string& out) {
  AppendAttributeChange(depth_, pen_, pen, out);
  pen_ = pen;
}

void ScreenRenderer::WriteRun(int row, int from, int to, int runEnd, Drawn cell,
                              bool more, std::string& out) {
  const int count = to - from + 1;
  std::string glyph;
  pc::cp437::AppendUtf8(glyph, CharacterOf(cell));
  std::string body;
  for (int i = 0; i < count; ++i) body += glyph;
  enum class Way : std::uint8_t { kPrint, kRepeat, kErase } way = Way::kPrint;
  if (repeat_ && count >= 2) {
    std::string repeated = glyph + Csi(count - 1, 'b');
    if (repeated.size() < body.size()) {
      body = std::move(repeated);
      way = Way::kRepeat;
    }
  }
  // An erase to the end of the line only where the line ends at the
  // screen's edge.
  const bool toEnd = runEnd == platform::kScreenColumns && exactWidth_;
  if (erase_ && CharacterOf(cell) == ' ' &&
      BlankErases(depth_, PenOfDrawn(cell))) {
    std::string erase = toEnd ? std::string("\x1b[K") : Csi(count, 'X');
    // Erasing leaves the cursor where it was: going on past the stretch
    // costs a move.
    const std::size_t cost =
        erase.size() + (more && !toEnd ? Csi(count, 'C').size() : 0);
    if (cost < body.size()) {
      body = std::move(erase);
      way = Way::kErase;
    }
  }
  MoveTo(row, from, out);
  UsePen(PenFor(cell), out);
  out += body;
  const int last = way == Way::kErase && toEnd ? platform::kScreenColumns : to;
  for (int col = from; col <= last; ++col) Shown(row, col) = cell;
  if (way == Way::kErase) return;
  if (to < platform::kScreenColumns) {
    cursorCol_ = to + 1;
  } else {
    cursorCol_ = platform::kScreenColumns;
    wrapPending_ = true;
  }
}

void ScreenRenderer::Render(Cells cells, std::string& out) {
  if (!valid_) Reset(out);
  Frame wanted;
  int changes = 0;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    wanted[i] = DrawnOf(cells[i]);
    changes += wanted[i] != shown_[i] ? 1 : 0;  // at least the looks changed
  }
  // A frame that changes much of the screen may take fewer bytes over a
  // clear in one of its blanks' backgrounds, where the clear reaches no
  // further than the screen and takes the colour set; the way is chosen
  // by an estimate, so that the frame is drawn once.
  if (exactSize_ && erase_ && depth_ != ColorDepth::kMonochrome &&
      changes >= platform::kScreenCells * 3 / 4) {
    int best = Estimate(wanted, shown_);
    int clearIn = -1;
    std::array<bool, 16> tried{};
    for (const Drawn cell : wanted) {
      const int background = (PenOfDrawn(cell) & kPenBackground) >> 4;
      if (CharacterOf(cell) != ' ' ||
          tried[static_cast<std::size_t>(background)])
        continue;
      tried[static_cast<std::size_t>(background)] = true;
      Frame cleared;
      cleared.fill(DrawnCell(' ', static_cast<Pen>(background << 4)));
      const int estimate = Estimate(wanted, cleared);
      if (estimate < best) {
        best = estimate;
        clearIn = background;
      }
    }
    if (clearIn >= 0) Clear(clearIn, out);
  }
  Draw(wanted, out);
}

int ScreenRenderer::Estimate(const Frame& wanted, const Frame& base) const {
  constexpr int kMove = 5, kColorChange = 6;
  int bytes = 0;
  bool stretch = false;
  Drawn last = 0;
  bool colored = false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (i % platform::kScreenColumns == 0) stretch = false;
    if (LooksSame(wanted[i], base[i])) {
      stretch = false;
      continue;
    }
    bytes += 1 + (stretch ? 0 : kMove);
    stretch = true;
    const Pen shown = ShownBits(wanted[i]);
    if (!colored || ((PenOfDrawn(wanted[i]) ^ PenOfDrawn(last)) & shown) != 0)
      bytes += kColorChange;
    last = wanted[i];
    colored = true;
  }
  return bytes;
}

void ScreenRenderer::Clear(int background, std::string& out) {
  const Drawn blank = DrawnCell(' ', static_cast<Pen>(background << 4));
  UsePen(PenFor(blank), out);
  out += "\x1b[2J";
  shown_.fill(blank);
  cursorRow_ = 0;  // the cursor stays, a wrap pending or not
}

void ScreenRenderer::Draw(const Frame& wanted, std::string& out) {
  const auto changed = [&](int row, int col) {
    return !LooksSame(wanted[Index(row, col)], shown_[Index(row, col)]);
  };
  for (int row = 1; row <= platform::kScreenRows; ++row) {
    int col = 1;
    while (col <= platform::kScreenColumns) {
      if (!changed(row, col)) {
        ++col;
        continue;
      }
      // The stretch of equal cells from here, up to its last change.
      const Drawn cell = wanted[Index(row, col)];
      int runEnd = col;
      while (runEnd < platform::kScreenColumns &&
             LooksSame(wanted[Index(row, runEnd + 1)], cell))
        ++runEnd;
      int to = runEnd;
      while (!changed(row, to)) --to;
      bool more = false;
      for (int c = runEnd + 1; c <= platform::kScreenColumns && !more; ++c)
        more = changed(row, c);
      WriteRun(row, col, to, runEnd, cell, more, out);
      col = runEnd + 1;
    }
  }
}

}  // namespace terminal
