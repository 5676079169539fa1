#include "platform/terminal/screen_renderer.h"

#include <algorithm>

#include "platform/pc/cp437.h"
#include "platform/terminal/text_attributes.h"

namespace terminal {
namespace {

constexpr std::uint16_t kBlankCell = 0x0720;

std::uint8_t AttributeOf(std::uint16_t cell) { return cell >> 8; }
std::uint8_t CharacterOf(std::uint16_t cell) { return cell & 0xFF; }

}  // namespace

void ScreenRenderer::Reset(std::string& out) {
  AppendAttributeChange(depth_, -1, AttributeOf(kBlankCell), out);
  attribute_ = AttributeOf(kBlankCell);
  out += "\x1b[H\x1b[2J";  // erased cells take the background just set
  cursorRow_ = 1;
  cursorCol_ = 1;
  shown_.fill(kBlankCell);
  valid_ = true;
}

void ScreenRenderer::MoveTo(int row, int col, std::string& out) {
  if (row == cursorRow_ && col == cursorCol_) return;
  if (row == cursorRow_ && col > cursorCol_ && cursorCol_ != 0) {
    const int distance = col - cursorCol_;
    out += distance == 1 ? std::string("\x1b[C")
                         : "\x1b[" + std::to_string(distance) + 'C';
  } else if (col == 1) {
    out += "\x1b[" + std::to_string(row) + 'H';
  } else {
    out += "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
  }
  cursorRow_ = row;
  cursorCol_ = col;
}

void ScreenRenderer::UseAttribute(std::uint8_t attribute, std::string& out) {
  AppendAttributeChange(depth_, attribute_, attribute, out);
  attribute_ = attribute;
}

void ScreenRenderer::Render(Cells cells, std::string& out) {
  if (!valid_) Reset(out);
  for (int row = 1; row <= pc::kRows; ++row) {
    for (int col = 1; col <= pc::kColumns; ++col) {
      const auto index =
          static_cast<std::size_t>((row - 1) * pc::kColumns + col - 1);
      std::uint16_t cell = cells[index];
      if (depth_ == ColorDepth::kMonochrome &&
          MonochromeInvisible(AttributeOf(cell)))
        cell = static_cast<std::uint16_t>(AttributeOf(cell) << 8 | ' ');
      if (cell == shown_[index]) continue;
      MoveTo(row, col, out);
      UseAttribute(AttributeOf(cell), out);
      pc::cp437::AppendUtf8(out, CharacterOf(cell));
      shown_[index] = cell;
      // Past column 80 the terminal's cursor waits to wrap: its place is
      // then best taken as unknown.
      if (col < pc::kColumns) {
        ++cursorCol_;
      } else {
        cursorRow_ = cursorCol_ = 0;
      }
    }
  }
}

}  // namespace terminal
