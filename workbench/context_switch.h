// The two contexts the terminal runs in: the workbench's (the break key does nothing) and
// the program's (the break key stops the program at its next statement).
#pragma once

#include "workbench_state.h"

namespace veskor::workbench {

void SwitchToIde();
void SwitchToProgram();
// The user's break key while a program runs.
void ProgramBreak();

}  // namespace veskor::workbench
