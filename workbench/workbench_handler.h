// The application window's handler: every workbench command dispatched to the code that
// carries it out, the editor and watch window kept fitted, the title and the About box.
#pragma once

#include "workbench_state.h"

namespace veskor::workbench {

s16 WorkbenchHandler(Window* w, u16 message, textwin::Param p1, textwin::Param p2);
// The application window's title from the edited file's name.
void ShowTitle();

}  // namespace veskor::workbench
