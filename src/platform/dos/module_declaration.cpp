#include "platform/dos/module_declaration.h"

#include <algorithm>

#include "platform/failures.h"

namespace dos {
namespace {

namespace failure = platform::failure;

constexpr std::uint32_t kLargestComImage = 0xFF00;
constexpr std::string_view kExeSignature = "MZ";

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
  namespace declaration = platform::module_declaration;
  std::size_t undecidedFrom = text.size();
  if (declared_ == Declared::kNothing) {
    const declaration::Scan scan = declaration::ScanText(text, atEnd);
    if (scan.layout)
      declared_ = *scan.layout == declaration::kSharedBlockLayout
                      ? Declared::kSharedBlock
                      : Declared::kOtherLayout;
    else
      undecidedFrom = scan.undecidedFrom;
  }
  // What a declaration could still start in (never more than kCarried).
  kept_ = std::min(text.size() - undecidedFrom, kCarried);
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
