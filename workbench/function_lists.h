// The Functions and Function history dialogs of a paused program.
#pragma once

#include "workbench_state.h"

namespace veskor::workbench {

void FunctionHistory();
void FunctionList();

}  // namespace veskor::workbench
