// The paths of module files on Linux.
#pragma once

#include <string>

namespace pc::module_file {

// The folder holding `path`: "." for a bare name, "/" at the root.
std::string DirectoryOf(const std::string& path);

// `name` made absolute against the current directory.
std::string AbsolutePath(const std::string& name);

}  // namespace pc::module_file
