// The switch between the workbench screen and the program's output screen.
#pragma once

#include "workbench_state.h"

namespace veskor::workbench {

void ShowOutputScreen();
void ShowIdeScreen();
void BeginConsoleIo();
void EndConsoleIo();
void ViewOutputScreen();

}  // namespace veskor::workbench
