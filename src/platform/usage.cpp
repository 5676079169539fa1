#include "platform/usage.h"

#include "platform/blanks.h"

namespace platform::usage {
namespace {

std::string_view WithoutBlanksAround(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // Unchecked, so that no exception path is linked (DOS has none).
  return {text.data() + first, text.find_last_not_of(kBlanks) - first + 1};
}

}  // namespace

Request RequestOf(std::string_view commandLine) {
  const std::string_view word = WithoutBlanksAround(commandLine);
  if (word == "/?" || word == "-h" || word == "--help") return Request::kUsage;
  if (word == "--version") return Request::kVersion;
  return Request::kRun;
}

}  // namespace platform::usage
