// How a module file declares the shared block it expects, the same on
// every platform: the text
//   CHAIN-SHARED-BLOCK:<layout>;
// anywhere in the file, where <layout> is capital letters, digits, '*' and
// ','. The first marker that is followed by a layout and ';' is the
// declaration; other occurrences of the marker are ignored. The chain
// carries a block only to a module that declares its layout letter for
// letter.
//
// A layout is items separated by ',': "INT16" is one 16-bit signed
// integer, "INT16*N" N of them (N from 1, without leading zeros). The
// block holds the values in the items' order; at most kSharedBlockSize of
// them, the most a DOS command tail carries. "INT16*12" is the start-up
// module's block.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace platform::module_declaration {

inline constexpr std::string_view kDeclarationMarker = "CHAIN-SHARED-BLOCK:";
inline constexpr std::string_view kSharedBlockDeclaration =
    "CHAIN-SHARED-BLOCK:INT16*12;";
static_assert(
    kSharedBlockDeclaration.size() ==
            kDeclarationMarker.size() + kSharedBlockLayout.size() + 1 &&
        kSharedBlockDeclaration.starts_with(kDeclarationMarker) &&
        kSharedBlockDeclaration.substr(kDeclarationMarker.size(),
                                       kSharedBlockLayout.size()) ==
            kSharedBlockLayout &&
        kSharedBlockDeclaration.ends_with(';'),
    "the start-up module's declaration is the marker, its layout and ';'");
// The longest layout the chain reads.
inline constexpr std::size_t kLongestLayout = 64;

// The number of values `layout` names; 0 when it is not a layout of the
// items above, or names more than kSharedBlockSize values.
constexpr std::size_t ValueCount(std::string_view layout) {
  constexpr std::string_view kItem = "INT16";
  constexpr auto kMost = static_cast<std::size_t>(kSharedBlockSize);
  std::size_t count = 0;
  for (;;) {
    if (!layout.starts_with(kItem)) return 0;
    layout.remove_prefix(kItem.size());
    std::size_t times = 1;
    if (layout.starts_with('*')) {
      layout.remove_prefix(1);
      if (layout.empty() || layout.front() < '1' || layout.front() > '9')
        return 0;
      times = 0;
      while (!layout.empty() && layout.front() >= '0' &&
             layout.front() <= '9' && times <= kMost) {
        times = times * 10 + static_cast<std::size_t>(layout.front() - '0');
        layout.remove_prefix(1);
      }
    }
    count += times;
    if (count > kMost) return 0;
    if (layout.empty()) return count;
    if (layout.front() != ',') return 0;
    layout.remove_prefix(1);
  }
}
static_assert(ValueCount(kSharedBlockLayout) == kSharedBlockSize);

// Whether the chain reads `layout` where a module declares it: a layout of
// at most kLongestLayout characters naming at most kSharedBlockSize values.
constexpr bool ChainReads(std::string_view layout) {
  return layout.size() <= kLongestLayout && ValueCount(layout) != 0;
}
static_assert(ChainReads(kSharedBlockLayout));

// The declaration of `layout`, a string literal, as the characters a module
// carries (no terminating zero).
template <std::size_t N>
constexpr std::array<char, kDeclarationMarker.size() + N> DeclarationOf(
    const char (&layout)[N]) {
  std::array<char, kDeclarationMarker.size() + N> text{};
  std::copy(kDeclarationMarker.begin(), kDeclarationMarker.end(), text.begin());
  std::copy(layout, layout + N - 1, text.begin() + kDeclarationMarker.size());
  text.back() = ';';
  return text;
}

// The first declaration in `text`; without one, where the part of `text`
// begins that more text could still complete a declaration in (the caller
// keeps that part and appends what it reads next). With `complete`, no more
// text follows.
struct Scan {
  std::optional<std::string_view> layout;
  std::size_t undecidedFrom = 0;
};
Scan ScanText(std::string_view text, bool complete);

// Text kept between two reads never needs to be longer than this.
inline constexpr std::size_t kLongestUndecided =
    kDeclarationMarker.size() + kLongestLayout + 1;

}  // namespace platform::module_declaration
