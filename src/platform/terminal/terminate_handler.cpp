// The terminal programs' terminate handler. The C++ run-time's own prints
// the type of an exception left uncaught, which links its name demangler
// into every program; nothing here throws, so the handler only aborts,
// and the abort puts the terminal back as any crash does.
#include <cstdlib>

namespace __gnu_cxx {

[[noreturn]] void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
