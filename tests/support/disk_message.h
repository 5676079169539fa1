// The message shown when a key other than Enter answers the recovery
// dialog: the system's longest line, 56 characters.
#pragma once

#include <string_view>

namespace test_support {

inline constexpr std::string_view kDiskMessage =
    "When the proper diskette is in the drive, press [ENTER].";

}  // namespace test_support
