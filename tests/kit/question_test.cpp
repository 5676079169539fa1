// The question: an answer chosen by its number, its letter or the arrows
// and Enter; any other key refused as a key wait refuses; its window.
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "widget_pc.h"

namespace kit_test {
namespace {

using E = keys::Extended;

constexpr std::string_view kAnswers[] = {"Apple", "Brick", "Cloud"};
constexpr kit::Question kFruit{"Which is a fruit?", kAnswers};

// Keeps the answer beside the PC that runs the question. The program captures this, so a Ran must
// stay in place until its run is done; a run that stopped at a key wait can then go on and still
// store its answer here.
struct Ran {
  int16_t answer = -1;
  WindowPc w;
  Kind Run(std::initializer_list<pc::KeyPress> presses) {
    PressEach(w, presses);
    return w.Run([this] { answer = kit::Ask(kFruit); }).kind;
  }
};

TEST(QuestionTest, AnAnswerIsChosenByNumberLetterOrArrowsAndEnter) {
  struct Case {
    std::initializer_list<pc::KeyPress> presses;
    int16_t answer;
  };
  // A letter counts in either case: 'a' gives 1 and 'C' gives 3. In the last case End goes to
  // answer 3, Up goes back to 2 and Enter takes it.
  const Case cases[] = {
      {{Letter('2')}, 2},
      {{Letter('3')}, 3},
      {{Letter('a')}, 1},
      {{keys::ForCharacter('C', 0x02)}, 3},
      {{keys::Enter()}, 1},
      {{keys::ForExtended(E::kDown), keys::Enter()}, 2},
      {{keys::ForExtended(E::kEnd), keys::Enter()}, 3},
      {{keys::ForExtended(E::kEnd), keys::ForExtended(E::kUp), keys::Enter()},
       2},
  };
  for (const Case& c : cases) {
    Ran ran;
    ASSERT_EQ(ran.Run(c.presses), Kind::kReturned);
    EXPECT_EQ(ran.answer, c.answer);
    EXPECT_TRUE(ran.w.pc.tones().empty());
    EXPECT_EQ(kit::WindowCount(), 0);
    // The whole screen has to match the pattern again, so the shadow must be put back as well as
    // the window.
    EXPECT_EQ(screen::Differences(screen::Pattern(), ran.w.Screen()), "");
  }
}

TEST(QuestionTest, ShowsTheQuestionAndNumberedAnswersInPresetFive) {
  Ran ran;
  ASSERT_EQ(ran.Run({}), Kind::kWaitingForKey);
  // Seven rows, 21 columns, in the middle of the screen.
  EXPECT_EQ(kit::TopWindow().rect, (kit::ScreenRect{10, 30, 7, 21}));
  // The 21 columns are the 17 of the question, a blank on each side and the two frame columns.
  EXPECT_EQ(TextAt(ran.w, 11, 32, 17), "Which is a fruit?");
  EXPECT_EQ(TextAt(ran.w, 13, 31, 19), " 1 Apple           ");
  EXPECT_TRUE(AllInAttr(ran.w, 13, 31, 19, kPreset5Highlight));
  EXPECT_EQ(TextAt(ran.w, 15, 31, 19), " 3 Cloud           ");
  EXPECT_TRUE(AllInAttr(ran.w, 15, 31, 19, kPreset5Attr));
  // The window covers rows 10 to 16 and columns 30 to 50, so this cell lies one row below it and
  // one column to its left.
  EXPECT_EQ(screen::CellOf(ran.w.Screen(), 17, 29), screen::Cell(' ', 0))
      << "its shadow";
}

TEST(QuestionTest, ALongAnswerIsCutAtTheWindowOnTheScreen) {
  const std::string longAnswer(100, 'x');
  const std::string_view answers[] = {"Short", longAnswer};
  WindowPc w;
  ASSERT_EQ(w.Run([&] {
               kit::Ask({"Which?", answers});
             }).kind,
            Kind::kWaitingForKey);
  // From column 2, 78 columns end at 79, which leaves 76 inside the frame for an answer of 100
  // characters. Row 14 below is the long answer's row.
  EXPECT_EQ(kit::TopWindow().rect, (kit::ScreenRect{10, 2, 6, 78}));
  EXPECT_EQ(TextAt(w, 14, 79, 1), "\xB3") << "the right frame stands";
}

TEST(QuestionTest, AnyOtherKeyBeepsAndShowsTheRefusalUntilSpace) {
  // '4' and '0' lie just outside the numbers 1 to 3, and no answer begins with 'x'.
  for (const pc::KeyPress press : {Letter('x'), Letter('4'), Letter('0'),
                                   keys::Esc(), keys::ForExtended(E::kF1)}) {
    Ran ran;
    ASSERT_EQ(ran.Run({press}), Kind::kWaitingForKey);
    ASSERT_EQ(ran.w.pc.tones().size(), 1u) << int{press.scanCode};
    ASSERT_EQ(kit::WindowCount(), 2);
    EXPECT_NE(screen::RowText(ran.w.Screen(), 23).find(kit::kAnswerRefusal),
              std::string::npos);
    // Space closes the refusal, and the question goes on: 'b' then chooses Brick, answer 2.
    PressEach(ran.w, {keys::Space(), Letter('b')});
    ASSERT_EQ(ran.w.pc.RunUntilIdle().kind, Kind::kReturned);
    EXPECT_EQ(ran.answer, 2);
  }
}

TEST(QuestionTest, YesOrNo) {
  struct Case {
    pc::KeyPress press;
    bool yes;
  };
  for (const Case c : {Case{Letter('y'), true}, Case{Letter('N'), false},
                       Case{Letter('1'), true}, Case{Letter('2'), false}}) {
    WindowPc w;
    // Starts as the opposite of what is expected, so only a result from AskYesNo can pass.
    bool yes = !c.yes;
    w.pc.PressWhenWaiting(c.press);
    ASSERT_EQ(w.Run([&] { yes = kit::AskYesNo("Go on?"); }).kind,
              Kind::kReturned);
    EXPECT_EQ(yes, c.yes) << c.press.character;
  }
}

}  // namespace
}  // namespace kit_test
