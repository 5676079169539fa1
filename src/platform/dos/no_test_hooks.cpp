/*
 * Test hooks that do nothing and claim no key press.
 */
#include "platform/dos/test_hooks.h"

namespace dos::test_hooks {

void OnStarted() {}
bool OnKeyPress(std::uint8_t) { return false; }
void AtWait() {}

}  // namespace dos::test_hooks
