// The named keys: each PC key read back as its name, letters compared in
// either case.
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "widget_pc.h"

namespace kit_test {
namespace {

// Feeds one key press at a time to a program that only reads a named key. The cases cover extended
// keys, which have no character, control keys such as Enter and Tab, and letters, which are
// expected back in the case they were typed.
TEST(KeysTest, AKeyReadReturnsItsName) {
  struct Case {
    pc::KeyPress press;
    kit::Key expected;
  };
  using E = keys::Extended;
  const Case cases[] = {
      {keys::ForExtended(E::kUp), kit::key::kUp},
      {keys::ForExtended(E::kDown), kit::key::kDown},
      {keys::ForExtended(E::kLeft), kit::key::kLeft},
      {keys::ForExtended(E::kRight), kit::key::kRight},
      {keys::ForExtended(E::kHome), kit::key::kHome},
      {keys::ForExtended(E::kEnd), kit::key::kEnd},
      {keys::ForExtended(E::kPageUp), kit::key::kPageUp},
      {keys::ForExtended(E::kPageDown), kit::key::kPageDown},
      {keys::ForExtended(E::kInsert), kit::key::kInsert},
      {keys::ForExtended(E::kDelete), kit::key::kDelete},
      {keys::ForExtended(E::kF1), kit::key::kF1},
      {keys::ForExtended(E::kF10), kit::key::kF10},
      {keys::Enter(), kit::key::kEnter},
      {keys::Esc(), kit::key::kEscape},
      {keys::Backspace(), kit::key::kBackspace},
      {keys::Tab(), kit::key::kTab},
      {keys::Space(), kit::key::kSpace},
      {Letter('q'), kit::KeyOf('q')},
      {keys::ForCharacter('Q', 0x02), kit::KeyOf('Q')},
  };
  for (const Case& c : cases) {
    WindowPc w;
    kit::Key read{};
    // Queued before the body runs, so the read finds its key; kReturned then shows that this
    // single press was enough to end the wait.
    w.pc.PressWhenWaiting(c.press);
    ASSERT_EQ(w.Run([&] { read = kit::ReadNamedKey(); }).kind, Kind::kReturned);
    EXPECT_EQ(read, c.expected) << "scan code " << int{c.press.scanCode};
  }
}

TEST(KeysTest, SameKeyIgnoresOnlyALettersCase) {
  EXPECT_TRUE(kit::SameKeyIgnoringCase(kit::KeyOf('q'), kit::KeyOf('Q')));
  EXPECT_FALSE(kit::SameKeyIgnoringCase(kit::KeyOf('q'), kit::KeyOf('w')));
  // Home's scan code is 'G' (0x47): an extended key is no letter.
  EXPECT_FALSE(kit::SameKeyIgnoringCase(kit::key::kHome, kit::KeyOf('G')));
  // Two keys that are not letters must still differ from each other, so the comparison cannot
  // treat all extended keys as equal.
  EXPECT_FALSE(kit::SameKeyIgnoringCase(kit::key::kHome, kit::key::kEnd));
}

}  // namespace
}  // namespace kit_test
