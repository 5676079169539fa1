// The start-up program and the stand-in on the Linux console itself: a
// small Linux in QEMU runs them on tty1 in VGA text mode, keys are the
// emulated keyboard's own presses (lock keys toggled as a user toggles
// them), and the adapter's text memory must show what the emulated PC
// shows for the same keys, cell for cell.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/pc/keys.h"
#include "platform/platform.h"
#include "prompts/key_wait.h"
#include "qemu_console.h"
#include "support/headless_run.h"
#include "support/shown_cells.h"

namespace console_test {
namespace {

namespace kf = platform::keyflags;
using screen::Cells;
using screen::Shown;
using test_support::HeadlessRun;

constexpr int kSkipStatus = 77;
constexpr Seconds kBootTimeout{180};
constexpr Seconds kScreenTimeout{30};
// Long enough for the program to take a key and its modifiers' state (a
// lone Esc byte counts as the Esc key 50 ms after it came).
constexpr Seconds kKeyTaken{1.5};
constexpr pc::Nanos kDuringTitlePause = pc::kSecond;
constexpr pc::Nanos kDuringVersionWindow = 3500 * pc::kMillisecond;

class ConsoleSessionTest : public testing::Test {
 protected:
  // One guest for every test, booted for the first; QEMU quits at exit.
  static void SetUpTestSuite() {
    if (booted_) return;
    booted_ = true;
    const std::string folder = GUEST_FOLDER;
    const std::string prepare = std::string("sh '") + PREPARE_GUEST + "' '" +
                                folder + "' '" + GUEST_INIT + "' '" +
                                STARTUP_PROGRAM + "' '" + MENU_PROGRAM + "'";
    const int status = std::system(prepare.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == kSkipStatus)
      std::exit(kSkipStatus);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "preparing the guest failed";
    auto guest = std::make_unique<QemuConsole>(folder + "/vmlinuz",
                                               folder + "/initramfs.gz");
    ASSERT_TRUE(guest->Ready(kBootTimeout)) << guest->Log();
    guest_ = std::move(guest);
  }
  void SetUp() override {
    if (!guest_) GTEST_SKIP() << "no guest";
  }

  // Waits until the console shows `expected`; fails with the difference
  // when it does not within the timeout.
  static void ExpectScreen(const Cells& expected, const std::string& what) {
    const auto end = std::chrono::steady_clock::now() + kScreenTimeout;
    std::optional<Cells> last;
    do {
      last = guest_->Screen();
      if (last && Shown(*last) == Shown(expected)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    ASSERT_TRUE(last.has_value()) << "no screen: " << guest_->Log();
    ADD_FAILURE() << what << " differs on the console:\n"
                  << screen::Differences(Shown(expected), Shown(*last))
                  << "on the console:\n"
                  << screen::Describe(*last);
  }

  // The console still shows `expected` once a key has been taken.
  static void ExpectStill(const Cells& expected, const std::string& what) {
    std::this_thread::sleep_for(kKeyTaken);
    const std::optional<Cells> now = guest_->Screen();
    ASSERT_TRUE(now.has_value()) << guest_->Log();
    EXPECT_EQ(screen::Differences(Shown(expected), Shown(*now)), "")
        << what << "; on the console:\n"
        << screen::Describe(*now);
  }

  // Waits for the stand-in's screen over what the hand-over left.
  static void ExpectMenu(HeadlessRun& run) {
    const auto end = std::chrono::steady_clock::now() + kScreenTimeout;
    std::optional<Cells> menu;
    do {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      menu = guest_->Screen();
    } while ((!menu || screen::Describe(*menu).find(startup::kEndPrompt) ==
                           std::string::npos) &&
             std::chrono::steady_clock::now() < end);
    ASSERT_TRUE(menu.has_value()) << guest_->Log();
    test_support::ExpectMenuOver(run.RunToEnd(), *menu, Shown);
  }

  // The run's end: `status`, tty1's modes as before it, nothing on
  // standard error, and a blank screen in plain grey on black.
  static void ExpectEnd(int status) {
    const std::optional<Ending> ending = guest_->Ended(kScreenTimeout);
    ASSERT_TRUE(ending.has_value()) << "the run did not end\n" << guest_->Log();
    EXPECT_EQ(ending->status, status);
    EXPECT_TRUE(ending->modesKept) << "tty1's modes changed";
    EXPECT_EQ(ending->errors, "");
    Cells clean;
    clean.fill(platform::kBlankCell);
    const std::optional<Cells> left = guest_->Screen();
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(screen::Differences(clean, *left), "") << "the screen left:\n"
                                                     << screen::Describe(*left);
  }

  static inline bool booted_ = false;
  static inline std::unique_ptr<QemuConsole> guest_;
};

TEST_F(ConsoleSessionTest, TitleAndEveryPageWithTheSpaceBarToTheStandIn) {
  HeadlessRun run("", pc::Adapter::kColor, true);
  guest_->Run();
  ExpectScreen(run.At(kDuringTitlePause), "the title");
  ExpectScreen(run.At(kDuringVersionWindow), "the version window");
  for (int page = 1; page <= 3; ++page) {
    ExpectScreen(run.AtNextKeyWait(), "page " + std::to_string(page));
    guest_->Tap({"spc"});
    run.Press(pc::keys::Space());
  }
  ExpectMenu(run);
  guest_->Tap({"q"});
  ExpectEnd(0);
}

// The lock keys on at a page, and what Esc does with them, Shift held and
// not: the trap takes Esc alone, with Caps Lock, with Num Lock and with
// Scroll Lock, not with both of the first two nor with Shift.
struct LockCase {
  const char* name;
  std::vector<std::string_view> locks;  // QEMU's names of the lock keys
  std::uint8_t flags;
  bool handsOver;
};

class EscWithLocks : public ConsoleSessionTest,
                     public testing::WithParamInterface<LockCase> {};

TEST_P(EscWithLocks, AtAPage) {
  const LockCase& c = GetParam();
  HeadlessRun run("", pc::Adapter::kColor, true);
  guest_->Run();
  const Cells page = run.AtNextKeyWait();
  ExpectScreen(page, "the first page");
  for (const std::string_view lock : c.locks) guest_->Tap({lock});

  // Esc with a modifier held is an ordinary key, which the page ignores.
  std::vector<std::pair<std::string_view, std::uint8_t>> held = {
      {"shift", kf::kLeftShift}};
  if (c.locks.empty())
    held.insert(held.end(), {{"ctrl", kf::kCtrl}, {"alt", kf::kAlt}});
  for (const auto& [key, flag] : held) {
    guest_->Hold(key);
    guest_->Tap({"esc"});
    std::this_thread::sleep_for(kKeyTaken);
    guest_->Release(key);
    run.Press(pc::keys::Esc(static_cast<std::uint8_t>(c.flags | flag)));
    ExpectStill(run.AtNextKeyWait(),
                std::string("Esc with ") + std::string(key) + " kept the page");
  }

  guest_->Tap({"esc"});
  run.Press(pc::keys::Esc(c.flags));
  if (c.handsOver) {
    ExpectMenu(run);
    guest_->Tap({"q"});
    ExpectEnd(0);
  } else {
    ExpectStill(run.AtNextKeyWait(), "Esc kept the page");
    // Ctrl+C ends the run at a page, the console put back.
    guest_->Tap({"ctrl", "c"});
    ExpectEnd(130);
  }
  // The locks off again for the next run.
  for (const std::string_view lock : c.locks) guest_->Tap({lock});
}

INSTANTIATE_TEST_SUITE_P(
    Locks, EscWithLocks,
    testing::Values(LockCase{"None", {}, 0, true},
                    LockCase{"CapsLock", {"caps_lock"}, kf::kCapsLock, true},
                    LockCase{"NumLock", {"num_lock"}, kf::kNumLock, true},
                    LockCase{
                        "ScrollLock", {"scroll_lock"}, kf::kScrollLock, true},
                    LockCase{"CapsLockAndNumLock",
                             {"caps_lock", "num_lock"},
                             kf::kCapsLock | kf::kNumLock,
                             false}),
    [](const testing::TestParamInfo<LockCase>& test) {
      return test.param.name;
    });

}  // namespace
}  // namespace console_test
