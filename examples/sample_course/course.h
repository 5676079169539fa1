// The sample course's contents: its lessons, each a module of its own with
// a text and a question, and the menu's items, one per lesson and one to
// leave.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace course {

// The start-up module's kMenuModuleFile holds the same name, so both its hand-over and the end of
// each lesson lead to the menu. Changing one without the other splits the two paths.
inline constexpr std::string_view kMenuFile = "MENUDOS.TBC";

struct Lesson {
  std::string_view file;
  std::string_view title;
  std::string_view text;
  std::string_view question;
  std::array<std::string_view, 3> answers;
  // Must be 1 to 3, as ShowVerdict subtracts one to index answers without a check: lesson 1's 2
  // picks answers[1], "As a zero and a scan code".
  int16_t rightAnswer;            // 1-based
  // Kept last with a default, so that the positional initialisers of lessons 2 and 3 can leave it
  // out.
  bool triesTheKeyboard = false;  // a line to type before the question
};

// The position is the lesson's number less one: RunLesson(2) and the menu's second item both read
// kLessons[1], so reordering entries means changing the modules' numbers and files too. A new
// lesson also needs its title in kMenuItems before the leaving item. With four lessons and no
// added title, "Leave the course" would stay fourth and count as a lesson, with an empty fifth
// item after it.
inline constexpr std::array<Lesson, 3> kLessons{{
    {"LESSON1.TBC",
     "The keyboard",
     "The keyboard sends the computer a code for every key you press. "
     "Letters, digits and signs arrive as characters; the arrows, Home, "
     "End, PgUp, PgDn, Ins, Del and the function keys arrive as extended "
     "keys, a zero and a scan code.\n\n"
     "Programs read the keys one at a time. A key pressed before a program "
     "asks for one waits in the keyboard's buffer, which holds fifteen "
     "keys; a program that wants a fresh answer empties the buffer first.\n\n"
     "Esc is the key most programs take to mean: leave this, go back. The "
     "course's start-up takes it to mean: skip the introduction.",
     "How does an arrow key arrive?",
     {"As a character", "As a zero and a scan code", "It does not arrive"},
     2,
     true},
    {"LESSON2.TBC",
     "The screen",
     "The text screen has 25 rows of 80 columns. Each of its 2000 cells "
     "holds a character and an attribute: the colour of the character in "
     "the low four bits, the background's in the next three, and a bit "
     "that makes the character blink.\n\n"
     "Sixteen colours for the character and eight for the background: "
     "black, blue, green, cyan, red, magenta, brown and light grey, and "
     "the bright forms of each for the character, from dark grey to "
     "white.\n\n"
     "A monochrome monitor shows the same cells in shades of one colour; "
     "the course picks its colours to suit either.",
     "How many cells has the text screen?",
     {"80", "2000", "25"},
     2},
    {"LESSON3.TBC",
     "Windows",
     "A window is a frame drawn over the screen, with the cells it covers "
     "kept aside, so that taking it away gives the screen back as it "
     "was.\n\n"
     "Windows lie on a stack: the newest is on top, and it is taken away "
     "first. A window can cast a shadow and grow out of its centre as it "
     "opens.",
     "Which window is taken away first?",
     {"The newest", "The oldest", "The largest"},
     1},
}};

// The menu's items: the lessons in order, then the way out.
inline constexpr std::array<std::string_view, kLessons.size() + 1> kMenuItems{
    kLessons[0].title, kLessons[1].title, kLessons[2].title,
    "Leave the course"};

}  // namespace course
