#include "platform/terminal/input_decoder.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/pc/keys.h"
#include "platform/platform.h"
#include "platform/terminal/sequence_keys.h"

namespace terminal {
namespace {

constexpr char kEsc = platform::kEscCharacter;
// Longer sequences are no key of any terminal: skipped to their end.
constexpr std::size_t kLongestSequence = 64;

// A terminal's answer to a capability query (XTGETTCAP): ESC P 1 + r, the
// names asked for that it has, in hex, each with its value (name=value,
// separated by ;), then ESC \; ESC P 0 + r ... when it has none of them.
constexpr std::string_view kCapabilitiesFound = "\x1bP1+r";
constexpr std::string_view kCapabilitiesMissing = "\x1bP0+r";
constexpr std::string_view kStringTerminator = "\x1b\\";
constexpr std::string_view kRepeatName = "726570";  // "rep"
// Longer replies answer no query of the front end: skipped to their end.
constexpr std::size_t kLongestReply = 256;

bool IsFinalByte(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool IsSequenceByte(unsigned char c) { return c >= 0x20 && c <= 0x3F; }
constexpr unsigned char kFirstPrintable = 0x20, kEndOfPrintables = 0x7F;
bool IsPrintable(unsigned char c) {
  return c >= kFirstPrintable && c < kEndOfPrintables;
}

// The key of each printable ASCII byte, worked out once: a paste is copied
// from here, one word per byte.
using PrintableEvents =
    std::array<InputEvent, kEndOfPrintables - kFirstPrintable>;
const PrintableEvents& EventsOfPrintables() {
  static const PrintableEvents events = [] {
    PrintableEvents all{};
    for (std::size_t i = 0; i < all.size(); ++i)
      all[i] = {InputEvent::Kind::kKey,
                pc::keys::ForCharacter(
                    static_cast<std::uint8_t>(kFirstPrintable + i))};
    return all;
  }();
  return events;
}

// How a unit of input at the start of the kept bytes ends.
struct Unit {
  enum class State : std::uint8_t { kComplete, kIncomplete, kMalformed };
  State state;
  std::size_t length = 0;  // bytes it takes (kComplete, kMalformed)
  std::optional<InputEvent> event;
};

Unit Complete(std::size_t length, std::optional<InputEvent> event) {
  return {Unit::State::kComplete, length, event};
}
Unit Incomplete() { return {Unit::State::kIncomplete, 0, std::nullopt}; }
Unit Malformed(std::size_t length) {
  return {Unit::State::kMalformed, length, std::nullopt};
}

std::optional<InputEvent> WithAlt(std::optional<InputEvent> event) {
  if (event && event->kind == InputEvent::Kind::kKey)
    event->press = pc::keys::WithAlt(event->press);
  return event;
}

Unit ControlSequenceUnit(std::string_view in) {
  // in starts with ESC [
  for (std::size_t i = 2; i < in.size(); ++i) {
    const auto c = static_cast<unsigned char>(in[i]);
    if (IsFinalByte(c)) {
      if (i + 1 > kLongestSequence) return Malformed(i + 1);
      ControlSequence csi;
      if (!ParseControlSequence(in.substr(2, i - 1), csi))
        return Malformed(i + 1);
      return Complete(i + 1, EventForControlSequence(csi));
    }
    if (!IsSequenceByte(c)) return Malformed(i);  // the byte starts anew
  }
  return Incomplete();
}

// Whether `in` is, or may still become, a capability reply.
bool StartsCapabilityReply(std::string_view in) {
  const auto begins = [in](std::string_view prefix) {
    const std::size_t length = std::min(in.size(), prefix.size());
    return in.substr(0, length) == prefix.substr(0, length);
  };
  return begins(kCapabilitiesFound) || begins(kCapabilitiesMissing);
}

bool NamesRepeat(std::string_view entries) {
  for (;;) {
    const std::size_t semicolon = entries.find(';');
    const std::string_view entry = entries.substr(0, semicolon);
    if (entry.substr(0, entry.find('=')) == kRepeatName) return true;
    if (semicolon == std::string_view::npos) return false;
    entries.remove_prefix(semicolon + 1);
  }
}

Unit CapabilityReplyUnit(std::string_view in) {
  // in starts with a whole capability reply prefix
  const std::size_t prefix = kCapabilitiesFound.size();
  const std::size_t end = in.find(kStringTerminator, prefix);
  if (end == std::string_view::npos) return Incomplete();
  if (end + kStringTerminator.size() > kLongestReply)
    return Malformed(end + kStringTerminator.size());
  const bool repeats = in.substr(0, prefix) == kCapabilitiesFound &&
                       NamesRepeat(in.substr(prefix, end - prefix));
  return Complete(end + kStringTerminator.size(),
                  repeats ? std::optional(InputEvent{
                                InputEvent::Kind::kRepeatCapabilityReply, {}})
                          : std::nullopt);
}

// The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
Unit LinuxFunctionKeyUnit(std::string_view in) {
  if (in.size() < 4) return Incomplete();
  const char final = in[3];
  if (final < 'A' || final > 'E') return Malformed(3);  // the byte starts anew
  const auto key = static_cast<pc::keys::Extended>(
      static_cast<int>(pc::keys::Extended::kF1) + (final - 'A'));
  return Complete(
      4, InputEvent{InputEvent::Kind::kKey, pc::keys::ForExtended(key)});
}

Unit Utf8Unit(std::string_view in) {
  const auto lead = static_cast<unsigned char>(in[0]);
  std::size_t length;
  char32_t code;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07;
  } else {
    return Malformed(1);
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == in.size()) return Incomplete();
    const auto c = static_cast<unsigned char>(in[i]);
    if ((c & 0xC0) != 0x80) return Malformed(i);
    code = code << 6 | (c & 0x3F);
  }
  // Overlong forms and surrogates are not characters.
  const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (code < smallest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
    return Malformed(length);
  return Complete(length, EventForCodePoint(code, 0));
}

Unit PlainByteUnit(unsigned char c) {
  constexpr unsigned char kCtrlC = 3, kCtrlZ = 26, kDelete = 0x7F;
  if (c == kCtrlC) return Complete(1, InputEvent{InputEvent::Kind::kBreak, {}});
  if (c == kCtrlZ)
    return Complete(1, InputEvent{InputEvent::Kind::kSuspend, {}});
  if (c == kDelete)
    return Complete(1,
                    InputEvent{InputEvent::Kind::kKey, pc::keys::Backspace()});
  if (c == 0 || (c >= 0x1C && c <= 0x1F)) return Complete(1, std::nullopt);
  if (c < 0x80)
    return Complete(
        1, InputEvent{InputEvent::Kind::kKey, pc::keys::ForCharacter(c)});
  return Malformed(1);
}

// The unit at the start of `in`. With `complete`, nothing more will come
// for it: a lone Esc is the key, a partial sequence is dropped.
Unit NextUnit(std::string_view in, bool complete) {
  const auto first = static_cast<unsigned char>(in[0]);
  if (first >= 0x80) {
    const Unit unit = Utf8Unit(in);
    return unit.state == Unit::State::kIncomplete && complete
               ? Malformed(in.size())
               : unit;
  }
  if (first != kEsc) return PlainByteUnit(first);
  const InputEvent esc{InputEvent::Kind::kKey, pc::keys::Esc()};
  if (in.size() == 1) return complete ? Complete(1, esc) : Incomplete();
  const auto second = static_cast<unsigned char>(in[1]);
  // A capability reply, else Alt+P.
  if (second == 'P' && StartsCapabilityReply(in)) {
    const bool whole = in.size() >= kCapabilitiesFound.size();
    const Unit unit = whole ? CapabilityReplyUnit(in) : Incomplete();
    if (unit.state != Unit::State::kIncomplete) return unit;
    if (!complete) return unit;
    if (whole) return Malformed(in.size());
  }
  if (second == '[' || second == 'O') {
    if (in.size() == 2)
      return complete ? Complete(2, WithAlt(EventForCodePoint(second, 0)))
                      : Incomplete();
    if (second == 'O') {
      const auto third = static_cast<unsigned char>(in[2]);
      if (!IsFinalByte(third)) return Malformed(2);
      return Complete(3, EventForSs3(static_cast<char>(third)));
    }
    const Unit unit =
        in[2] == '[' ? LinuxFunctionKeyUnit(in) : ControlSequenceUnit(in);
    return unit.state == Unit::State::kIncomplete && complete
               ? Malformed(in.size())
               : unit;
  }
  // Esc pressed twice within the pause (or merged by a multiplexer) is
  // the Esc key once: a user whose first press seemed lost presses again.
  if (second == kEsc) return Complete(2, esc);
  // Any other key that follows within the pause is that key with Alt:
  // control bytes, DEL and UTF-8 characters too (Alt+Enter, Alt+é).
  const Unit key = NextUnit(in.substr(1), complete);
  if (key.state == Unit::State::kIncomplete) return key;
  return {key.state, 1 + key.length, WithAlt(key.event)};
}

}  // namespace

void InputDecoder::Feed(std::string_view bytes, std::vector<InputEvent>& out) {
  // The rest of an overlong sequence is dropped up to its final byte, that
  // of an overlong reply up to its terminator.
  while (skipping_ != Skipping::kNothing && !bytes.empty()) {
    const auto c = static_cast<unsigned char>(bytes.front());
    if (skipping_ == Skipping::kReply) {
      if (skippedEsc_ && c == '\\') skipping_ = Skipping::kNothing;
      skippedEsc_ = c == kEsc;
    } else if (!IsSequenceByte(c)) {
      skipping_ = Skipping::kNothing;
      if (!IsFinalByte(c)) break;
    }
    bytes.remove_prefix(1);
  }
  // Bytes that need nothing kept before them are decoded where they are:
  // a paste is not copied first.
  if (kept_.empty()) {
    kept_ = Decode(bytes, false, out);
  } else {
    kept_ += bytes;
    kept_.erase(0, kept_.size() - Decode(kept_, false, out).size());
  }
  const bool reply = StartsCapabilityReply(kept_);
  if (kept_.size() > (reply ? kLongestReply : kLongestSequence)) {
    skipping_ = reply ? Skipping::kReply : Skipping::kSequence;
    skippedEsc_ = kept_.back() == kEsc;
    kept_.clear();
  }
}

void InputDecoder::Flush(std::vector<InputEvent>& out) {
  kept_.erase(0, kept_.size() - Decode(kept_, true, out).size());
}

std::string_view InputDecoder::Decode(std::string_view in, bool complete,
                                      std::vector<InputEvent>& out) const {
  const PrintableEvents& printable = EventsOfPrintables();
  while (!in.empty()) {
    const auto first = static_cast<unsigned char>(in.front());
    if (IsPrintable(first)) {
      // The common case, a whole paste of them: one byte, one key.
      out.push_back(printable[first - kFirstPrintable]);
      in.remove_prefix(1);
    } else {
      const Unit unit = NextUnit(in, complete);
      if (unit.state == Unit::State::kIncomplete) break;
      if (unit.event) out.push_back(*unit.event);
      in.remove_prefix(unit.length);
      if (!unit.event) continue;
    }
    if (keyState_ && out.back().kind == InputEvent::Kind::kKey)
      out.back().press.flags = *keyState_;
  }
  return in;
}

}  // namespace terminal
