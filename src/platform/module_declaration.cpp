#include "platform/module_declaration.h"

#include <algorithm>

namespace platform::module_declaration {
namespace {

bool IsLayoutCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
         c == ',';
}

// What follows a marker: a declaration, something else, or a layout that
// runs to the end of what has been read so far.
enum class Reading : std::uint8_t { kDeclared, kMalformed, kCutOff };

struct LayoutReading {
  Reading reading;
  std::string_view layout;
};

LayoutReading LayoutAt(std::string_view text, std::size_t start) {
  std::size_t end = start;
  while (end < text.size() && end - start < kLongestLayout &&
         IsLayoutCharacter(text[end]))
    ++end;
  if (end == text.size()) return {Reading::kCutOff, {}};
  if (end > start && text[end] == ';')
    return {Reading::kDeclared,
            std::string_view(text.data() + start, end - start)};
  return {Reading::kMalformed, {}};
}

}  // namespace

Scan ScanText(std::string_view text, bool complete) {
  for (std::size_t at = text.find(kDeclarationMarker);
       at != std::string_view::npos;
       at = text.find(kDeclarationMarker, at + 1)) {
    const LayoutReading found = LayoutAt(text, at + kDeclarationMarker.size());
    if (found.reading == Reading::kDeclared) return {found.layout, 0};
    // A layout cut off runs to the end, so no later marker can follow.
    if (found.reading == Reading::kCutOff && !complete) return {{}, at};
  }
  if (complete) return {{}, text.size()};
  // The end may hold the start of a marker.
  const std::size_t kept = std::min(text.size(), kDeclarationMarker.size() - 1);
  return {{}, text.size() - kept};
}

}  // namespace platform::module_declaration
