// The key trap stays live in every widget: a trapped Esc runs its target
// while the widget waits, its window still open.
#include <gtest/gtest.h>

#include <array>

#include "kit/kit.h"
#include "widget_pc.h"

namespace kit_test {
namespace {

constexpr std::string_view kItems[] = {"One", "Two"};
constexpr kit::Key kEndKeys[] = {kit::key::kEnter};

// Ends the program from inside the widget's wait. The code 9 shows that the run ended here and not
// by the widget returning.
void EndRun() { kit::Exit(9); }

TEST(WidgetTrapTest, ATrappedKeyIsActedOnInEveryWidget) {
  struct Case {
    const char* widget;
    void (*body)();
    int16_t windows;
  };
  // The last value is the number of windows still open after the run. The target exits without
  // going back through the widget, so its window stays counted; the help line opens none.
  const Case cases[] = {
      {"menu",
       [] {
         kit::RunMenu({{5, 5, 6, 20}, kItems}, 1);
       },
       1},
      {"viewer",
       [] {
         kit::ViewText({{5, 5, 6, 20}, "Text"}, kEndKeys);
       },
       1},
      {"question",
       [] {
         kit::Ask({"Which?", kItems});
       },
       1},
      {"field",
       [] {
         std::array<char, 4> buffer{};
         kit::OpenStyledWindow({5, 5, 5, 20}, 2);
         kit::ReadField(2, 2, buffer);
       },
       1},
      {"help line",
       [] {
         const kit::HelpLine help("Esc Leave");
         kit::ReadNamedKey();
       },
       0},
  };
  for (const Case& c : cases) {
    WindowPc w;
    w.pc.PressWhenWaiting(keys::Esc());
    const headless::Outcome outcome = w.Run([&c] {
      // The trap must be set before the body runs, because the body waits for the key and the Esc
      // is already queued. Flags of 0 match an Esc pressed with no shift key or lock on.
      kit::SetKeyTrapTarget(kit::DefineKeyTrap(0, kit::kEscScanCode), EndRun);
      c.body();
    });
    EXPECT_EQ(outcome.kind, Kind::kExited) << c.widget;
    EXPECT_EQ(outcome.code, 9) << c.widget;
    EXPECT_EQ(kit::WindowCount(), c.windows) << c.widget;
  }
}

}  // namespace
}  // namespace kit_test
