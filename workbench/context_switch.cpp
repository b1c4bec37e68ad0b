// The two contexts the terminal runs in: the workbench's (the break key does nothing) and
// Not built yet: these do nothing.
#include "context_switch.h"

namespace veskor::workbench {

void SwitchToIde() {}

void SwitchToProgram() {}

void ProgramBreak() {}

}  // namespace veskor::workbench
