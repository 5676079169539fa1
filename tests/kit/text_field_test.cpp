// The text field: what typing, Backspace, Enter and Esc leave, its maximum
// length, and how it shows.
#include <gtest/gtest.h>

#include <array>

#include "kit/kit.h"
#include "widget_pc.h"

namespace kit_test {
namespace {

using E = keys::Extended;

struct Ran {
  // Its size is the field's maximum length: five characters fit, with no room kept for a
  // terminator.
  std::array<char, 5> buffer{};
  // Starts below zero, so Typed() gives an empty string until ReadField has returned a length.
  int16_t length = -2;
  WindowPc w;
  Kind Run(std::initializer_list<pc::KeyPress> presses) {
    PressEach(w, presses);
    return w
        .Run([this] {
          kit::OpenStyledWindow({5, 10, 5, 30}, 2);
          length = kit::ReadField(2, 3, buffer);
        })
        .kind;
  }
  // The length says where the text ends, and a negative one must not reach the string constructor,
  // which would take it as a huge size.
  std::string Typed() const {
    return length < 0 ? "" : std::string(buffer.data(), length);
  }
};

TEST(TextFieldTest, TypingBackspaceEnterAndEsc) {
  struct Case {
    std::initializer_list<pc::KeyPress> presses;
    int16_t length;
    std::string typed;
    std::size_t beeps;
  };
  const auto bs = keys::Backspace();
  // A key that can do nothing beeps and leaves the text alone: Backspace in an empty field, a
  // sixth character, or Left. After Space and Left, 'x' still goes to the end and gives " x".
  const Case cases[] = {
      {{keys::Enter()}, 0, "", 0},
      {{Letter('a'), Letter('b'), Letter('c'), keys::Enter()}, 3, "abc", 0},
      {{Letter('a'), Letter('b'), bs, Letter('d'), keys::Enter()}, 2, "ad", 0},
      {{bs, Letter('a'), keys::Enter()}, 1, "a", 1},
      {{Letter('1'), Letter('2'), Letter('3'), Letter('4'), Letter('5'),
        Letter('6'), keys::Enter()},
       5,
       "12345",
       1},
      {{keys::Space(), keys::ForExtended(E::kLeft), Letter('x'), keys::Enter()},
       2,
       " x",
       1},
      {{Letter('a'), keys::Esc()}, kit::kFieldLeft, "", 0},
  };
  for (const Case& c : cases) {
    Ran ran;
    ASSERT_EQ(ran.Run(c.presses), Kind::kReturned);
    EXPECT_EQ(ran.length, c.length);
    EXPECT_EQ(ran.Typed(), c.typed);
    EXPECT_EQ(ran.w.pc.tones().size(), c.beeps);
  }
}

TEST(TextFieldTest, ShowsTheTextAndWhereTheNextCharacterGoes) {
  Ran ran;
  ASSERT_EQ(ran.Run({Letter('h'), Letter('i')}), Kind::kWaitingForKey);
  // Row 2, column 3 of the window at (5, 10): screen row 7, column 13.
  EXPECT_EQ(TextAt(ran.w, 7, 13, 7), "hi_    ");
  // Six cells are highlighted, columns 13 to 18: five for the text and one for the mark behind a
  // full field. Column 19 has the window's own colour.
  EXPECT_TRUE(AllInAttr(ran.w, 7, 13, 6, kPreset2Highlight));
  EXPECT_TRUE(AllInAttr(ran.w, 7, 19, 1, kPreset2Attr));
  // Enter takes the mark away.
  ran.w.pc.PressWhenWaiting(keys::Enter());
  ASSERT_EQ(ran.w.pc.RunUntilIdle().kind, Kind::kReturned);
  EXPECT_EQ(TextAt(ran.w, 7, 13, 7), "hi     ");
}

}  // namespace
}  // namespace kit_test
