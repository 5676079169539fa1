// The menu: where its keys move the highlight, what Enter and Esc give
// back, its window, highlight and scroll marks, and the beep of a key that
// moves nothing.
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "widget_pc.h"

namespace kit_test {
namespace {

using E = keys::Extended;

// Each item starts with a different letter, so a letter key has exactly one item to go to.
constexpr std::string_view kItems[] = {"Apples", "Bananas", "Cherries",
                                       "Dates",  "Elder",   "Figs"};
// Four rows inside the frame for six items.
constexpr kit::Menu kMenu{{5, 30, 6, 20}, kItems, "Fruit"};
// The window starts at column 30 and is 20 wide: 30 + 20 - 1 = 49.
constexpr int kRightFrame = 49;

// Runs the menu once with the given keys queued. When they run out before Enter or Esc, the menu
// stays open, Run gives kWaitingForKey and `chosen` keeps its -1. The body writes through `this`,
// so the object must stay in place while the menu can still be resumed.
struct Ran {
  int16_t chosen = -1;
  WindowPc w{{.recordFrames = true}};
  Kind Run(int16_t start, std::initializer_list<pc::KeyPress> presses) {
    PressEach(w, presses);
    return w.Run([this, start] { chosen = kit::RunMenu(kMenu, start); }).kind;
  }
};

TEST(MenuTest, KeysMoveTheHighlightAndEnterChoosesIt) {
  struct Case {
    int16_t start;
    std::initializer_list<pc::KeyPress> presses;
    int16_t chosen;
  };
  // A start outside the list is moved to the nearest end: 9 becomes 6 and 0 becomes 1. A page is
  // the four visible rows, so Page Down goes from 1 to 5 and Page Up from 6 to 2, while Page Down
  // from 5 stops at 6.
  const Case cases[] = {
      {1, {keys::Enter()}, 1},
      {3, {keys::Enter()}, 3},
      {9, {keys::Enter()}, 6},
      {0, {keys::Enter()}, 1},
      {1,
       {keys::ForExtended(E::kDown), keys::ForExtended(E::kDown),
        keys::Enter()},
       3},
      {4, {keys::ForExtended(E::kUp), keys::Enter()}, 3},
      {1, {keys::ForExtended(E::kEnd), keys::Enter()}, 6},
      {6, {keys::ForExtended(E::kHome), keys::Enter()}, 1},
      {1, {keys::ForExtended(E::kPageDown), keys::Enter()}, 5},
      {5, {keys::ForExtended(E::kPageDown), keys::Enter()}, 6},
      {6, {keys::ForExtended(E::kPageUp), keys::Enter()}, 2},
      {1, {Letter('d'), keys::Enter()}, 4},
      {1, {keys::ForCharacter('C', 0x02), keys::Enter()}, 3},
      // The next item with the letter, round the list.
      {4, {Letter('a'), keys::Enter()}, 1},
      {1, {keys::Esc()}, kit::kNoChoice},
  };
  for (const Case& c : cases) {
    Ran ran;
    ASSERT_EQ(ran.Run(c.start, c.presses), Kind::kReturned);
    EXPECT_EQ(ran.chosen, c.chosen) << "from item " << c.start;
    // Every key in the table moves the highlight or closes the menu, so none of them may beep.
    EXPECT_TRUE(ran.w.pc.tones().empty());
    EXPECT_EQ(kit::WindowCount(), 0);
    EXPECT_EQ(screen::Differences(screen::Pattern(), ran.w.Screen()), "")
        << "the menu gives back what it covered";
  }
}

// From the first item Up and Home have nowhere to go, no item starts with z, and F1 and Space do
// nothing here. The Enter that follows shows that the highlight stayed on item 1 and adds no
// second tone.
TEST(MenuTest, AKeyThatMovesNothingBeeps) {
  for (const pc::KeyPress press :
       {keys::ForExtended(E::kUp), keys::ForExtended(E::kHome),
        keys::ForExtended(E::kF1), Letter('z'), keys::Space()}) {
    Ran ran;
    ASSERT_EQ(ran.Run(1, {press, keys::Enter()}), Kind::kReturned);
    EXPECT_EQ(ran.chosen, 1);
    ASSERT_EQ(ran.w.pc.tones().size(), 1u) << int{press.scanCode};
    EXPECT_EQ(ran.w.pc.tones()[0].hertz, 500);
  }
}

TEST(MenuTest, OpensInItsPresetWithTheStartItemHighlighted) {
  Ran ran;
  ASSERT_EQ(ran.Run(2, {}), Kind::kWaitingForKey);
  const WindowPc& w = ran.w;
  ASSERT_EQ(kit::WindowCount(), 1);
  EXPECT_EQ(kit::TopWindow().rect, kMenu.window);
  // The frame leaves 18 columns for the title. " Fruit " takes 7 of them, and the other 11 are
  // split into 5 on the left and 6 on the right.
  EXPECT_EQ(TextAt(w, 5, 30, 20),
            "\xC9\xCD\xCD\xCD\xCD\xCD Fruit \xCD\xCD\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(TextAt(w, 6, 31, 18), " Apples           ");
  EXPECT_TRUE(AllInAttr(w, 6, 31, 18, kPreset2Attr));
  EXPECT_EQ(TextAt(w, 7, 31, 18), " Bananas          ");
  EXPECT_TRUE(AllInAttr(w, 7, 31, 18, kPreset2Highlight));
  EXPECT_EQ(TextAt(w, 9, 31, 18), " Dates            ");
}

TEST(MenuTest, TheMonochromeHighlightIsBlackOnLightGrey) {
  WindowPc w({.adapter = pc::Adapter::kMonochrome});
  ASSERT_EQ(w.Run([] {
               // The palette has to be set before RunMenu draws. With start item 1 the highlight
               // is on row 6 and row 7 shows the normal colors.
               kit::palette = kit::kMonochromeSet;
               kit::RunMenu(kMenu, 1);
             }).kind,
            Kind::kWaitingForKey);
  EXPECT_TRUE(AllInAttr(w, 6, 31, 18, 0x70));
  EXPECT_TRUE(AllInAttr(w, 7, 31, 18, 0x0F));
}

// The list scrolls just far enough to show the start item: from 5 the four rows hold items 2 to 5,
// so Bananas comes first. An arrow replaces the frame character beside the first or last row only
// where items are hidden in that direction.
TEST(MenuTest, ALongListScrollsWithMarksOnTheFrame) {
  struct Case {
    int16_t start;
    std::string_view firstRow;
    char above, below;
  };
  const char kFrame = '\xBA';
  for (const Case c : {Case{1, " Apples", kFrame, '\x19'},
                       Case{6, " Cherries", '\x18', kFrame},
                       Case{5, " Bananas", '\x18', '\x19'}}) {
    Ran ran;
    ASSERT_EQ(ran.Run(c.start, {}), Kind::kWaitingForKey);
    EXPECT_EQ(TextAt(ran.w, 6, 31, static_cast<int>(c.firstRow.size())),
              c.firstRow)
        << "from item " << c.start;
    EXPECT_EQ(TextAt(ran.w, 6, kRightFrame, 1)[0], c.above);
    EXPECT_EQ(TextAt(ran.w, 9, kRightFrame, 1)[0], c.below);
  }
  // Scrolled down by the keys, then back: the marks follow.
  Ran ran;
  // End brings items 3 to 6 into view with the last one highlighted, so only the upper mark is
  // left.
  ASSERT_EQ(ran.Run(1, {keys::ForExtended(E::kEnd)}), Kind::kWaitingForKey);
  EXPECT_EQ(TextAt(ran.w, 9, 31, 5), " Figs");
  EXPECT_TRUE(AllInAttr(ran.w, 9, 31, 18, kPreset2Highlight));
  EXPECT_EQ(TextAt(ran.w, 6, kRightFrame, 1), "\x18");
  EXPECT_EQ(TextAt(ran.w, 9, kRightFrame, 1), "\xBA");
  // Continues the same open menu; Home scrolls back to the top and the marks change places.
  ran.w.pc.PressWhenWaiting(keys::ForExtended(E::kHome));
  ASSERT_EQ(ran.w.pc.RunUntilIdle().kind, Kind::kWaitingForKey);
  EXPECT_EQ(TextAt(ran.w, 6, kRightFrame, 1), "\xBA");
  EXPECT_EQ(TextAt(ran.w, 9, kRightFrame, 1), "\x19");
}

}  // namespace
}  // namespace kit_test
