// Apart from the start and the end: only a module that chains links the
// chain's file checks.
#include "kit/kit.h"

namespace kit {

int16_t ChainTo(std::string_view moduleFile, std::string_view layout,
                std::span<const int16_t> values) {
  platform::TrapFailures(true);
  const int16_t failure = platform::Chain(moduleFile, layout, values);
  platform::TrapFailures(false);
  return failure;
}

int16_t ChainTo(std::string_view moduleFile,
                const platform::SharedBlock& block) {
  return ChainTo(moduleFile, platform::kSharedBlockLayout, block);
}

}  // namespace kit
