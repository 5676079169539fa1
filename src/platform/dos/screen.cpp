/*
 * Draws the console through INT 10h and manages the BIOS cursor around it. StartScreen must come
 * first: it records the display page and cursor shape that the later calls use, and starts the
 * console at the BIOS cursor. PutCell moves the hidden BIOS cursor with each cell it writes, so
 * RestoreCursor places it anew from the console's own position.
 */
#include "platform/dos/screen.h"

#include "platform/console_services.h"
#include "platform/dos/machine_access.h"
#include "platform/platform.h"

namespace dos {
namespace {

constexpr std::uint32_t kHiddenCursor = 0x2000;
constexpr std::uint8_t kPromptAttribute = 0x07;
constexpr std::uint8_t kLastRow = platform::kScreenRows - 1;
constexpr std::uint8_t kLastScrollRow = platform::Console::kScrollBottom - 1;
constexpr std::uint8_t kLastColumn = platform::kScreenColumns - 1;

std::uint8_t page = 0;
std::uint16_t cursorShape = 0x0607;
// Keeps a later RestoreMachine from moving a cursor that has already been handed back.
bool cursorRestored = false;

void Video(Registers& r) { Interrupt<0x10>(r); }

void PlaceBiosCursor(int16_t row, int16_t col) {
  Registers r;
  r.ax = Word(0x02, 0);
  r.bx = Word(page, 0);
  // The console counts rows and columns from 1, the BIOS from 0: row 25, column 80 goes out as
  // 184Fh.
  r.dx = Word(static_cast<std::uint8_t>(row - 1),
              static_cast<std::uint8_t>(col - 1));
  Video(r);
}

void SetCursorShape(std::uint32_t shape) {
  Registers r;
  r.ax = Word(0x01, 0);
  r.cx = shape;
  Video(r);
}

// Cells written with the BIOS: set the cursor, then write the character
// with its attribute once (the write itself does not move the cursor).
class BiosScreen final : public platform::TextScreen {
 public:
  void PutCell(int16_t row, int16_t col, std::uint8_t character,
               std::uint8_t attribute) override {
    PlaceBiosCursor(row, col);
    Registers r;
    r.ax = Word(0x09, character);
    r.bx = Word(page, attribute);
    r.cx = 1;
    Video(r);
  }

  void ScrollUp(std::uint8_t attribute) override {
    Registers r;
    // Scrolls by one row from the top down to kLastScrollRow; the rows below stay, and the
    // attribute colours the blank row that comes in.
    r.ax = Word(0x06, 1);
    r.bx = Word(attribute, 0);
    r.cx = 0;
    r.dx = Word(kLastScrollRow, kLastColumn);
    Video(r);
  }
};

BiosScreen biosScreen;
platform::Console console{biosScreen};

}  // namespace

void StartScreen() {
  Registers r;
  r.ax = Word(0x0F, 0);
  Video(r);
  page = static_cast<std::uint8_t>(r.bx >> 8);
  r = Registers{};
  r.ax = Word(0x03, 0);
  r.bx = Word(page, 0);
  Video(r);
  cursorShape = static_cast<std::uint16_t>(r.cx);
  console.MoveCursor(static_cast<int16_t>((r.dx >> 8 & 0xFF) + 1),
                     static_cast<int16_t>((r.dx & 0xFF) + 1));
  SetCursorShape(kHiddenCursor);
}

void RestoreCursor() {
  if (cursorRestored) return;
  cursorRestored = true;
  PlaceBiosCursor(console.row(), console.col());
  SetCursorShape(cursorShape);
}

void ClearForPrompt() {
  Registers r;
  r.ax = Word(0x06, 0);  // scroll by 0 rows: blank the window
  r.bx = Word(kPromptAttribute, 0);
  r.cx = 0;
  r.dx = Word(kLastRow, kLastColumn);
  Video(r);
  PlaceBiosCursor(1, 1);
}

}  // namespace dos

platform::Console& platform::TheConsole() { return dos::console; }
