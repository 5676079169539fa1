#include "platform/dos/module_declaration.h"

#include <algorithm>

#include "platform/failures.h"

namespace dos {
namespace {

namespace failure = platform::failure;

constexpr std::uint32_t kLargestComImage = 0xFF00;
constexpr std::string_view kExeSignature = "MZ";

enum class Reading : std::uint8_t { kIncomplete, kRejected, kDeclared };

struct Candidate {
  Reading reading;
  std::string_view layout;
};

bool IsLayoutCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
         c == ',';
}

// The text after one marker.
Candidate Examine(std::string_view after) {
  std::size_t end = 0;
  while (end < after.size() && end <= ModuleScan::kLongestLayout &&
         IsLayoutCharacter(after[end]))
    ++end;
  if (end > ModuleScan::kLongestLayout) return {Reading::kRejected, {}};
  if (end == after.size()) return {Reading::kIncomplete, {}};
  if (end > 0 && after[end] == ';')
    return {Reading::kDeclared, std::string_view(after.data(), end)};
  return {Reading::kRejected, {}};
}

}  // namespace

std::span<char, ModuleScan::kPart> ModuleScan::Space() {
  return std::span<char, kPart>(buffer_.data() + kept_, kPart);
}

void ModuleScan::Took(std::size_t count) {
  if (size_ < start_.size())
    std::copy_n(buffer_.data() + kept_,
                std::min<std::size_t>(count, start_.size() - size_),
                start_.begin() + size_);
  size_ += static_cast<std::uint32_t>(count);
  const bool atEnd = count == 0;
  const std::string_view text(buffer_.data(), kept_ + count);
  for (std::size_t at = text.find(kDeclarationMarker);
       declared_ == Declared::kNothing && at != std::string_view::npos;
       at = text.find(kDeclarationMarker, at + 1)) {
    const std::size_t from = at + kDeclarationMarker.size();
    const Candidate candidate =
        Examine(std::string_view(text.data() + from, text.size() - from));
    if (candidate.reading == Reading::kDeclared)
      declared_ = candidate.layout == kSharedBlockLayout
                      ? Declared::kSharedBlock
                      : Declared::kOtherLayout;
    if (candidate.reading == Reading::kIncomplete && !atEnd) break;
  }
  kept_ = std::min(text.size(), kCarried);
  if (kept_ < text.size())
    std::copy(text.end() - static_cast<std::ptrdiff_t>(kept_), text.end(),
              buffer_.begin());
}

int16_t ModuleScan::Verdict() const {
  const std::string_view start(start_.data(),
                               std::min<std::uint32_t>(size_, 2));
  const bool isProgram = start.starts_with(kExeSignature) ||
                         (size_ > 0 && size_ <= kLargestComImage);
  if (!isProgram) return failure::kNotAModule;
  return declared_ == Declared::kSharedBlock ? 0
                                             : failure::kSharedBlockMismatch;
}

}  // namespace dos
