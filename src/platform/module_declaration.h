// How a module file declares the shared block it expects, the same on
// every platform: the text
//   CHAIN-SHARED-BLOCK:<layout>;
// anywhere in the file, where <layout> is capital letters, digits, '*' and
// ',' ("INT16*12" names twelve 16-bit integers). The first marker that is
// followed by a layout and ';' is the declaration; other occurrences of the
// marker are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace platform::module_declaration {

inline constexpr std::string_view kDeclarationMarker = "CHAIN-SHARED-BLOCK:";
inline constexpr std::string_view kSharedBlockLayout = "INT16*12";
inline constexpr std::string_view kSharedBlockDeclaration =
    "CHAIN-SHARED-BLOCK:INT16*12;";
inline constexpr std::size_t kLongestLayout = 64;
static_assert(kSharedBlockSize == 12, "the layout names twelve values");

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
