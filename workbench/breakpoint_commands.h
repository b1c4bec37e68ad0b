// The breakpoint commands on the editor: toggle on the cursor line, delete all, and the
// shifts that keep breakpoints on their lines while lines are inserted and deleted.
#pragma once

#include "workbench_state.h"

namespace veskor::workbench {

void ToggleBreakpoint();
void DeleteAllBreakpoints();
void ShiftBreakpointsDown(s16 first, s16 count);
void ShiftBreakpointsUp(s16 first, s16 count);

}  // namespace veskor::workbench
