/*
 * Checks the emulated keyboard from the key press to the text a program reads, along with the scan
 * codes of keys and the capitals of letters. A press goes either to the key trap or to a buffer of
 * 15 keys, from which ReadKey takes them in the order pressed. An ordinary key reads as one
 * character, an extended one as a zero byte and its scan code, and an empty buffer as an empty
 * string. While interrupts are disabled, presses are held back from both trap and buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_pc.h"
#include "platform/pc/keys.h"
#include "platform/platform.h"

namespace {

using pc::keys::Extended;

// Copies the text at once, so the result does not depend on how long the key returned by ReadKey
// lives.
std::string Read(pc::Machine& machine) {
  return std::string(machine.ReadKey().View());
}

TEST(KeyboardTest, ReadsOrdinaryAndExtendedKeysInOrder) {
  headless::HeadlessPc pc;
  pc::Machine& m = pc.machine();
  EXPECT_EQ(Read(m), "") << "nothing waiting";
  m.PressKey(pc::keys::ForCharacter('a'));
  m.PressKey(pc::keys::ForCharacter('A'));
  m.PressKey(pc::keys::Enter());
  m.PressKey(pc::keys::ForExtended(Extended::kF1));
  m.PressKey(pc::keys::ForExtended(Extended::kUp));
  m.PressKey({0x48, 0xE0, 0});  // the grey cursor key of an enhanced keyboard
  EXPECT_EQ(Read(m), "a");
  EXPECT_EQ(Read(m), "A");
  EXPECT_EQ(Read(m), "\r");
  // The length is given because the text starts with a zero byte, at which a plain literal would
  // end and compare as empty.
  EXPECT_EQ(Read(m), std::string("\0\x3B", 2));
  EXPECT_EQ(Read(m), std::string("\0\x48", 2));
  EXPECT_EQ(Read(m), std::string("\0\x48", 2));
  EXPECT_EQ(Read(m), "");
}

TEST(KeyboardTest, KeysCarryUsLayoutScanCodes) {
  EXPECT_EQ(pc::keys::ForCharacter('a').scanCode, 0x1E);
  EXPECT_EQ(pc::keys::ForCharacter('Z').scanCode, 0x2C);
  EXPECT_EQ(pc::keys::ForCharacter('Z').flags, platform::keyflags::kLeftShift);
  EXPECT_EQ(pc::keys::ForCharacter('1').scanCode, 0x02);
  EXPECT_EQ(pc::keys::ForCharacter('0').scanCode, 0x0B);
  EXPECT_EQ(pc::keys::ForCharacter('?').scanCode, 0x35);
  EXPECT_EQ(pc::keys::ForCharacter(' ').scanCode, 0x39);
  EXPECT_EQ(pc::keys::ForCharacter(3).scanCode, 0x2E) << "Ctrl+C";
  EXPECT_EQ(pc::keys::ForCharacter(132).scanCode, 0) << "no key of its own";
}

// What int 16h function 10h of a PC BIOS gives for each kind of key with
// Alt held: scan code << 8 | character.
TEST(KeyboardTest, AltGivesWhatTheBiosGives) {
  // With Alt most keys lose their character: 'a' keeps scan code 0x1E and gives 0x1E00. Space
  // keeps both, 0x39 and 0x20. Others get a new scan code, as '1' goes from 0x02 to 0x78.
  const struct {
    pc::KeyPress plain;
    int bios;
  } kCases[] = {
      {pc::keys::ForCharacter('a'), 0x1E00},
      {pc::keys::ForCharacter('1'), 0x7800},
      {pc::keys::ForCharacter('0'), 0x8100},
      {pc::keys::ForCharacter('-'), 0x8200},
      {pc::keys::ForCharacter('='), 0x8300},
      {pc::keys::ForCharacter('['), 0x1A00},
      {pc::keys::ForCharacter('/'), 0x3500},
      {pc::keys::Space(), 0x3920},
      {pc::keys::Esc(), 0x0100},
      {pc::keys::Enter(), 0x1C00},
      {pc::keys::Backspace(), 0x0E00},
      {pc::keys::Tab(), 0xA500},
      {pc::keys::ForExtended(Extended::kF1), 0x6800},
      {pc::keys::ForExtended(Extended::kF10), 0x7100},
      {pc::keys::ForExtended(Extended::kF11), 0x8B00},
      {pc::keys::ForExtended(Extended::kF12), 0x8C00},
      {pc::keys::ForExtended(Extended::kHome), 0x9700},
      {pc::keys::ForExtended(Extended::kUp), 0x9800},
      {pc::keys::ForExtended(Extended::kLeft), 0x9B00},
      {pc::keys::ForExtended(Extended::kDown), 0xA000},
      {pc::keys::ForExtended(Extended::kDelete), 0xA300},
      {{static_cast<std::uint8_t>(pc::keys::OtherKey::kKeypadPlus), '+', 0},
       0x4E00},
  };
  for (const auto& c : kCases) {
    const pc::KeyPress alt = pc::keys::WithAlt(c.plain);
    EXPECT_EQ(alt.scanCode << 8 | alt.character, c.bios)
        << "scan code " << int{c.plain.scanCode};
    EXPECT_EQ(alt.flags, platform::keyflags::kAlt);
  }
}

TEST(KeyboardTest, FullBufferDropsThe16thKeyWithABeep) {
  headless::HeadlessPc pc;
  pc::Machine& m = pc.machine();
  // Presses 'a' to 'p' without reading. The first 15 stay, and 'p' is the one dropped, so the
  // oldest keys are never overwritten.
  for (char c = 'a'; c < 'a' + 16; ++c) m.PressKey(pc::keys::ForCharacter(c));
  EXPECT_EQ(m.BufferedKeys(), 15);
  ASSERT_EQ(pc.tones().size(), 1u);
  std::string typed;
  while (m.BufferedKeys() > 0) typed += Read(m);
  EXPECT_EQ(typed, "abcdefghijklmno");
}

TEST(KeyboardTest, MaskedInterruptsHoldKeysUntilEnabled) {
  headless::HeadlessPc pc;
  pc::Machine& m = pc.machine();
  // Two keys show both ways on: once interrupts are enabled, 'x' reaches the buffer and Esc makes
  // definition 1 pending, so one key is buffered and not two.
  m.keyTrap().Define(0, platform::kEscScanCode);
  m.DisableInterrupts();
  m.PressKey(pc::keys::ForCharacter('x'));
  m.PressKey(pc::keys::Esc());
  EXPECT_EQ(m.BufferedKeys(), 0);
  EXPECT_FALSE(m.keyTrap().IsPending(1));
  m.EnableInterrupts();
  EXPECT_EQ(m.BufferedKeys(), 1);
  EXPECT_TRUE(m.keyTrap().IsPending(1));
  EXPECT_EQ(Read(m), "x");
}

TEST(KeyboardTest, UpperCaseCoversCodePage437Letters) {
  struct Case {
    std::uint8_t lower, upper;
  };
  // The accented pairs have no common distance: 'a' lies 32 above its capital, but 132 lies 10
  // below 142. One fixed offset therefore cannot serve them all.
  const Case cases[] = {{'a', 'A'}, {'z', 'Z'}, {132, 142},
                        {148, 153}, {129, 154}, {130, 144},
                        {164, 165}, {134, 143}, {135, 128}};
  for (const Case& c : cases) {
    EXPECT_EQ(platform::UpperCase(c.lower), c.upper) << int(c.lower);
    EXPECT_EQ(platform::UpperCase(c.upper), c.upper) << int(c.upper);
  }
  // '@' and '[' stand on either side of the capitals and '{' follows 'z', so a range that is one
  // too wide shows here. 160 is a letter whose capital code page 437 does not have.
  const int unchangedCodes[] = {'0', '@', '[', '{', ' ', 0, 13, 27, 160, 255};
  for (int unchanged : unchangedCodes)
    EXPECT_EQ(platform::UpperCase(static_cast<std::uint8_t>(unchanged)),
              unchanged);
}

TEST(KeyboardTest, AKeyWaitIdlesUntilAScriptedKeyArrives) {
  // Declared before the PC, so it outlives the program that writes to it.
  std::string got;
  headless::HeadlessPc pc;
  pc.Start([&got] {
    while (!platform::KeyAvailable()) {
    }
    got = std::string(platform::ReadKey().View());
  });
  // No key is scripted yet, so the run stops inside the loop; the next call goes on from the same
  // wait once the key is queued.
  EXPECT_EQ(pc.RunUntilIdle().kind, headless::Outcome::Kind::kWaitingForKey);
  pc.PressWhenWaiting(pc::keys::ForCharacter('k'));
  EXPECT_EQ(pc.RunUntilIdle().kind, headless::Outcome::Kind::kReturned);
  EXPECT_EQ(got, "k");
}

}  // namespace
