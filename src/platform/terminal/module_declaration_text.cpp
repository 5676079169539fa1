// Compiled into every module for the terminal, with COURSE_SHARED_BLOCK
// the layout it declares (course_module()): the shared-block declaration
// (module_declaration.h) as text in the program file, where the chain
// looks for it; a character array of its own so that the text lies there
// whole. Nothing refers to it, so its section is marked to be retained:
// a module linked with --gc-sections keeps it, and stripping leaves it.
#include "platform/module_declaration.h"

namespace {

namespace declaration = platform::module_declaration;

static_assert(declaration::ChainReads(COURSE_SHARED_BLOCK),
              "COURSE_SHARED_BLOCK is not a layout the chain reads");

[[gnu::used, gnu::retain]] constexpr auto kSharedBlockDeclaration =
    declaration::DeclarationOf(COURSE_SHARED_BLOCK);

}  // namespace
