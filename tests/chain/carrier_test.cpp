/*
 * Checks how the shared block and the screen travel from one program to the next in the
 * environment variables CHAIN_SHARED_BLOCK and CHAIN_SCREEN. The first tests encode, install and
 * read back the values, or set malformed text and expect nothing to be received. Later ones chain
 * in a headless machine, take the replacement it yields and start it in a child process, after the
 * module file has been swapped or rewritten, to see which content runs and which environment it
 * gets.
 */
#include "platform/pc/carrier.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/headless/headless_pc.h"
#include "support/module_failure_cases.h"
#include "support/module_folder.h"
#include "support/scoped_environment.h"

namespace {

// The first and last values are the ends of the int16_t range, so sign and width must survive the
// text form.
const platform::SharedBlock kShared{-32768, 1,  0, 15, 7,  7,
                                    7,      15, 0, 0,  15, 32767};

// The factor 37 makes neighbouring cells differ, so a shifted cell would show; from i = 1557 on
// the sum passes 65535 and the cast keeps the low 16 bits. Column 80, foreground 31 and background
// 7 are the upper limits: the malformed screens below go one beyond each.
pc::ScreenState SampleScreen() {
  pc::ScreenState screen;
  for (std::size_t i = 0; i < screen.cells.size(); ++i)
    screen.cells[i] = static_cast<std::uint16_t>(i * 37 + 0x1F00);
  screen.row = 23;
  screen.col = 80;
  screen.foreground = 31;
  screen.background = 7;
  return screen;
}

// Splits at the first '=', so each entry must hold one; a value may contain more.
void Install(const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    const std::size_t equals = entry.find('=');
    setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(),
           1);
  }
}

// Each test starts with no carrier; what it installs is undone after it.
class CarrierTest : public ModuleFolder {
 protected:
  test_support::ScopedEnvironment sharedBlock_{"CHAIN_SHARED_BLOCK", nullptr};
  test_support::ScopedEnvironment screen_{"CHAIN_SCREEN", nullptr};
};

TEST_F(CarrierTest, WhatIsEncodedIsReceived) {
  const pc::ScreenState screen = SampleScreen();
  Install(pc::carrier::Encode(kShared, screen));
  EXPECT_EQ(std::getenv("CHAIN_SHARED_BLOCK"),
            std::string("-32768,1,0,15,7,7,7,15,0,0,15,32767"));
  const auto values = pc::carrier::ReceivedValues();
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ(values->count, kShared.size());
  EXPECT_EQ(values->values, kShared);
  const std::optional<pc::ScreenState> received = pc::carrier::ReceivedScreen();
  ASSERT_TRUE(received.has_value());
  EXPECT_EQ(received->cells, screen.cells);
  EXPECT_EQ(received->row, 23);
  EXPECT_EQ(received->col, 80);
  EXPECT_EQ(received->foreground, 31);
  EXPECT_EQ(received->background, 7);
  platform::SharedBlock viaPlatform{};
  EXPECT_TRUE(platform::ReceivedSharedBlock(viaPlatform));
  EXPECT_EQ(viaPlatform, kShared);
}

TEST_F(CarrierTest, AMissingOrMalformedCarrierIsNoCarrier) {
  platform::SharedBlock shared{};
  EXPECT_FALSE(platform::ReceivedSharedBlock(shared));
  EXPECT_FALSE(pc::carrier::ReceivedScreen().has_value());
  // Twelve int16_t values with nothing around them are wanted: the cases give too few or too many,
  // an empty field, a stray character or space, and 32768, one past the range.
  const char* badBlocks[] = {
      "",
      "1,2,3",
      "1,2,3,4,5,6,7,8,9,10,11",
      "1,2,3,4,5,6,7,8,9,10,11,12,13",
      "1,2,3,4,5,6,7,8,9,10,11,12,",
      "1,2,3,4,5,6,7,8,9,10,11,32768",
      "1,2,3,4,5,6,7,8,9,10,11,x",
      "1,2,3,4,5,6,7,8,9,10,,12",
      " 1,2,3,4,5,6,7,8,9,10,11,12",
  };
  for (const char* text : badBlocks) {
    setenv("CHAIN_SHARED_BLOCK", text, 1);
    EXPECT_FALSE(platform::ReceivedSharedBlock(shared)) << '"' << text << '"';
  }
  // 8000 hex digits are the right length. The digit cases take one off, add one, or swap one for a
  // 'g' at unchanged length; the last text has three numbers in front instead of four.
  const std::string cells(8000, '0');
  const std::string badScreens[] = {
      "23,1,0,1," + cells.substr(1),
      "23,1,0,1," + cells + "0",
      "0,1,0,1," + cells,
      "23,81,0,1," + cells,
      "23,1,32,1," + cells,
      "23,1,0,8," + cells,
      "23,1,0,1," + cells.substr(1) + "g",
      "23,1,0," + cells,
  };
  for (const std::string& text : badScreens) {
    setenv("CHAIN_SCREEN", text.c_str(), 1);
    EXPECT_FALSE(pc::carrier::ReceivedScreen().has_value())
        << text.substr(0, 20);
  }
}

// A block of one to twelve values arrives whole, and only into as many
// places; the count says what came.
TEST_F(CarrierTest, ABlockArrivesIntoAsManyPlaces) {
  // A well-formed block reports its own count even when the places do not match and nothing is
  // copied; malformed text, or a thirteenth value, reports 0.
  const struct {
    const char* carrier;
    std::size_t places;
    std::size_t received;
    bool copied;
  } cases[] = {
      {"7,-8,9,10", 4, 4, true},
      {"7", 1, 1, true},
      {"7,-8,9,10", 12, 4, false},
      {"19795,1,1,15,7,8,12,4,4,0,14,31", 4, 12, false},
      {"1,2,3,4,5,6,7,8,9,10,11,12,13", 12, 0, false},
      {"1,2,", 2, 0, false},
      {",1,2", 2, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.carrier);
    sharedBlock_.Set(c.carrier);
    platform::SharedBlock places{};
    places.fill(-1);
    EXPECT_EQ(platform::ReceivedBlock(std::span(places.data(), c.places)),
              c.received);
    EXPECT_EQ(places[0] == 7, c.copied);
    if (c.copied) {
      EXPECT_EQ(places[c.places - 1], c.places == 1 ? 7 : 10);
    }
  }
}

// Chains, headless, to the module in the current folder: the replacement
// a terminal would start.
pc::Replacement ChainedReplacement() {
  headless::HeadlessPc pc;
  pc.Start([] {
    platform::TrapFailures(true);
    platform::Chain(ModuleFolder::kModule, kShared);
  });
  const headless::Outcome outcome = pc.RunUntilIdle();
  EXPECT_EQ(outcome.kind, headless::Outcome::Kind::kReplaced);
  return outcome.replacement.value_or(pc::Replacement{});
}

// The exit status of `replacement` started in a child process, -1 when it
// did not end normally.
int StatusOfExec(const pc::Replacement& replacement) {
  const pid_t child = fork();
  if (child == 0) {
    // ExecModule must replace this stale value with its own but hand on the unrelated variable.
    setenv("CHAIN_SHARED_BLOCK", "stale", 1);
    setenv("KEPT_BY_THE_CHAIN", "yes", 1);
    pc::carrier::ExecModule(replacement);
    // Reached only if nothing was started; _exit skips the exit handlers and buffers copied from
    // the parent.
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

// Rewrites the module file in place, keeping its inode.
void RewriteInPlace(const std::string& contents) {
  const int descriptor = open(ModuleFolder::kModule, O_WRONLY | O_TRUNC);
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(write(descriptor, contents.data(), contents.size()),
            static_cast<ssize_t>(contents.size()));
  close(descriptor);
}

// Between the check and the start, another file takes the module's name,
// or the module file itself is rewritten: what starts is what was checked.
TEST_F(CarrierTest, ExecStartsTheCheckedContentWhateverHappensToTheFile) {
  const std::string script = Script("INT16*12", "env > environment\n");
  const std::string binary =
      ElfWithoutDeclaration() + "CHAIN-SHARED-BLOCK:INT16*12;";
  const std::string other = Script("INT16*12", "exit 3\n");
  std::vector<std::string> expected;
  for (const std::string* module : {&script, &binary}) {
    for (const bool inPlace : {false, true}) {
      SCOPED_TRACE(std::string(module == &script ? "script" : "binary") +
                   (inPlace ? ", rewritten in place" : ", swapped"));
      std::filesystem::remove(kModule);
      WriteFile(kModule, *module, 0755);
      const pc::Replacement replacement = ChainedReplacement();
      // Only the script writes the environment file, so its carrier is the one compared below.
      if (module == &script)
        expected =
            pc::carrier::Encode(replacement.block.View(), replacement.screen);
      if (inPlace) {
        RewriteInPlace(other);
      } else {
        WriteFile("SWAPPED", other, 0755);
        ASSERT_EQ(rename("SWAPPED", kModule), 0);
      }
      // The other file exits with 3, so 0 shows that the checked content ran.
      EXPECT_EQ(StatusOfExec(replacement), 0) << "not the checked content";
    }
  }

  std::ifstream environment("environment");
  std::vector<std::string> carried;
  bool kept = false;
  for (std::string line; std::getline(environment, line);) {
    if (line.starts_with("CHAIN_")) carried.push_back(line);
    kept = kept || line == "KEPT_BY_THE_CHAIN=yes";
  }
  // The order of environment entries carries no meaning, so both lists are sorted before they are
  // compared.
  std::sort(carried.begin(), carried.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(carried, expected);
  EXPECT_TRUE(kept);
}

TEST_F(CarrierTest, NothingIsStartedWithoutTheCheckedFile) {
  WriteModule();
  // The path names a good module, but no descriptor of a checked copy is set, so EBADF comes back
  // instead of a start by name.
  pc::Replacement replacement;
  replacement.path = folder_ + "/" + kModule;
  EXPECT_EQ(pc::carrier::ExecModule(replacement), EBADF);
}

}  // namespace
