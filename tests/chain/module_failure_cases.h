// Module files that open but are refused, with the failure each gives.
#pragma once

#include <sys/types.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "module_folder.h"
#include "platform/failures.h"

// An ELF program of the host, which declares no shared block.
inline std::string ElfWithoutDeclaration() {
  std::ifstream in("/bin/true", std::ios::binary);
  // Stream buffer iterators take the bytes as they are, without skipping white space as formatted
  // reading would.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The mode counts as much as the contents: one case differs from a good module only by lacking the
// execute bits.
struct ModuleFailureCase {
  const char* what;
  std::string contents;
  mode_t mode;
  int16_t failure;
};

// The "text" case carries a valid declaration but begins neither as a script nor as an ELF file,
// so it must fail as no module, not as a mismatched block.
inline std::vector<ModuleFailureCase> ModuleFailureCases() {
  namespace failure = platform::failure;
  return {
      {"empty", "", 0755, failure::kNotAModule},
      {"text", "CHAIN-SHARED-BLOCK:INT16*12;\n", 0755, failure::kNotAModule},
      {"a script without declaration", "#!/bin/sh\necho\n", 0755,
       failure::kSharedBlockMismatch},
      {"eleven values", ModuleFolder::Script("INT16*11"), 0755,
       failure::kSharedBlockMismatch},
      {"32-bit values", ModuleFolder::Script("INT32*12"), 0755,
       failure::kSharedBlockMismatch},
      {"a binary without declaration", ElfWithoutDeclaration(), 0755,
       failure::kSharedBlockMismatch},
      {"not executable", ModuleFolder::Script("INT16*12"), 0644,
       failure::kModuleNotStarted},
  };
}
