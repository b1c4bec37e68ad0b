// The workbench's menu bar: nine pop-downs with their items, accelerators and help names,
// and the prepare callbacks that enable only the commands that can apply.
#pragma once

#include "menus.h"
#include "workbench_state.h"

namespace veskor::workbench {

textwin::MenuBarDef& MainMenu();

}  // namespace veskor::workbench
