// Module files that open but are refused, with the failure each gives.
#pragma once

#include <elf.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/failures.h"
#include "platform/pc/module_file.h"
#include "support/module_folder.h"

// An ELF program of the host, which declares no shared block.
inline std::string ElfWithoutDeclaration() {
  // Read as raw bytes up to the end of the file; a file that cannot be opened gives an empty
  // string.
  std::ifstream in("/bin/true", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The loader (PT_INTERP) a 64-bit ELF program names; empty for none.
inline std::string ElfLoader(const std::string& program) {
  Elf64_Ehdr header{};
  if (program.size() < sizeof header) return {};
  // Copied out rather than cast in place, since the bytes of a string need not be aligned for the
  // ELF structures.
  std::memcpy(&header, program.data(), sizeof header);
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr entry{};
    const std::size_t at = header.e_phoff + i * sizeof entry;
    // A program header table that runs past the end of the bytes counts as naming no loader.
    if (at + sizeof entry > program.size()) return {};
    std::memcpy(&entry, program.data() + at, sizeof entry);
    // The path in the file ends with a zero byte. Should that be cut off, the string's own
    // terminator still ends the read.
    if (entry.p_type == PT_INTERP && entry.p_offset < program.size())
      return std::string(program.c_str() + entry.p_offset);
  }
  return {};
}

// That program with its loader (PT_INTERP) named `loader` instead, with
// the declaration; empty should the program have no loader that long.
inline std::string ElfWithLoader(const std::string& loader) {
  std::string program = ElfWithoutDeclaration();
  const std::string real = ElfLoader(program);
  // The terminator is part of the search, so a longer path that merely begins with the same text
  // does not match.
  const std::size_t at = program.find(real + '\0');
  if (real.empty() || at == std::string::npos || loader.size() > real.size())
    return {};
  // The length must not change, because the ELF headers refer to the rest of the file by offset.
  // The 18 characters of "/nonexistent/ld.so" put in place of a 27-character path are followed by
  // 9 zero bytes.
  program.replace(at, real.size(),
                  loader + std::string(real.size() - loader.size(), '\0'));
  // Appended behind the program's last byte, where it shifts none of those offsets.
  return program + "CHAIN-SHARED-BLOCK:INT16*12;";
}

struct ModuleFailureCase {
  const char* what;
  std::string contents;
  mode_t mode;
  // The code from platform::failure that goes with the refusal; several cases share one code and
  // differ only in the reason.
  int16_t failure;
  std::string reason;  // as the report gives it
};

inline std::vector<ModuleFailureCase> ModuleFailureCases() {
  namespace failure = platform::failure;
  const std::string noFormat =
      "MENUDOS.TBC is neither an ELF program nor a \"#!\" script";
  // The leading newline closes the "#!" line it is appended to, so "#!" followed by this is a
  // script whose first line names nothing.
  const std::string declaration = "\n# CHAIN-SHARED-BLOCK:INT16*12;\n";
  // The cases aim at one defect at a time. The plain text and the shortened binary carry a correct
  // declaration, so it is their format that gets them refused, and the script with mode 0644 lacks
  // nothing but the right to execute. In the script cases the expected reason names the
  // interpreter alone, without the option "-e" or the space after "#!".
  return {
      {"empty", "", 0755, failure::kNotAModule, noFormat},
      {"text", "CHAIN-SHARED-BLOCK:INT16*12;\n", 0755, failure::kNotAModule,
       noFormat},
      {"a script without declaration", "#!/bin/sh\necho\n", 0755,
       failure::kSharedBlockMismatch, "MENUDOS.TBC declares no shared block"},
      {"eleven values", ModuleFolder::Script("INT16*11"), 0755,
       failure::kSharedBlockMismatch,
       "MENUDOS.TBC declares the shared block INT16*11, not INT16*12"},
      {"32-bit values", ModuleFolder::Script("INT32*12"), 0755,
       failure::kSharedBlockMismatch,
       "MENUDOS.TBC declares the shared block INT32*12, not INT16*12"},
      {"a binary without declaration", ElfWithoutDeclaration(), 0755,
       failure::kSharedBlockMismatch, "MENUDOS.TBC declares no shared block"},
      {"a binary cut short after its declaration",
       ElfWithoutDeclaration().substr(0, ElfWithoutDeclaration().size() / 2) +
           "CHAIN-SHARED-BLOCK:INT16*12;",
       0755, failure::kNotAModule,
       "MENUDOS.TBC is an ELF program cut short: it ends before parts its "
       "headers name"},
      {"not executable", ModuleFolder::Script("INT16*12"), 0644,
       failure::kModuleNotStarted, "MENUDOS.TBC is not executable"},
      {"a missing interpreter", "#!/nonexistent/sh -e" + declaration, 0755,
       failure::kModuleNotStarted,
       "MENUDOS.TBC names the interpreter /nonexistent/sh, which does not "
       "exist"},
      {"an interpreter that is no program", "#! /dev/null" + declaration, 0755,
       failure::kModuleNotStarted,
       "MENUDOS.TBC names the interpreter /dev/null, which cannot be run: "
       "Permission denied"},
      {"a binary whose loader is missing", ElfWithLoader("/nonexistent/ld.so"),
       0755, failure::kModuleNotStarted,
       "MENUDOS.TBC names the interpreter /nonexistent/ld.so, which does not "
       "exist"},
      {"no interpreter named", "#!" + declaration, 0755,
       failure::kModuleNotStarted,
       "MENUDOS.TBC is a script that names no interpreter"},
  };
}
