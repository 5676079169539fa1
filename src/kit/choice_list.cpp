/*
 * Keeps a scrolling list of items with one highlighted, and turns keys into moves of that
 * highlight. Handle works out a target from the key and gives it to MoveTo, which updates the
 * current item and the first visible one, then redraws as little as it can. All drawing goes
 * through DrawRow, which depends on both positions, so they must be set before it is called.
 */
#include "kit/choice_list.h"

#include <algorithm>

#include "kit/padded_text.h"
#include "platform/platform.h"
#include "video/direct_video.h"

namespace kit {

namespace {

constexpr int16_t kHue = 0x07;

// An empty item gives 0, which no typed letter matches, since ItemStartingWith turns away
// characters up to the space.
std::uint8_t FirstLetter(std::string_view item) {
  return item.empty()
             ? 0
             : platform::UpperCase(static_cast<std::uint8_t>(item.front()));
}

}  // namespace

// Swaps the three-bit colours of text and background and drops the bright and blink bits: 0x1E
// becomes 0x61.
int16_t HighlightOf(int16_t attr) {
  return static_cast<int16_t>((attr >> 4 & kHue) | (attr & kHue) << 4);
}

// The inner max keeps an empty list's upper bound at 0 instead of letting the unsigned subtraction
// wrap.
ChoiceList::ChoiceList(std::span<const std::string_view> items,
                       const startup::ScreenRect& area, int16_t attr,
                       int16_t current, bool numbered)
    : items_(items),
      area_(area),
      attr_(attr),
      numbered_(numbered),
      current_(std::clamp<int16_t>(
          current, 0,
          static_cast<int16_t>(std::max<std::size_t>(items.size(), 1) - 1))) {
  // Scrolls just far enough to put the current item on the last row: item 7 in 5 rows gives 3,
  // showing 3 to 7.
  first_ =
      std::max<int16_t>(0, static_cast<int16_t>(current_ - area_.rows + 1));
}

bool ChoiceList::MoreBelow() const {
  return first_ + area_.rows < static_cast<int>(items_.size());
}

// Goes through every row of the area, so rows past the last item are overwritten with blanks.
void ChoiceList::Draw() {
  for (int16_t row = 0; row < area_.rows; ++row) {
    platform::CheckPoint();
    DrawRow(static_cast<int16_t>(first_ + row));
  }
}

// Takes an item's index, not a screen row; the item must lie within the visible rows or the text
// lands outside the area.
void ChoiceList::DrawRow(int16_t item) {
  const auto row = static_cast<int16_t>(area_.top + item - first_);
  const std::string_view text =
      item < static_cast<int>(items_.size()) ? items_[item] : "";
  PaddedText line(area_.cols);
  if (numbered_ && item < static_cast<int>(items_.size())) {
    const char number = static_cast<char>('1' + item);
    line.Put(1, {&number, 1}).Put(3, text);
  } else {
    line.Put(1, text);
  }
  startup::WriteText(row, area_.left, line.View(),
                     item == current_ ? HighlightOf(attr_) : attr_);
}

bool ChoiceList::MoveTo(int16_t item) {
  if (item == current_) return false;
  const int16_t was = current_;
  current_ = item;
  const int16_t first = first_;
  if (current_ < first_) first_ = current_;
  if (current_ >= first_ + area_.rows)
    first_ = static_cast<int16_t>(current_ - area_.rows + 1);
  if (first_ != first) {
    Draw();
    return true;
  }
  // Without scrolling only two rows change. current_ already holds the new item, so the old row is
  // drawn without its highlight.
  DrawRow(was);
  platform::CheckPoint();
  DrawRow(current_);
  return true;
}

int16_t ChoiceList::ItemStartingWith(Key key) const {
  if (key.IsExtended() || key.character <= ' ') return kNone;
  const std::uint8_t letter = platform::UpperCase(key.character);
  const auto count = static_cast<int16_t>(items_.size());
  // Starts after the current item and wraps, so repeating a letter steps through its matches; the
  // last step tries the current item itself. An empty list never enters the loop, which avoids a
  // remainder by zero.
  for (int16_t step = 1; step <= count; ++step) {
    const auto item = static_cast<int16_t>((current_ + step) % count);
    if (FirstLetter(items_[item]) == letter) return item;
  }
  return kNone;
}

ChoiceList::Move ChoiceList::Handle(Key key) {
  const auto last = static_cast<int16_t>(items_.size() - 1);
  const int16_t page = std::max<int16_t>(1, area_.rows);
  int16_t target = current_;
  if (key == key::kUp)
    target = std::max<int16_t>(0, static_cast<int16_t>(current_ - 1));
  else if (key == key::kDown)
    target = std::min(last, static_cast<int16_t>(current_ + 1));
  else if (key == key::kHome)
    target = 0;
  else if (key == key::kEnd)
    target = last;
  else if (key == key::kPageUp)
    target = std::max<int16_t>(0, static_cast<int16_t>(current_ - page));
  else if (key == key::kPageDown)
    target = std::min(last, static_cast<int16_t>(current_ + page));
  else if (ItemStartingWith(key) != kNone)
    target = ItemStartingWith(key);
  else
    return Move::kNotAMove;
  // kStayed tells the caller that the key was a move but changed nothing, as with Up on the first
  // item; kNotAMove leaves the key for the caller to interpret.
  return MoveTo(target) ? Move::kMoved : Move::kStayed;
}

}  // namespace kit
