// Run by course_module() while a project is configured, with a module's
// layout as its argument: whether the chain reads that layout where the
// module declares it (platform/module_declaration.h), and the limits it
// reads within, as a CMake list: <1 or 0>;<most characters>;<most values>.
#include <cstdio>

#include "platform/module_declaration.h"

int main(int argc, char** argv) {
  namespace declaration = platform::module_declaration;
  const bool reads = argc == 2 && declaration::ChainReads(argv[1]);
  std::printf("%d;%zu;%d", reads ? 1 : 0, declaration::kLongestLayout,
              platform::kSharedBlockSize);
  return 0;
}
