#include "platform/console.h"

#include "platform/platform.h"

namespace platform {

std::uint8_t Console::Attribute() const {
  return static_cast<std::uint8_t>(((foreground_ & 16) << 3) |
                                   ((background_ & 7) << 4) |
                                   (foreground_ & 15));
}

void Console::Clear() {
  for (int16_t row = 1; row <= kScreenRows; ++row)
    for (int16_t col = 1; col <= kScreenColumns; ++col)
      screen_.PutCell(row, col, ' ', Attribute());
  MoveCursor(1, 1);
}

void Console::SetColor(int16_t foreground) { foreground_ = foreground; }

void Console::SetColor(int16_t foreground, int16_t background) {
  foreground_ = foreground;
  background_ = background;
}

void Console::MoveCursor(int16_t row, int16_t col) {
  row_ = row;
  col_ = col;
  deferred_ = false;
}

void Console::Print(std::string_view text) {
  if (text.empty()) return;
  const auto length = static_cast<int16_t>(text.size());
  if (!deferred_ && length <= kScreenColumns &&
      col_ + length - 1 > kScreenColumns)
    LineEnd();
  for (char c : text) {
    ResolveDeferredScroll();
    screen_.PutCell(row_, col_, static_cast<std::uint8_t>(c), Attribute());
    Advance();
  }
}

// Past column 80 the cursor goes to the next row. On the last row of the
// scrolling area it stays parked on column 80 until more text comes; row 25,
// outside that area, wraps onto itself.
void Console::Advance() {
  if (col_ < kScreenColumns) {
    ++col_;
  } else if (row_ < kScrollBottom) {
    ++row_;
    col_ = 1;
  } else if (row_ == kScrollBottom) {
    deferred_ = true;
  } else {
    col_ = 1;
  }
}

void Console::ResolveDeferredScroll() {
  if (!deferred_) return;
  deferred_ = false;
  screen_.ScrollUp(Attribute());
  col_ = 1;
}

void Console::LineEnd() {
  deferred_ = false;
  col_ = 1;
  if (row_ < kScrollBottom)
    ++row_;
  else if (row_ == kScrollBottom)
    screen_.ScrollUp(Attribute());
}

}  // namespace platform
