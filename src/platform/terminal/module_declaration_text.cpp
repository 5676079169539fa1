// Linked into every module for the terminal: the shared-block declaration
// (module_declaration.h) as text in the program file, where the chain
// looks for it; a character array of its own so that the text lies there
// whole. Nothing refers to it, so its section is marked to be retained:
// a module linked with --gc-sections keeps it, and stripping leaves it.
#include <string_view>

#include "platform/module_declaration.h"

namespace {

[[gnu::used, gnu::retain]] constexpr char kSharedBlockDeclaration[] =
    "CHAIN-SHARED-BLOCK:INT16*12;";
static_assert(std::string_view(kSharedBlockDeclaration) ==
              platform::module_declaration::kSharedBlockDeclaration);

}  // namespace
