// The breakpoint commands on the editor: toggle on the cursor line, delete all, and the
// Not built yet: these do nothing.
#include "breakpoint_commands.h"

namespace veskor::workbench {

void ToggleBreakpoint() {}

void DeleteAllBreakpoints() {}

void ShiftBreakpointsDown(s16, s16) {}

void ShiftBreakpointsUp(s16, s16) {}

}  // namespace veskor::workbench
