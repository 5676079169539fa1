#include "platform/terminal/sequence_keys.h"

#include <iterator>

#include "platform/pc/cp437.h"
#include "platform/pc/keys.h"
#include "platform/platform.h"
#include "platform/terminal/key_modifiers.h"

namespace terminal {
namespace {

namespace kf = platform::keyflags;
using pc::keys::Extended;

constexpr char32_t kEnterCode = 13;
constexpr char32_t kTabCode = 9;
constexpr char32_t kBackspaceCode = 127;

InputEvent Key(pc::KeyPress press) { return {InputEvent::Kind::kKey, press}; }

// A key as the BIOS gives it with `flags` held.
InputEvent Held(pc::KeyPress press) {
  return Key((press.flags & kf::kAlt) != 0 ? pc::keys::WithAlt(press) : press);
}

InputEvent ExtendedKey(Extended key, std::uint8_t flags) {
  return Held(pc::keys::ForExtended(key, flags));
}

// Cursor and editing keys of the "CSI <number> ~" form.
std::optional<Extended> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7: return Extended::kHome;
    case 2: return Extended::kInsert;
    case 3: return Extended::kDelete;
    case 4:
    case 8: return Extended::kEnd;
    case 5: return Extended::kPageUp;
    case 6: return Extended::kPageDown;
    case 11: return Extended::kF1;
    case 12: return Extended::kF2;
    case 13: return Extended::kF3;
    case 14: return Extended::kF4;
    case 15: return Extended::kF5;
    case 17: return Extended::kF6;
    case 18: return Extended::kF7;
    case 19: return Extended::kF8;
    case 20: return Extended::kF9;
    case 21: return Extended::kF10;
    case 23: return Extended::kF11;
    case 24: return Extended::kF12;
    default: return std::nullopt;
  }
}

// Keys of the "CSI 1 ; <modifiers> <letter>" and "ESC O <letter>" forms.
std::optional<Extended> LetterKey(char final) {
  switch (final) {
    case 'A': return Extended::kUp;
    case 'B': return Extended::kDown;
    case 'C': return Extended::kRight;
    case 'D': return Extended::kLeft;
    case 'H': return Extended::kHome;
    case 'F': return Extended::kEnd;
    case 'P': return Extended::kF1;
    case 'Q': return Extended::kF2;
    case 'R': return Extended::kF3;
    case 'S': return Extended::kF4;
    default: return std::nullopt;
  }
}

// The kitty protocol's keypad keys, private-use code points from KP_0 on.
constexpr char32_t kKeypadFirst = 57399;
constexpr char32_t kKeypadEnter = 57414;
constexpr char32_t kKeypadLast = 57427;

// The PC keypad's keys: character and scan code, KP_0 to KP_EQUAL and its
// separator (keys that the PC keypad lacks take those of the main keys).
struct KeypadCharacter {
  std::uint8_t character;
  std::uint8_t scanCode;
};
constexpr KeypadCharacter kKeypadCharacters[] = {
    {'0', 0x52}, {'1', 0x4F}, {'2', 0x50}, {'3', 0x51},
    {'4', 0x4B}, {'5', 0x4C}, {'6', 0x4D}, {'7', 0x47},
    {'8', 0x48}, {'9', 0x49}, {'.', 0x53}, {'/', 0x35},
    {'*', 0x37}, {'-', 0x4A}, {'+', 0x4E}, {0, 0},  // KP_ENTER, the Enter key
    {'=', 0x0D}, {',', 0x33},
};
// KP_LEFT to KP_DELETE: the keypad with Num Lock off.
constexpr Extended kKeypadCursorKeys[] = {
    Extended::kLeft,   Extended::kRight,    Extended::kUp,   Extended::kDown,
    Extended::kPageUp, Extended::kPageDown, Extended::kHome, Extended::kEnd,
    Extended::kInsert, Extended::kDelete,
};

std::optional<InputEvent> KeypadKey(char32_t code, std::uint8_t flags) {
  if (code == kKeypadEnter) return Key(pc::keys::Enter(flags));
  const std::size_t index = code - kKeypadFirst;
  if (index < std::size(kKeypadCharacters)) {
    // With Alt, the keypad's digits compose a character on a PC rather
    // than give a key: each gives its scan code alone.
    const KeypadCharacter key = kKeypadCharacters[index];
    const bool alt = (flags & kf::kAlt) != 0;
    return Key({key.scanCode, alt ? std::uint8_t{0} : key.character, flags});
  }
  const std::size_t cursor = index - std::size(kKeypadCharacters);
  if (cursor < std::size(kKeypadCursorKeys))
    return ExtendedKey(kKeypadCursorKeys[cursor], flags);
  // KP_BEGIN, the centre key without Num Lock, gives the BIOS no key.
  return std::nullopt;
}

}  // namespace

std::optional<InputEvent> EventForCodePoint(char32_t codePoint,
                                            std::uint8_t flags) {
  const bool ctrl = (flags & kf::kCtrl) != 0;
  pc::KeyPress press;
  switch (codePoint) {
    case platform::kEscCharacter: press = pc::keys::Esc(flags); break;
    case kEnterCode: press = pc::keys::Enter(flags); break;
    case kTabCode: press = pc::keys::Tab(flags); break;
    case kBackspaceCode:
    case 8: press = pc::keys::Backspace(flags); break;
    default: {
      const std::uint8_t character = pc::cp437::FromTypedText(codePoint);
      if (character == 0) return std::nullopt;
      press = pc::keys::ForCharacter(character, flags);
      const bool letter =
          (character | 0x20) >= 'a' && (character | 0x20) <= 'z';
      if (ctrl && letter) {
        const auto control = static_cast<std::uint8_t>(character & 0x1F);
        if (control == 3) return InputEvent{InputEvent::Kind::kBreak, {}};
        if (control == 26) return InputEvent{InputEvent::Kind::kSuspend, {}};
        press.character = control;
      }
    }
  }
  return Held(press);
}

std::optional<InputEvent> EventForControlSequence(const ControlSequence& csi) {
  if (csi.hasIntermediate) return std::nullopt;
  if (csi.prefix == '?') {
    if (csi.final == 'u')
      return InputEvent{InputEvent::Kind::kKeyboardProtocolReply, {}};
    if (csi.final == 'c')
      return InputEvent{InputEvent::Kind::kDeviceAttributesReply, {}};
    return std::nullopt;
  }
  if (csi.prefix != 0) return std::nullopt;
  // The reply to a cursor position query; Shift+F3 of old xterms has the
  // same form and is taken as that reply.
  if (csi.final == 'R' && csi.count == 2)
    return InputEvent{InputEvent::Kind::kCursorReport, {}};
  // A key held with Super, Hyper or Meta, which a PC keyboard lacks, is
  // no key of the PC's: not the Esc key with Super, say.
  const std::optional<std::uint8_t> modifiers =
      FlagsForModifiers(csi.Value(1, 0, 1));
  if (!modifiers) return std::nullopt;
  const std::uint8_t flags = *modifiers;
  switch (csi.final) {
    case 'u': {
      // kitty: code[:alternates] ; modifiers[:event] ; text. Releases are
      // reported only on request, but are ignored should they come.
      constexpr int kRelease = 3;
      if (csi.Value(1, 1, 1) == kRelease) return std::nullopt;
      const auto code = static_cast<char32_t>(csi.Value(0));
      if (code >= kKeypadFirst && code <= kKeypadLast)
        return KeypadKey(code, flags);
      return EventForCodePoint(code, flags);
    }
    case '~':
      // modifyOtherKeys: CSI 27 ; modifiers ; code ~
      if (csi.Value(0) == 27)
        return EventForCodePoint(static_cast<char32_t>(csi.Value(2)), flags);
      if (const auto key = TildeKey(csi.Value(0)))
        return ExtendedKey(*key, flags);
      return std::nullopt;
    case 'R': return ExtendedKey(Extended::kF3, flags);
    case 'Z':
      return Held({pc::keys::Tab().scanCode, 0,
                   static_cast<std::uint8_t>(flags | kf::kLeftShift)});
    default:
      if (const auto key = LetterKey(csi.final))
        return ExtendedKey(*key, flags);
      return std::nullopt;
  }
}

std::optional<InputEvent> EventForSs3(char final) {
  if (const auto key = LetterKey(final)) return ExtendedKey(*key, 0);
  return std::nullopt;
}

}  // namespace terminal
