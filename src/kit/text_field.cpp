/*
 * Edits a line in the caller's buffer and draws it straight into video memory at a place worked
 * out from the top window. Each pass redraws the field, waits for a key and then changes length or
 * beeps. Only length tells how much of the buffer is text: Backspace just lowers it, and no ending
 * zero is written.
 */
#include "kit/text_field.h"

#include <algorithm>
#include <string_view>

#include "kit/choice_list.h"
#include "kit/keys.h"
#include "kit/padded_text.h"
#include "prompts/key_polling.h"
#include "prompts/refusal_window.h"
#include "video/direct_video.h"
#include "windows/windows.h"

namespace kit {

namespace {

constexpr std::string_view kInsertionMark = "_";
constexpr std::size_t kMaxField = platform::kScreenColumns - 2;

}  // namespace

int16_t ReadField(int16_t row, int16_t col, std::span<char> buffer) {
  const std::span<char> text = buffer.first(std::min(buffer.size(), kMaxField));
  const startup::WindowRecord& window = startup::TopWindow();
  // Window row 0 is the frame's top line, so plain addition converts: row 2 in a window at row 5
  // is screen row 7.
  const auto screenRow = static_cast<int16_t>(window.rect.top + row);
  const auto screenCol = static_cast<int16_t>(window.rect.left + col);
  const int16_t attr = HighlightOf(window.attr);
  // One cell more than the text can fill leaves room for the mark when the buffer is full: 10
  // characters take 11 cells.
  const auto width = static_cast<int16_t>(text.size() + 1);
  std::size_t length = 0;
  // The text typed, with the insertion mark after it while it is edited.
  const auto show = [&](std::string_view mark) {
    platform::CheckPoint();
    // Writes the full width each time, so the blanks wipe out a character taken back and the old
    // mark.
    startup::WriteText(screenRow, screenCol,
                       PaddedText(width)
                           .Put(0, {text.data(), length})
                           .Put(static_cast<int16_t>(length), mark)
                           .View(),
                       attr);
  };
  startup::DiscardTypeAhead();
  for (;;) {
    show(kInsertionMark);
    platform::CheckPoint();
    const Key key = ReadNamedKey();
    if (key == key::kEnter) {
      show({});
      return static_cast<int16_t>(length);
    }
    if (key == key::kEscape) return kFieldLeft;
    // With nothing typed, Backspace fails this test and, its code being below the blank's, the
    // next one too, so it beeps.
    if (key == key::kBackspace && length > 0) {
      --length;
    } else if (!key.IsExtended() && key.character >= ' ' &&
               length < text.size()) {
      text[length++] = static_cast<char>(key.character);
    } else {
      startup::Beep();
    }
  }
}

}  // namespace kit
