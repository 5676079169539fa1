/*
 * Joins a caller's phrase and the host's error text into one refusal.
 */
#include "platform/pc/module_file_refusal.h"

#include <cstring>

namespace pc::module_file {

Refusal HostRefusal(int16_t failure, std::string_view what, int error) {
  return {failure, std::string(what) + ": " + std::strerror(error)};
}

}  // namespace pc::module_file
