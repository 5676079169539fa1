// Compiled into every module for the web, with COURSE_SHARED_BLOCK the
// layout it declares (course_module()): the shared-block declaration
// (platform/module_declaration.h) in the custom section the chain looks for
// (web/module_format.h). A custom section, not data: the linker keeps it
// whole, whatever code or data it discards.
#include <string_view>

#include "platform/module_declaration.h"
#include "platform/web/module_format.h"

#define WEB_MARKER "CHAIN-SHARED-BLOCK:"
#define WEB_SECTION "chain_shared_block"

static_assert(platform::module_declaration::ChainReads(COURSE_SHARED_BLOCK),
              "COURSE_SHARED_BLOCK is not a layout the chain reads");
static_assert(std::string_view(WEB_MARKER) ==
              platform::module_declaration::kDeclarationMarker);
static_assert(std::string_view(WEB_SECTION) ==
              web::module_format::kDeclarationSection);

asm(".section .custom_section." WEB_SECTION
    ",\"\",@\n"
    ".ascii \"" WEB_MARKER COURSE_SHARED_BLOCK
    ";\"\n"
    ".text\n");
