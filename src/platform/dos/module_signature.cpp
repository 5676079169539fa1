// Linked into every DOS module: the signature its .COM file starts with
// (module_declaration.h). The linker script places it at 100h, right before
// the start-up code that the jump lands on.
#include "platform/dos/module_declaration.h"

[[gnu::used,
  gnu::section(
      ".module_signature")]] constexpr std::array<char, dos::kComSignatureSize>
    kModuleSignature = dos::ComSignature();
