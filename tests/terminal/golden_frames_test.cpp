// Whole frames of the start-up module as a terminal receives them, against
// the checked-in byte streams in golden/: the title, the version window and
// the three pages, each scenario a colour depth, REP or not and a terminal
// size. Where the per-cell tests check what the terminal ends up showing,
// these pin every byte: the cursor moves, colour changes, erases and
// repeats the renderer chose. After a change meant to alter them, write
// them again with STARTUP_WRITE_GOLDEN=1 (docs/terminal_output.md) and read
// the diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/start_up.h"
#include "platform/headless/headless_pc.h"
#include "platform/pc/keys.h"
#include "platform/terminal/screen_renderer.h"

namespace {

using terminal::ColorDepth;

// The frames from the start to the third page's key wait, the space bar
// pressed a second after each of the first two waits.
std::vector<pc::ScreenCells> StartUpFrames() {
  headless::HeadlessPc pc({.commandLine = "", .recordFrames = true});
  pc.Start([] { startup::StartUp(); });
  for (int page = 0; page < 2; ++page) {
    EXPECT_EQ(pc.RunUntilIdle().kind, headless::Outcome::Kind::kWaitingForKey);
    pc.PressAt(pc.machine().now() + pc::kSecond, pc::keys::Space());
  }
  EXPECT_EQ(pc.RunUntilIdle().kind, headless::Outcome::Kind::kWaitingForKey);
  return pc.frames();
}

// `bytes` as text: ESC as \e, other control bytes and the backslash as
// \xNN, UTF-8 as it is; a line for each frame, and one for each cursor
// position (CUP) and next line (NEL) within it.
std::string Escaped(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1B) {
      std::size_t end = i + 1;
      if (end < bytes.size() && bytes[end] == '[')
        while (++end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E))
          ;
      const bool newLine =
          end < bytes.size() && (bytes[end] == 'H' || bytes[end] == 'E');
      if (newLine && !text.empty() && text.back() != '\n') text += '\n';
      text += "\\e";
    } else if (byte < 0x20 || byte == 0x7F || byte == '\\') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      text += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}

struct Scenario {
  const char* name;
  ColorDepth depth;
  bool repeat;
  int columns, rows;
};

std::string Rendered(const Scenario& scenario,
                     const std::vector<pc::ScreenCells>& frames) {
  terminal::ScreenRenderer renderer(scenario.depth);
  renderer.SetRepeatAvailable(scenario.repeat);
  renderer.Invalidate(scenario.columns, scenario.rows);
  std::string text;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    std::string out;
    renderer.Render(frames[f], out);
    text += "frame " + std::to_string(f) + ":\n" + Escaped(out) + "\n";
  }
  return text;
}

TEST(GoldenFrames, EachScenarioSendsItsCheckedInBytes) {
  const Scenario scenarios[] = {
      {"sixteen_rep", ColorDepth::kSixteen, true, 80, 25},
      {"sixteen_100x30", ColorDepth::kSixteen, false, 100, 30},
      {"indexed_rep", ColorDepth::kIndexed, true, 80, 25},
      {"truecolor", ColorDepth::kTrueColor, false, 80, 25},
      {"linux_console_rep", ColorDepth::kLinuxConsole, true, 80, 25},
      {"monochrome", ColorDepth::kMonochrome, false, 80, 25},
  };
  const std::vector<pc::ScreenCells> frames = StartUpFrames();
  ASSERT_GE(frames.size(), 5u) << "the title, the version and three pages";
  const bool write = std::getenv("STARTUP_WRITE_GOLDEN") != nullptr;
  for (const Scenario& scenario : scenarios) {
    const std::string path =
        std::string(GOLDEN_FOLDER) + "/" + scenario.name + ".txt";
    const std::string rendered = Rendered(scenario, frames);
    if (write) {
      std::ofstream(path, std::ios::binary) << rendered;
      continue;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path << " is missing";
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_TRUE(expected.str() == rendered)
        << scenario.name << " differs from " << path
        << "; written again with STARTUP_WRITE_GOLDEN=1 the diff shows how";
  }
}

}  // namespace
