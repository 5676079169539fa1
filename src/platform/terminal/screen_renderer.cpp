#include "platform/terminal/screen_renderer.h"

#include "platform/pc/colors.h"
#include "platform/pc/cp437.h"
#include "platform/terminal/text_attributes.h"

namespace terminal {
namespace {

std::uint8_t AttributeOf(std::uint16_t cell) { return cell >> 8; }
std::uint8_t CharacterOf(std::uint16_t cell) { return cell & 0xFF; }

constexpr std::uint8_t kFullBlock = 0xDB;
using pc::kBackgroundBits;
using pc::kBlinkBit;
using pc::kForegroundBits;

// The attribute bits a cell shows in colour: a blank no foreground and no
// blink, a full block that does not blink no background.
std::uint8_t ShownBits(std::uint16_t cell) {
  if (CharacterOf(cell) == ' ') return kBackgroundBits;
  if (CharacterOf(cell) == kFullBlock && (AttributeOf(cell) & kBlinkBit) == 0)
    return kForegroundBits | kBlinkBit;
  return 0xFF;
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

std::uint16_t& ScreenRenderer::Shown(int row, int col) {
  return shown_[Index(row, col)];
}

std::uint8_t ScreenRenderer::AttributeFor(std::uint16_t cell) const {
  if (attribute_ < 0 || depth_ == ColorDepth::kMonochrome)
    return AttributeOf(cell);
  const std::uint8_t shown = ShownBits(cell);
  return static_cast<std::uint8_t>((AttributeOf(cell) & shown) |
                                   (attribute_ & ~shown));
}

bool ScreenRenderer::LooksSame(std::uint16_t a, std::uint16_t b) const {
  if (a == b || depth_ == ColorDepth::kMonochrome) return a == b;
  return CharacterOf(a) == CharacterOf(b) &&
         ((AttributeOf(a) ^ AttributeOf(b)) & ShownBits(a)) == 0;
}

void ScreenRenderer::Reset(std::string& out) {
  AppendAttributeChange(depth_, -1, AttributeOf(platform::kBlankCell), out);
  attribute_ = AttributeOf(platform::kBlankCell);
  out += "\x1b[H\x1b[2J";  // erased cells take the background just set
  cursorRow_ = 1;
  cursorCol_ = 1;
  wrapPending_ = false;
  shown_.fill(platform::kBlankCell);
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
        const std::uint16_t cell = shown_[Index(row, c)];
        same = AttributeFor(cell) == attribute_;
        pc::cp437::AppendUtf8(again, CharacterOf(cell));
      }
      if (same) consider(std::move(again));
    }
    consider(wrapPending_ ? '\r' + Forward(1, col) : Sideways(cursorCol_, col));
  } else if (cursorRow_ != 0) {
    if (row == cursorRow_ + 1)
      consider(
          "\x1b"
          "E" +
          Forward(1, col));  // next line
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

void ScreenRenderer::UseAttribute(std::uint8_t attribute, std::string& out) {
  AppendAttributeChange(depth_, attribute_, attribute, out);
  attribute_ = attribute;
}

void ScreenRenderer::WriteRun(int row, int from, int to, int runEnd,
                              std::uint16_t cell, bool more, std::string& out) {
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
  const bool toEnd = runEnd == platform::kScreenColumns;
  if (erase_ && CharacterOf(cell) == ' ' &&
      BlankErases(depth_, AttributeOf(cell))) {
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
  UseAttribute(AttributeFor(cell), out);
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
  std::array<std::uint16_t, platform::kScreenCells> wanted;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    wanted[i] = cells[i];
    if (depth_ == ColorDepth::kMonochrome &&
        MonochromeInvisible(AttributeOf(cells[i])))
      wanted[i] = platform::CellWord(' ', AttributeOf(cells[i]));
  }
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
      const std::uint16_t cell = wanted[Index(row, col)];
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
