/*
 * Keeps the latest failure number with its file name, and gives the name back only for that
 * number.
 */
#include "platform/dos/failed_file.h"

#include <algorithm>
#include <array>

#include "platform/dos/dos_files.h"

namespace dos {
namespace {

int16_t notedNumber = 0;
std::array<char, kLongestPath> noted{};
std::size_t notedLength = 0;

}  // namespace

void NoteFailedFile(int16_t number, std::string_view file) {
  notedNumber = number;
  // A name over 80 characters is cut; the length replaces an ending zero.
  notedLength = std::min(file.size(), noted.size());
  std::copy_n(file.data(), notedLength, noted.data());
}

std::string_view FailedFile(int16_t number) {
  if (number != notedNumber) return {};
  return {noted.data(), notedLength};
}

}  // namespace dos
