// The workbench's menu bar, built from the command table, and the prepare callback that
// enables only the commands that can apply.
#pragma once

#include "menus.h"
#include "workbench_state.h"

namespace veskor::workbench {

textwin::MenuBarDef& MainMenu();
// Builds the menu afresh: every item's flags and the Tabs title as at start-up.
void ResetMainMenu();
// Writes the tab width's digit between the parentheses of the Tabs item's title.
void ShowTabWidthInMenu(s16 tabWidth);

// The prepare callback of every pop-down that holds a command with an enabling rule: enables
// or disables each such command of the bar (the pop-down is not needed).
void PrepareCommands(Window* focus, textwin::PopDownDef* popDown);

}  // namespace veskor::workbench
