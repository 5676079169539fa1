// Apart from the start and the end: only a module that chains links the
// chain's file checks.
#include "kit/kit.h"

namespace kit {

int16_t ChainTo(std::string_view moduleFile,
                const platform::SharedBlock& block) {
  platform::TrapFailures(true);
  const int16_t failure = platform::Chain(moduleFile, block);
  platform::TrapFailures(false);
  return failure;
}

}  // namespace kit
