// The console's cursor output on an 80x25 text screen: coloured text with
// automatic advance, the next-row rule, scrolling of rows 1-24 and the
// deferred scroll at row 24, column 80. Shared by every platform; each
// supplies the screen it draws on.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The cells the console draws on, 1-based rows and columns.
class TextScreen {
 public:
  virtual void PutCell(int16_t row, int16_t col, std::uint8_t character,
                       std::uint8_t attribute) = 0;
  // Rows 1-24 move up one row; row 24 becomes blanks in `attribute`.
  virtual void ScrollUp(std::uint8_t attribute) = 0;

 protected:
  ~TextScreen() = default;
};

class Console {
 public:
  static constexpr int16_t kScrollBottom = 24;

  explicit Console(TextScreen& screen) : screen_(screen) {}

  void Clear();
  void SetColor(int16_t foreground);
  void SetColor(int16_t foreground, int16_t background);
  void MoveCursor(int16_t row, int16_t col);
  void Print(std::string_view text);
  void LineEnd();

  int16_t row() const { return row_; }
  int16_t col() const { return col_; }
  int16_t foreground() const { return foreground_; }
  int16_t background() const { return background_; }
  bool scrollDeferred() const { return deferred_; }
  // Bit 7 blink, bits 4-6 background, bits 0-3 foreground.
  std::uint8_t Attribute() const;

 private:
  void Advance();
  void ResolveDeferredScroll();

  TextScreen& screen_;
  int16_t row_ = 1;
  int16_t col_ = 1;
  int16_t foreground_ = 7;
  int16_t background_ = 0;
  bool deferred_ = false;
};

}  // namespace platform
