// Why a module file is refused, shared by the steps that open, copy and
// check one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc::module_file {

// The failure number (0: not refused) and the reason the report gives,
// which follows the file's name ("is a folder").
struct Refusal {
  int16_t failure = 0;
  std::string reason;
};

// A refusal whose reason is what `what` met, as the host names `error`:
// "cannot be read: Input/output error".
Refusal HostRefusal(int16_t failure, std::string_view what, int error);

}  // namespace pc::module_file
