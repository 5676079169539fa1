/*
 * Shows wrapped text in a window and scrolls it by lines. ViewText opens the window before it
 * builds a Viewer, because the Viewer saves the bottom frame line as it is constructed. After that
 * only first_ changes, the 0-based text line on the top row: Scroll sets it and calls Draw, which
 * repaints the rows and the position label. No wrapped lines are stored; each Draw finds them
 * again from the text.
 */
#include "kit/text_viewer.h"

#include <algorithm>
#include <array>

#include "kit/frame_title.h"
#include "kit/padded_text.h"
#include "kit/saved_strip.h"
#include "kit/word_wrap.h"
#include "platform/number_text.h"
#include "prompts/key_polling.h"
#include "prompts/refusal_window.h"
#include "windows/windows.h"

namespace kit {

namespace {

constexpr int16_t kMargin = 2;

class Viewer {
 public:
  // Members are set in the order they are declared, so width_ must stay ahead of lines_, whose
  // count depends on it.
  explicit Viewer(const TextView& view)
      : view_(view),
        width_(static_cast<int16_t>(view.window.cols - 2 * kMargin)),
        rows_(static_cast<int16_t>(view.window.rows - 2)),
        lines_(LineCount(view.text, width_)),
        bottomFrame_(
            static_cast<int16_t>(view.window.top + view.window.rows - 1),
            static_cast<int16_t>(view.window.left + 1),
            static_cast<int16_t>(view.window.cols - 2)) {}

  void Draw() const {
    std::size_t at = LineStart(view_.text, width_, first_);
    for (int16_t row = 1; row <= rows_; ++row) {
      platform::CheckPoint();
      // Rows past the last line are still written, as blanks, so a short text leaves no row
      // unpainted.
      const bool inText = first_ + row - 1 < lines_;
      const WrappedLine line =
          inText ? LineAt(view_.text, at, width_) : WrappedLine{{}, at};
      at = line.next;
      // The padding covers the whole inside width, so a short line wipes out a longer one shown
      // there before.
      startup::PrintAt(row, 1,
                       PaddedText(static_cast<int16_t>(view_.window.cols - 2))
                           .Put(kMargin - 1, line.text)
                           .View());
    }
    ShowPosition();
  }

  // Scrolls by `key`; false when the key is no scroll or scrolls nothing.
  bool Scroll(Key key) {
    // The highest first line that still fills the window: 20 lines in 8 rows give 12, and a text
    // that fits gives 0.
    const int16_t last = std::max<int16_t>(0, lines_ - rows_);
    int16_t first = first_;
    if (key == key::kUp)
      first = static_cast<int16_t>(first_ - 1);
    else if (key == key::kDown)
      first = static_cast<int16_t>(first_ + 1);
    else if (key == key::kPageUp)
      first = static_cast<int16_t>(first_ - rows_);
    else if (key == key::kPageDown)
      first = static_cast<int16_t>(first_ + rows_);
    else if (key == key::kHome)
      first = 0;
    else if (key == key::kEnd)
      first = last;
    first = std::clamp<int16_t>(first, 0, last);
    if (first == first_) return false;
    first_ = first;
    Draw();
    return true;
  }

 private:
  void ShowPosition() const {
    const platform::NumberText from(static_cast<int16_t>(first_ + 1));
    const platform::NumberText to(
        std::min(lines_, static_cast<int16_t>(first_ + rows_)));
    const platform::NumberText count(lines_);
    // Three numbers of up to five digits and the four separators need 19 characters.
    std::array<char, 24> text{};
    std::size_t size = 0;
    for (const std::string_view part :
         {std::string_view(" "), from.View(), std::string_view("-"), to.View(),
          std::string_view("/"), count.View(), std::string_view(" ")})
      for (const char c : part) text[size++] = c;
    platform::CheckPoint();
    // The label's length varies: going from " 10-17/20 " to " 9-16/20 " would leave a cell of the
    // old one, so the frame line is put back first.
    bottomFrame_.Restore();
    platform::CheckPoint();
    startup::PrintOnFrame(startup::FramePosition::kBottomRight,
                          {text.data(), size});
  }

  // A reference, so the TextView must outlive the Viewer.
  const TextView& view_;
  int16_t width_;
  int16_t rows_;
  int16_t lines_;
  SavedStrip bottomFrame_;
  int16_t first_ = 0;
};

// An empty endKeys matches no key, and ViewText would then not return, so callers must give at
// least one.
bool IsEndKey(Key key, std::span<const Key> endKeys) {
  return std::any_of(endKeys.begin(), endKeys.end(),
                     [key](Key end) { return SameKeyIgnoringCase(key, end); });
}

}  // namespace

Key ViewText(const TextView& view, std::span<const Key> endKeys) {
  startup::OpenStyledWindow(view.window, view.style);
  WriteFrameTitle(view.title);
  Viewer viewer(view);
  viewer.Draw();
  startup::DiscardTypeAhead();
  for (;;) {
    platform::CheckPoint();
    const Key key = ReadNamedKey();
    // End keys are tested before scrolling, so an arrow listed among them ends the viewer instead
    // of moving the text.
    if (IsEndKey(key, endKeys)) {
      platform::CheckPoint();
      startup::RemoveWindow();
      return key;
    }
    if (!viewer.Scroll(key)) startup::Beep();
  }
}

}  // namespace kit
