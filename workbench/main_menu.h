// The workbench's menu bar: nine pop-downs with their items, accelerators and help names,
// and the prepare callbacks that enable only the commands that can apply.
#pragma once

#include "menus.h"
#include "workbench_state.h"

namespace veskor::workbench {

textwin::MenuBarDef& MainMenu();
// Builds the menu afresh: every item's flags and the Tabs title as at start-up.
void ResetMainMenu();
// Writes the tab width's digit between the parentheses of the Tabs item's title.
void ShowTabWidthInMenu(s16 tabWidth);

// The prepare callbacks (document focus, pop-down).
void UpdateFileMenu(Window* focus, textwin::PopDownDef* popDown);
void UpdateEditMenu(Window* focus, textwin::PopDownDef* popDown);
void UpdateViewMenu(Window* focus, textwin::PopDownDef* popDown);
void UpdateRunMenu(Window* focus, textwin::PopDownDef* popDown);
void UpdateDebugMenu(Window* focus, textwin::PopDownDef* popDown);
void UpdateSearchMenu(Window* focus, textwin::PopDownDef* popDown);

}  // namespace veskor::workbench
