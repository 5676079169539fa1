// Compiled into every DOS module, with COURSE_SHARED_BLOCK the layout it
// declares (course_module()): the signature its .COM file starts with
// (module_declaration.h). The linker script places it at 100h, right before
// the start-up code that the jump lands on.
#include "platform/dos/module_declaration.h"

namespace declaration = platform::module_declaration;

static_assert(declaration::ChainReads(COURSE_SHARED_BLOCK),
              "COURSE_SHARED_BLOCK is not a layout the chain reads");

[[gnu::used,
  gnu::section(".module_signature")]] constexpr auto kModuleSignature =
    dos::ComSignature(declaration::DeclarationOf(COURSE_SHARED_BLOCK));
