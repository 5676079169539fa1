// The shared-block declaration of a module built for the web, in the custom
// section the chain looks for (web/module_format.h). A custom section, not
// data: the linker keeps it whole, whatever code or data it discards.
#include <string_view>

#include "platform/module_declaration.h"
#include "platform/web/module_format.h"

#define WEB_DECLARATION "CHAIN-SHARED-BLOCK:INT16*12;"
#define WEB_SECTION "chain_shared_block"

static_assert(std::string_view(WEB_DECLARATION) ==
              platform::module_declaration::kSharedBlockDeclaration);
static_assert(std::string_view(WEB_SECTION) ==
              web::module_format::kDeclarationSection);

asm(".section .custom_section." WEB_SECTION
    ",\"\",@\n"
    ".ascii \"" WEB_DECLARATION
    "\"\n"
    ".text\n");
