// The workbench's menu bar: nine pop-downs built from the command table, and the prepare
// callback that enables only the commands that can apply.
#include "main_menu.h"

#include <cstring>
#include <iterator>

#include "commands.h"

namespace veskor::workbench {

using namespace textwin;

namespace {

// Keeps the menu bar as one table that is built on first use and then changed in place. The Update
// callbacks recompute the enabled state of their commands from the focus window, the editor's
// text, the run control, the breakpoints and the watch window, and write it through SetCommands.
// The Tabs title lives in a separate writable buffer, which both BuildMenu and ShowTabWidthInMenu
// change.
const char Separator[] = {SEPARATOR, 0};
const MenuItemDef SeparatorItem{Separator, 0, 0, 0, nullptr};

// The Tabs item's title is rewritten in place: the digit sits after the "(".
char TabsTitle[] = "~Tabs ( )";

struct PopDownRow {
    MenuName name;
    const char* title;  // nullptr for the cascade
    const char* statusText;
    s16 cascadeId;  // the item that opens it; -1 for a pop-down of the bar
};

const PopDownRow kPopDowns[] = {
    {MenuName::File, "~File", "Read/write/print files. Go to DOS", -1},
    {MenuName::Edit, "~Edit", "Clipboard, delete text, paragraph", -1},
    {MenuName::View, "~View", "View program components, output", -1},
    {MenuName::Run, "~Run", "Run the program, step, trace", -1},
    {MenuName::Debug, "~Debug", "Debug procedures", -1},
    {MenuName::Search, "~Search", "Search and replace", -1},
    {MenuName::Options, "~Options", "Editor and display options", -1},
    {MenuName::Help, "~Help", "Get help", -1},
    {MenuName::Tabs, nullptr, nullptr, ID_TABS},
};

MenuItemDef ItemOf(const CommandRow& c) {
    if (c.id == ID_TABS) {
        std::strcpy(TabsTitle, c.title);
        return {TabsTitle, c.id, c.accelerator, c.flags, c.helpTopic};
    }
    return {c.title, c.id, c.accelerator, c.flags, c.helpTopic};
}

PopDownDef BuildPopDown(const PopDownRow& row) {
    PopDownDef popDown{row.title, nullptr, row.statusText, row.cascadeId, 0, {}};
    for (const CommandRow& c : Commands()) {
        if (c.menu != row.name) continue;
        if (c.separatorBefore) popDown.items.push_back(SeparatorItem);
        popDown.items.push_back(ItemOf(c));
        if (c.enabled != nullptr) popDown.prepare = PrepareCommands;
    }
    return popDown;
}

MenuBarDef BuildMenu() {
    MenuBarDef bar;
    bar.activeSelection = -1;
    for (const PopDownRow& row : kPopDowns) bar.popDowns.push_back(BuildPopDown(row));
    return bar;
}

MenuBarDef& TheMenu() {
    // The local static is built on the first call, and later calls return the same object, so
    // enabled states persist between openings.
    static MenuBarDef menu = BuildMenu();
    return menu;
}

}  // namespace

MenuBarDef& MainMenu() {
    return TheMenu();
}

void ResetMainMenu() {
    TheMenu() = BuildMenu();
}

void ShowTabWidthInMenu(s16 tabWidth) {
    // Only one character is replaced, so the width must be 0 to 9: 4 gives "~Tabs (4)".
    if (char* open = std::strchr(TabsTitle, '('); open != nullptr && open[1] != 0)
        open[1] = static_cast<char>('0' + tabWidth);
}

void PrepareCommands(Window* focus, PopDownDef*) {
    for (const CommandRow& c : Commands()) {
        if (c.enabled == nullptr) continue;
        if (c.enabled(focus))
            EnableCommand(&TheMenu(), c.id);
        else
            DisableCommand(&TheMenu(), c.id);
    }
}

}  // namespace veskor::workbench
