// The workbench's menu bar: nine pop-downs with their items, accelerators and help names
// Not built yet: these do nothing.
#include "main_menu.h"

namespace veskor::workbench {

textwin::MenuBarDef& MainMenu() {
    static textwin::MenuBarDef menu{};
    return menu;
}

}  // namespace veskor::workbench
