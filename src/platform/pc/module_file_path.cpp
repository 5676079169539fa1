/*
 * Works on path text, asking the system only for the current directory; links are not followed
 * here.
 */
#include "platform/pc/module_file_path.h"

#include <unistd.h>

#include <array>
#include <climits>

namespace pc::module_file {

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // "/a" gives "/", as cutting at 0 would leave nothing; "/a/b" gives "/a".
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string AbsolutePath(const std::string& name) {
  if (name.starts_with('/')) return name;
  std::array<char, PATH_MAX> directory{};
  if (getcwd(directory.data(), directory.size()) == nullptr) return name;
  return std::string(directory.data()) + "/" + name;
}

}  // namespace pc::module_file
