/*
 * Feeds terminal byte strings to the input decoder and compares the events that come out with the
 * expected ones, in order and number. One table drives two parameterized tests: the first sends a
 * case's bytes in a single read, the second cuts them in two at each possible place and expects
 * the same events. Both flush at the end, since a trailing Esc may be a key or the start of a
 * sequence until then. The separate tests below cover what the table cannot express: bytes held
 * between reads, a key state given from outside, and a long burst.
 */
#include "platform/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc/keys.h"
#include "platform/platform.h"

namespace {

using pc::KeyPress;
using pc::keys::Extended;
using terminal::InputDecoder;
using terminal::InputEvent;
namespace kf = platform::keyflags;

InputEvent Key(KeyPress press) { return {InputEvent::Kind::kKey, press}; }
// The press stays value-initialized, so an expected break, suspend or reply event carries no scan
// code, character or flags.
InputEvent Event(InputEvent::Kind kind) { return {kind, {}}; }
// Takes the scan code from the key table rather than spelling it out. The flags belong in the
// call, because with Alt a key has another scan code; such cases in the table below give the
// numbers directly.
InputEvent Extend(Extended key, std::uint8_t flags = 0) {
  return Key(pc::keys::ForExtended(key, flags));
}

// Starts from a new decoder on each call, so nothing held back by one case can reach the next.
std::vector<InputEvent> DecodeAll(const std::string& bytes) {
  InputDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed(bytes, events);
  // Stands for the pause after the last byte. Without it the case "\x1b" would give no event, as a
  // lone Esc is held until flushed; the unfinished "\x1b[27;6" must still give nothing here.
  decoder.Flush(events);
  return events;
}

// Writes the fields as decimal numbers, so that control characters and keys without a character
// stay visible in a failure message. The table uses hex: scan code 0x1E appears here as 30, and
// the character 'a' as 97.
std::string Describe(const std::vector<InputEvent>& events) {
  std::string text;
  for (const InputEvent& e : events)
    text += "[kind " + std::to_string(static_cast<int>(e.kind)) + " scan " +
            std::to_string(e.press.scanCode) + " char " +
            std::to_string(e.press.character) + " flags " +
            std::to_string(e.press.flags) + "] ";
  return text;
}

struct Case {
  // Only a label for failure messages; no check depends on it.
  const char* terminal;
  // Built from plain literals, which end at the first zero byte. A case that needs a NUL in its
  // bytes must construct the string with an explicit length.
  std::string bytes;
  // In the order the decoder must deliver them. An empty list is a real expectation: the bytes
  // have to be swallowed without any event.
  std::vector<InputEvent> expected;
};

// Byte sequences as the terminals send them for the keys the system meets.
const Case kCases[] = {
    // The kitty keyboard protocol with its disambiguate flag.
    {"kitty Esc", "\x1b[27u", {Key(pc::keys::Esc())}},
    {"kitty Caps Lock+Esc", "\x1b[27;65u", {Key(pc::keys::Esc(kf::kCapsLock))}},
    {"kitty Num Lock+Esc", "\x1b[27;129u", {Key(pc::keys::Esc(kf::kNumLock))}},
    {"kitty both locks+Esc",
     "\x1b[27;193u",
     {Key(pc::keys::Esc(kf::kCapsLock | kf::kNumLock))}},
    {"kitty Shift+Esc", "\x1b[27;2u", {Key(pc::keys::Esc(kf::kLeftShift))}},
    {"kitty Ctrl+Esc", "\x1b[27;5u", {Key(pc::keys::Esc(kf::kCtrl))}},
    {"kitty Alt+Esc",
     "\x1b[27;3u",
     {Key({platform::kEscScanCode, 0, kf::kAlt})}},
    {"kitty Ctrl+A", "\x1b[97;5u", {Key({0x1E, 1, kf::kCtrl})}},
    {"kitty Ctrl+C", "\x1b[99;5u", {Event(InputEvent::Kind::kBreak)}},
    {"kitty Ctrl+Z", "\x1b[122;5u", {Event(InputEvent::Kind::kSuspend)}},
    {"kitty key release", "\x1b[27;1:3u", {}},
    {"kitty Enter", "\r", {Key(pc::keys::Enter())}},
    // kitty's keypad keys, private-use codes under disambiguate.
    {"kitty keypad Enter", "\x1b[57414u", {Key(pc::keys::Enter())}},
    {"kitty keypad 7 with Num Lock",
     "\x1b[57406;129u",
     {Key({0x47, '7', kf::kNumLock})}},
    {"kitty keypad 0, decimal point",
     "\x1b[57399u\x1b[57409u",
     {Key({0x52, '0', 0}), Key({0x53, '.', 0})}},
    {"kitty keypad operators",
     "\x1b[57410u\x1b[57411u\x1b[57412u\x1b[57413u",
     {Key({0x35, '/', 0}), Key({0x37, '*', 0}), Key({0x4A, '-', 0}),
      Key({0x4E, '+', 0})}},
    {"kitty keypad Left, Down",
     "\x1b[57417u\x1b[57420u",
     {Extend(Extended::kLeft), Extend(Extended::kDown)}},
    {"kitty keypad Home, Delete",
     "\x1b[57423u\x1b[57426;2u",
     {Extend(Extended::kHome), Extend(Extended::kDelete, kf::kLeftShift)}},
    {"kitty keypad centre key", "\x1b[57427u", {}},
    // xterm with modifyOtherKeys level 2, both formats.
    {"xterm Shift+Esc", "\x1b[27;2;27~", {Key(pc::keys::Esc(kf::kLeftShift))}},
    {"xterm Ctrl+Esc", "\x1b[27;5;27~", {Key(pc::keys::Esc(kf::kCtrl))}},
    {"xterm Alt+Esc",
     "\x1b[27;3;27~",
     {Key({platform::kEscScanCode, 0, kf::kAlt})}},
    // Cursor, editing and function keys of xterm and tmux.
    {"Up", "\x1b[A", {Extend(Extended::kUp)}},
    {"Up (application mode)", "\x1bOA", {Extend(Extended::kUp)}},
    {"Ctrl+Left", "\x1b[1;5D", {Extend(Extended::kLeft, kf::kCtrl)}},
    {"Home, End",
     "\x1b[H\x1b[F",
     {Extend(Extended::kHome), Extend(Extended::kEnd)}},
    {"tmux Home, End",
     "\x1b[1~\x1b[4~",
     {Extend(Extended::kHome), Extend(Extended::kEnd)}},
    {"Insert, Delete",
     "\x1b[2~\x1b[3~",
     {Extend(Extended::kInsert), Extend(Extended::kDelete)}},
    {"Page Up, Page Down",
     "\x1b[5~\x1b[6~",
     {Extend(Extended::kPageUp), Extend(Extended::kPageDown)}},
    {"F1, F4", "\x1bOP\x1bOS", {Extend(Extended::kF1), Extend(Extended::kF4)}},
    {"F5, F10, F12",
     "\x1b[15~\x1b[21~\x1b[24~",
     {Extend(Extended::kF5), Extend(Extended::kF10), Extend(Extended::kF12)}},
    {"Shift+F1", "\x1b[1;2P", {Extend(Extended::kF1, kf::kLeftShift)}},
    {"Shift+Tab", "\x1b[Z", {Key({0x0F, 0, kf::kLeftShift})}},
    // The Linux console's function keys.
    {"console F1, F5",
     "\x1b[[A\x1b[[E",
     {Extend(Extended::kF1), Extend(Extended::kF5)}},
    // Plain bytes: letters, digits, space, Enter, Backspace.
    {"letters", "aZ", {Key({0x1E, 'a', 0}), Key({0x2C, 'Z', kf::kLeftShift})}},
    {"digit and space", "7 ", {Key({0x08, '7', 0}), Key(pc::keys::Space())}},
    {"Backspace", "\x7f", {Key(pc::keys::Backspace())}},
    {"Ctrl+C byte", "\x03", {Event(InputEvent::Kind::kBreak)}},
    {"Ctrl+Z byte", "\x1a", {Event(InputEvent::Kind::kSuspend)}},
    // UTF-8 letters of code page 437, and characters it lacks.
    {"a umlaut, e acute",
     "\xc3\xa4\xc3\xa9",
     {Key({0, 0x84, 0}), Key({0, 0x82, 0})}},
    {"box drawing", "\xe2\x94\x80", {Key({0, 0xC4, 0})}},
    {"no code page 437 form", "\xe2\x82\xac", {}},
    // The glyphs of the control positions 01h-1Fh and 7Fh are no keys:
    // typed, "←" (1Bh) would act as Esc and "♪" (0Dh) as Enter.
    {"left arrow, the glyph of Esc", "\xe2\x86\x90", {}},
    {"eighth note, the glyph of Enter", "\xe2\x99\xaa", {}},
    {"glyphs of 01h, 08h, 09h, 1Fh, 7Fh",
     "\xe2\x98\xba\xe2\x97\x98\xe2\x97\x8b\xe2\x96\xbc\xe2\x8c\x82",
     {}},
    {"kitty: left arrow, eighth note as key codes", "\x1b[8592u\x1b[9834u", {}},
    {"xterm: left arrow as a modified key", "\x1b[27;2;8592~", {}},
    // A lone Esc byte (tmux, plain terminals), Alt by an Esc prefix.
    {"lone Esc", "\x1b", {Key(pc::keys::Esc())}},
    {"Esc Esc is Esc once, then a lone Esc",
     "\x1b\x1b\x1b",
     {Key(pc::keys::Esc()), Key(pc::keys::Esc())}},
    {"Alt+x", "\x1bx", {Key({0x2D, 0, kf::kAlt})}},
    // Alt with a key as the BIOS gives it: the space bar keeps its
    // character, the top row's digits and the function and cursor keys
    // have scan codes of their own.
    {"Alt+Space, Alt+1, Alt+Tab",
     "\x1b \x1b"
     "1\x1b\t",
     {Key({0x39, ' ', kf::kAlt}), Key({0x78, 0, kf::kAlt}),
      Key({0xA5, 0, kf::kAlt})}},
    {"xterm Alt+F1, Alt+Up, kitty Alt+Space",
     "\x1b[1;3P\x1b[1;3A\x1b[32;3u",
     {Key({0x68, 0, kf::kAlt}), Key({0x98, 0, kf::kAlt}),
      Key({0x39, ' ', kf::kAlt})}},
    // Esc before any key is Alt with it: control bytes, DEL, UTF-8.
    {"Alt+Backspace, Alt+Enter",
     "\x1b\x7f\x1b\r",
     {Key({0x0E, 0, kf::kAlt}), Key({0x1C, 0, kf::kAlt})}},
    {"Alt+Ctrl+A", "\x1b\x01", {Key({0x1E, 0, kf::kAlt | kf::kCtrl})}},
    {"Alt+e acute, then a",
     "\x1b\xc3\xa9"
     "a",
     {Key({0, 0, kf::kAlt}), Key({0x1E, 'a', 0})}},
    {"Alt+Ctrl+C is the break key, as kitty's",
     "\x1b\x03",
     {Event(InputEvent::Kind::kBreak)}},
    {"Esc and a byte that is no UTF-8, then a",
     "\x1b\xff"
     "a",
     {Key({0x1E, 'a', 0})}},
    // Super, Hyper and Meta: no PC key has them.
    {"kitty Super+a, Meta+Esc", "\x1b[97;9u\x1b[27;33u", {}},
    {"xterm Meta+Up", "\x1b[1;9A", {}},
    // Replies to the front end's queries.
    {"kitty protocol flags",
     "\x1b[?1u",
     {Event(InputEvent::Kind::kKeyboardProtocolReply)}},
    {"device attributes",
     "\x1b[?62;22c",
     {Event(InputEvent::Kind::kDeviceAttributesReply)}},
    {"cursor position",
     "\x1b[12;40R",
     {Event(InputEvent::Kind::kCursorReport)}},
    {"capability reply naming rep, among others",
     "\x1bP1+r636f6c6f7273=323536;726570=257031256325\x1b\\"
     "a",
     {Event(InputEvent::Kind::kRepeatCapabilityReply), Key({0x1E, 'a', 0})}},
    {"capability reply without rep",
     "\x1bP1+r636f6c6f7273=323536\x1b\\\x1bP0+r726570\x1b\\",
     {}},
    {"overlong capability reply",
     "\x1bP1+r726570=" + std::string(300, '3') + "\x1b\\" + "c",
     {Key({0x2E, 'c', 0})}},
    {"Alt+P", "\x1bP", {Key({0x19, 0, kf::kAlt | kf::kLeftShift})}},
    {"Alt+P, then 1",
     "\x1bP1",
     {Key({0x19, 0, kf::kAlt | kf::kLeftShift}), Key({0x02, '1', 0})}},
    // Malformed input yields nothing, and the keys around it survive.
    {"unknown sequence",
     "\x1b[99X"
     "a",
     {Key({0x1E, 'a', 0})}},
    {"control byte inside a sequence",
     "\x1b[1\x01"
     "b",
     {Key({0x1E, 1, kf::kCtrl}), Key({0x30, 'b', 0})}},
    {"invalid UTF-8",
     "\xff\xc3(\xed\xa0\x80\xc0\xaf",
     {Key({0x0A, '(', kf::kLeftShift})}},
    {"overlong sequence",
     "\x1b[" + std::string(300, '1') + "A" + "c",
     {Key({0x2E, 'c', 0})}},
    {"partial sequence at the end", "\x1b[27;6", {}},
    {"intermediate byte", "\x1b[1 q", {}},
};

class DecoderCases : public testing::TestWithParam<Case> {};

TEST_P(DecoderCases, DecodesTheKeysOfTheSequence) {
  const Case& c = GetParam();
  const std::vector<InputEvent> events = DecodeAll(c.bytes);
  EXPECT_EQ(events, c.expected) << c.terminal << ": got " << Describe(events);
}

// For the five bytes of "\x1b[27u" this tries cuts after 1, 2, 3 and 4 bytes. A case of a single
// byte has no place to cut, so the loop does not run and only the test above checks it.
TEST_P(DecoderCases, DecodesTheSameWhenSplitAtAnyByte) {
  const Case& c = GetParam();
  for (std::size_t split = 1; split < c.bytes.size(); ++split) {
    // A new decoder and list for each cut, so that a failure belongs to that cut alone.
    InputDecoder decoder;
    std::vector<InputEvent> events;
    decoder.Feed(c.bytes.substr(0, split), events);
    // No flush between the two reads: it would end a sequence early. With a capability reply cut
    // after "\x1bP", for instance, the first part by itself is what Alt+P sends, and only the
    // bytes that follow tell them apart. Both calls add to the same list.
    decoder.Feed(c.bytes.substr(split), events);
    decoder.Flush(events);
    EXPECT_EQ(events, c.expected)
        << c.terminal << " split at " << split << ": got " << Describe(events);
  }
}

// No name function is given, so the tests are numbered by their place in the table. Inserting a
// case renumbers those after it; the label in the failure message tells which case it was.
INSTANTIATE_TEST_SUITE_P(Terminals, DecoderCases, testing::ValuesIn(kCases));

TEST(InputDecoder, KeepsALoneEscUntilFlushed) {
  InputDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("\x1b", events);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(decoder.Pending());
  // Completes the Esc held from the read before. The modifier 65 is 1 plus 64, the protocol's bit
  // for Caps Lock.
  decoder.Feed("[27;65u", events);
  // Exactly one event: the held Esc must not also come out as a key of its own.
  EXPECT_EQ(events, std::vector{Key(pc::keys::Esc(kf::kCapsLock))});
  EXPECT_FALSE(decoder.Pending());
}

TEST(InputDecoder, AKeyStateGivenReplacesWhatTheBytesTell) {
  InputDecoder decoder;
  std::vector<InputEvent> events;
  // Set before the bytes are fed, because it applies to the keys decoded from then on.
  decoder.SetKeyState(kf::kCapsLock | kf::kNumLock);
  // The literal is in pieces because a hex escape takes in every hex digit after it: "\x1ba" would
  // be read as one escape, not as Esc and the letter a.
  decoder.Feed(
      "\x1b"
      "a"
      "\x1b[[A"
      "\x1b[?6c",
      events);
  // Takes the given state away again on the same decoder, so the same two bytes must go back to
  // reporting Alt.
  decoder.SetKeyState(std::nullopt);
  decoder.Feed(
      "\x1b"
      "a",
      events);
  const std::uint8_t locks = kf::kCapsLock | kf::kNumLock;
  // The first key has the locks as its flags and not Alt, yet its character is still 0: the Esc
  // prefix goes on choosing the Alt form of the key, and only the flags are replaced. The reply is
  // expected with an empty press, without the locks.
  EXPECT_EQ(events, (std::vector<InputEvent>{
                        Key({0x1E, 0, locks}), Extend(Extended::kF1, locks),
                        Event(InputEvent::Kind::kDeviceAttributesReply),
                        Key({0x1E, 0, kf::kAlt})}))
      << Describe(events);
}

TEST(InputDecoder, DecodesABurstOfThousandsOfKeys) {
  InputDecoder decoder;
  std::vector<InputEvent> events;
  std::string burst;
  // Even turns add "q" and odd ones the three bytes of Up, 10000 bytes in all.
  for (int i = 0; i < 5000; ++i) burst += i % 2 ? "\x1b[A" : "q";
  // Reads of 4096, 4096 and 1808 bytes. Each "q" and Up pair takes four bytes, so these cuts fall
  // between pairs and no sequence is split; another read size could change that.
  for (std::size_t at = 0; at < burst.size(); at += 4096)
    decoder.Feed(burst.substr(at, 4096), events);
  // Stops the test on a wrong count, since the next check indexes the last event.
  ASSERT_EQ(events.size(), 5000u);
  EXPECT_EQ(events[4999], Extend(Extended::kUp));
  // Nothing was flushed, so this shows that the last sequence was completed by its own final byte.
  EXPECT_FALSE(decoder.Pending());
}

}  // namespace
