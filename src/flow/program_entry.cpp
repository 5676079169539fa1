#include "flow/start_up.h"
#include "platform/platform.h"

void ProgramEntry() { StartUp(); }
