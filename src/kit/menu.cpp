/*
 * Runs a menu as one loop over an open window. A ChoiceList draws the items and moves the
 * highlight, while two FrameMarks put arrows on the frame's right column. Each pass sets the marks
 * from the list's scroll state and reads a key, then either removes the window and returns or
 * hands the key to the list.
 */
#include "kit/menu.h"

#include "kit/choice_list.h"
#include "kit/frame_title.h"
#include "kit/saved_strip.h"
#include "prompts/key_polling.h"
#include "prompts/refusal_window.h"
#include "video/direct_video.h"
#include "windows/windows.h"

namespace kit {

namespace {

constexpr std::string_view kMoreAbove = "\x18";
constexpr std::string_view kMoreBelow = "\x19";

// An arrow on a frame cell while `shown`, the frame's own cell otherwise.
class FrameMark {
 public:
  FrameMark(int16_t row, int16_t col, std::string_view mark)
      : strip_(row, col, 1), row_(row), col_(col), mark_(mark) {}
  void Show(bool shown) const {
    platform::CheckPoint();
    if (shown)
      startup::WriteText(row_, col_, mark_, startup::TopWindow().attr);
    else
      strip_.Restore();
  }

 private:
  SavedStrip strip_;
  int16_t row_, col_;
  std::string_view mark_;
};

}  // namespace

int16_t RunMenu(const Menu& menu, int16_t startItem) {
  const startup::ScreenRect& w = menu.window;
  startup::OpenStyledWindow(w, menu.style);
  WriteFrameTitle(menu.title);
  const auto right = static_cast<int16_t>(w.left + w.cols - 1);
  // The marks save the cells under them when built, so they come after the window is open and
  // before an arrow is drawn.
  const FrameMark above(static_cast<int16_t>(w.top + 1), right, kMoreAbove);
  const FrameMark below(static_cast<int16_t>(w.top + w.rows - 2), right,
                        kMoreBelow);
  // The list gets the inside of the frame: a window 10 rows high at row 5 leaves rows 6 to 13. The
  // 1-based startItem becomes the list's 0-based item.
  ChoiceList list(
      menu.items,
      {static_cast<int16_t>(w.top + 1), static_cast<int16_t>(w.left + 1),
       static_cast<int16_t>(w.rows - 2), static_cast<int16_t>(w.cols - 2)},
      startup::TopWindow().attr, static_cast<int16_t>(startItem - 1));
  list.Draw();
  startup::DiscardTypeAhead();
  for (;;) {
    above.Show(list.MoreAbove());
    below.Show(list.MoreBelow());
    platform::CheckPoint();
    const Key key = ReadNamedKey();
    if (key == key::kEnter || key == key::kEscape) {
      platform::CheckPoint();
      startup::RemoveWindow();
      // Adding 1 to the 0-based item keeps 0 free for kNoChoice.
      return key == key::kEnter ? static_cast<int16_t>(list.Current() + 1)
                                : kNoChoice;
    }
    if (list.Handle(key) != ChoiceList::Move::kMoved) startup::Beep();
  }
}

}  // namespace kit
