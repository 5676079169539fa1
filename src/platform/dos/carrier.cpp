/*
 * Turns a shared block and the two console colours into one command tail and back. Encode appends
 * the parts in a fixed order through TailWriter; Decode takes the same parts from the front and
 * gives nothing at the first mismatch.
 */
#include "platform/dos/carrier.h"

#include "platform/number_text.h"

using platform::TakeNumber;

namespace dos::carrier {
namespace {

constexpr std::string_view kSharedName = "CHAIN-SHARED-BLOCK=";
constexpr std::string_view kColorsName = " CHAIN-COLOURS=";

class TailWriter {
 public:
  explicit TailWriter(std::span<char, kLongestTail> into) : into_(into) {}

  void Text(std::string_view text) {
    // Characters past the end are dropped, so length_ stays within into_ and the subspan in Values
    // is valid.
    for (const char c : text)
      if (length_ < into_.size()) into_[length_++] = c;
  }

  void Number(int16_t value) { Text(platform::NumberText(value).View()); }

  void Values(std::span<const int16_t> values) {
    length_ += platform::WriteDecimalBlock(values, into_.subspan(length_));
  }

  std::size_t Length() const { return length_; }

 private:
  std::span<char, kLongestTail> into_;
  std::size_t length_ = 0;
};

bool Take(std::string_view& text, std::string_view expected) {
  if (!text.starts_with(expected)) return false;
  text.remove_prefix(expected.size());
  return true;
}

}  // namespace

// Twelve values of "-32768" with colours 31 and 7 take 1 + 19 + 83 + 15 + 4 = 122 characters.
std::size_t Encode(std::span<const int16_t> values, int16_t foreground,
                   int16_t background, std::span<char, kLongestTail> into) {
  TailWriter tail(into);
  // Decode expects the tail without this blank, as CommandTail returns it.
  tail.Text(" ");
  tail.Text(kSharedName);
  tail.Values(values);
  tail.Text(kColorsName);
  tail.Number(foreground);
  tail.Text(",");
  tail.Number(background);
  return tail.Length();
}

std::optional<Carried> Decode(std::string_view tail) {
  Carried carried;
  if (!Take(tail, kSharedName) ||
      !platform::TakeDecimalBlock(tail, carried.block) ||
      !Take(tail, kColorsName))
    return std::nullopt;
  const std::optional<int16_t> foreground = TakeNumber(tail, 0, 31);
  if (!foreground || !Take(tail, ",")) return std::nullopt;
  const std::optional<int16_t> background = TakeNumber(tail, 0, 7);
  // Anything left after the background colour refuses the whole tail.
  if (!background || !tail.empty()) return std::nullopt;
  carried.foreground = *foreground;
  carried.background = *background;
  return carried;
}

}  // namespace dos::carrier
