#include "prompts/key_polling.h"
#include "prompts/key_wait.h"
#include "prompts/refusal_window.h"

namespace startup {

void WaitForKey(std::string_view accepted, std::string_view message) {
  DiscardTypeAhead();
  // Keys pressed while a refusal was shown are not thrown away: the next
  // one is examined in the next pass.
  for (;;) {
    platform::CheckPoint();
    if (SameKeyIgnoringCase(WaitAndReadKey(), accepted)) return;
    ShowRefusalWindow(message);
  }
}

}  // namespace startup
