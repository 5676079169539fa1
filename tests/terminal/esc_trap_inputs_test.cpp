// The Esc trap as terminal input meets it: the bytes of each terminal for
// Esc and for the keys next to it, decoded at their times and pressed on
// the emulated PC with the start-up module's three Esc definitions.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_pc.h"
#include "platform/platform.h"
#include "platform/terminal/timed_input_decoder.h"

namespace {

using pc::kMillisecond;
using terminal::InputEvent;
using terminal::TimedInputDecoder;
namespace kf = platform::keyflags;

struct Read {
  int atMillis;
  std::string bytes;
};

struct EscInput {
  const char* name;
  std::vector<Read> reads;
  // The Linux console's key state, read from the kernel; empty elsewhere.
  std::optional<std::uint8_t> keyState;
  int16_t firing;  // the definition that goes pending, 0 for none
};

// Esc alone, with Caps Lock and with Num Lock fire the trap; with Shift,
// Ctrl, Alt, both locks, or a key a PC lacks, it is an ordinary key.
const EscInput kInputs[] = {
    // A lone Esc byte (tmux, screen, most terminals): what follows within
    // the pause is a key with Alt.
    {"Esc", {{0, "\x1b"}}, {}, 1},
    {"Esc, a after the pause", {{0, "\x1b"}, {60, "a"}}, {}, 1},
    // Esc pressed twice is the Esc key once, however the presses come:
    // in one read, within the pause, or merged by tmux (whose escape time
    // joins keys up to 500 ms apart into one write).
    {"Esc Esc in one read", {{0, "\x1b\x1b"}}, {}, 1},
    {"Esc, Esc 30 ms later", {{0, "\x1b"}, {30, "\x1b"}}, {}, 1},
    {"Esc, Esc after the pause", {{0, "\x1b"}, {60, "\x1b"}}, {}, 1},
    {"Esc three times", {{0, "\x1b\x1b\x1b"}}, {}, 1},
    {"tmux: Esc, Esc 200 ms later, merged", {{200, "\x1b\x1b"}}, {}, 1},
    {"tmux: Esc, Space 200 ms later, merged", {{200, "\x1b "}}, {}, 0},
    {"Alt+x", {{0, "\x1bx"}}, {}, 0},
    {"Alt+Shift+X", {{0, "\x1bX"}}, {}, 0},
    {"Alt+Space", {{0, "\x1b "}}, {}, 0},
    {"Alt+[", {{0, "\x1b["}}, {}, 0},
    {"Alt+O", {{0, "\x1bO"}}, {}, 0},
    {"Alt+P", {{0, "\x1bP"}}, {}, 0},
    {"Alt+Backspace", {{0, "\x1b\x7f"}}, {}, 0},
    {"Alt+Ctrl+H", {{0, "\x1b\b"}}, {}, 0},
    {"Alt+Enter", {{0, "\x1b\r"}}, {}, 0},
    {"Alt+Ctrl+J", {{0, "\x1b\n"}}, {}, 0},
    {"Alt+Tab", {{0, "\x1b\t"}}, {}, 0},
    {"Alt+Ctrl+A", {{0, "\x1b\x01"}}, {}, 0},
    {"Alt+Ctrl+Space", {{0, std::string("\x1b\0", 2)}}, {}, 0},
    {"Alt+Ctrl+Backslash", {{0, "\x1b\x1c"}}, {}, 0},
    {"Alt+Ctrl+C", {{0, "\x1b\x03"}}, {}, 0},
    {"Alt+e acute", {{0, "\x1b\xc3\xa9"}}, {}, 0},
    {"Alt+euro sign, no code page 437 form", {{0, "\x1b\xe2\x82\xac"}}, {}, 0},
    {"Esc and a byte that is no UTF-8", {{0, "\x1b\xff"}}, {}, 0},
    {"Alt+e acute in three reads",
     {{0, "\x1b"}, {10, "\xc3"}, {20, "\xa9"}},
     {},
     0},
    {"Alt+Backspace in two reads", {{0, "\x1b"}, {40, "\x7f"}}, {}, 0},
    {"Esc, Backspace after the pause", {{0, "\x1b"}, {60, "\x7f"}}, {}, 1},
    // The Linux console: the kernel's flags for the same lone Esc byte.
    {"console Esc", {{0, "\x1b"}}, 0, 1},
    {"console Caps Lock+Esc", {{0, "\x1b"}}, kf::kCapsLock, 2},
    {"console Num Lock+Esc", {{0, "\x1b"}}, kf::kNumLock, 3},
    {"console both locks+Esc", {{0, "\x1b"}}, kf::kCapsLock | kf::kNumLock, 0},
    {"console Shift+Esc", {{0, "\x1b"}}, kf::kLeftShift, 0},
    // The kitty keyboard protocol.
    {"kitty Esc", {{0, "\x1b[27u"}}, {}, 1},
    {"kitty Caps Lock+Esc", {{0, "\x1b[27;65u"}}, {}, 2},
    {"kitty Num Lock+Esc", {{0, "\x1b[27;129u"}}, {}, 3},
    {"kitty both locks+Esc", {{0, "\x1b[27;193u"}}, {}, 0},
    {"kitty Shift+Esc", {{0, "\x1b[27;2u"}}, {}, 0},
    {"kitty Ctrl+Esc", {{0, "\x1b[27;5u"}}, {}, 0},
    {"kitty Alt+Esc", {{0, "\x1b[27;3u"}}, {}, 0},
    {"kitty Super+Esc", {{0, "\x1b[27;9u"}}, {}, 0},
    {"kitty Hyper+Esc", {{0, "\x1b[27;17u"}}, {}, 0},
    {"kitty Meta+Esc", {{0, "\x1b[27;33u"}}, {}, 0},
    {"kitty Super+Caps Lock+Esc", {{0, "\x1b[27;73u"}}, {}, 0},
    // xterm's modifyOtherKeys, and the glyph of Esc typed as text.
    {"xterm Alt+Esc", {{0, "\x1b[27;3;27~"}}, {}, 0},
    {"xterm Meta+Esc", {{0, "\x1b[27;9;27~"}}, {}, 0},
    {"left arrow, the glyph of Esc", {{0, "\xe2\x86\x90"}}, {}, 0},
};

class EscTrapInputs : public testing::TestWithParam<EscInput> {};

TEST_P(EscTrapInputs, FireTheTrapExactlyForEscAloneOrWithOneLock) {
  const EscInput& input = GetParam();
  headless::HeadlessPc pc;
  pc::Machine& machine = pc.machine();
  machine.keyTrap().Define(0x00, platform::kEscScanCode);
  machine.keyTrap().Define(0x40, platform::kEscScanCode);
  machine.keyTrap().Define(0x20, platform::kEscScanCode);

  TimedInputDecoder decoder;
  decoder.SetKeyState(input.keyState);
  std::vector<InputEvent> events;
  pc::Nanos now = 0;
  for (const Read& read : input.reads) {
    now = read.atMillis * kMillisecond;
    decoder.FlushIfQuiet(now, events);
    decoder.Feed(read.bytes, now, events);
  }
  decoder.FlushIfQuiet(now + TimedInputDecoder::kEscPause, events);
  for (const InputEvent& event : events)
    if (event.kind == InputEvent::Kind::kKey) machine.PressKey(event.press);

  for (int16_t definition = 1; definition <= 3; ++definition)
    EXPECT_EQ(machine.keyTrap().IsPending(definition),
              definition == input.firing)
        << "definition " << definition;
}

// The name of a case as a test name: letters and digits, the rest _.
std::string TestName(const testing::TestParamInfo<EscInput>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Terminals, EscTrapInputs, testing::ValuesIn(kInputs),
                         TestName);

}  // namespace
