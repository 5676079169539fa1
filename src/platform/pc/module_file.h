// Module files on Linux: opening one with the failure numbers of DOS, and
// checking that it is a module the host can start which declares the
// shared block the chain carries.
//
// A module is an ELF binary or a "#!" script that contains the text
//   CHAIN-SHARED-BLOCK:<layout>;
// where <layout> names the shared block it expects, "INT16*12" for twelve
// 16-bit integers. Other occurrences of the marker are ignored; the first
// one followed by a layout and ";" is the module's declaration.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc::module_file {

inline constexpr std::string_view kDeclarationMarker = "CHAIN-SHARED-BLOCK:";

// The layout of platform::SharedBlock as a declaration names it.
std::string SharedBlockLayout();

struct Opened {
  int descriptor = -1;  // open for reading when failure is 0
  int16_t failure = 0;
};

// Opens `name` for reading; a directory is refused as access denied.
Opened Open(const std::string& name);

// The failure number for `error` (an errno value) from opening `name`.
int16_t OpenFailure(int error, const std::string& name);

// Reads the open module file and closes it. 0 when it is a regular file in
// an executable format declaring `layout`; otherwise not a module, a
// different shared block, or a disk media error when it cannot be read.
int16_t CheckAndClose(int descriptor, std::string_view layout);

// The layout named by the first declaration in `contents`.
std::optional<std::string_view> DeclaredLayout(std::string_view contents);

// `name` made absolute against the current directory, for starting it.
std::string AbsolutePath(const std::string& name);

// Whether the file may be executed by this process.
bool MayExecute(const std::string& path);

}  // namespace pc::module_file
