// The workbench's menu bar: nine pop-downs with their items, accelerators and help names,
// and the prepare callbacks that enable only the commands that can apply.
#include "main_menu.h"

#include <cstring>
#include <initializer_list>

#include "clipboard.h"
#include "editbox.h"
#include "keys.h"
#include "textbox.h"

namespace veskor::workbench {

using namespace textwin;

namespace {

const char Separator[] = {SEPARATOR, 0};
const MenuItemDef SeparatorItem{Separator, 0, 0, 0, nullptr};

// The Tabs item's title is rewritten in place: the digit sits after the "(".
char TabsTitle[] = "~Tabs ( )";

MenuBarDef BuildMenu() {
    std::strcpy(TabsTitle, "~Tabs ( )");
    MenuBarDef bar;
    bar.activeSelection = -1;
    bar.popDowns = {
        {"~File", UpdateFileMenu, "Read/write/print files. Go to DOS", -1, 0,
         {{"~New", ID_NEW, 0, 0, "ID_NEW"},
          {"~Open...", ID_OPEN, 0, 0, "ID_OPEN"},
          SeparatorItem,
          {"~Save", ID_SAVE, 0, 0, "ID_SAVE"},
          {"Save ~as...", ID_SAVEAS, 0, 0, "ID_SAVEAS"},
          SeparatorItem,
          {"~Print", ID_PRINT, 0, ITEM_INACTIVE, "ID_PRINT"},
          {"P~rinter setup...", ID_PRINTSETUP, 0, 0, "ID_PRINTSETUP"},
          SeparatorItem,
          {"~DOS", ID_DOS, 0, 0, "ID_DOS"},
          {"E~xit", ID_EXIT, KEY_ALT_X, 0, "ID_EXIT"}}},
        {"~Edit", UpdateEditMenu, "Clipboard, delete text, paragraph", -1, 0,
         {{"Cu~t", ID_CUT, KEY_SHIFT_DEL, ITEM_INACTIVE, "ID_CUT"},
          {"~Copy", ID_COPY, KEY_CTRL_INS, ITEM_INACTIVE, "ID_COPY"},
          {"~Paste", ID_PASTE, KEY_SHIFT_INS, ITEM_INACTIVE, "ID_PASTE"},
          SeparatorItem,
          {"~Delete", ID_DELETETEXT, KEY_DEL, ITEM_INACTIVE, "ID_DELETETEXT"}}},
        {"~View", UpdateViewMenu, "View program components, output", -1, 0,
         {{"~Examine...", ID_EXAMINE, 0, ITEM_INACTIVE, "ID_EXAMINE"},
          {"~Output screen", ID_OUTPUT, 0, 0, "ID_OUTPUT"},
          {"~Functions", ID_FUNCTIONLIST, 0, 0, "ID_FUNCTIONLIST"},
          {"F~unction history", ID_FUNCTIONSTACK, 0, 0, "ID_FUNCTIONSTACK"},
          {"~Watch window", ID_WATCH, KEY_F6, ITEM_TOGGLE, "ID_WATCH"},
          {"~Switch windows", ID_SWITCHWINDOW, KEY_ALT_F6, 0, "ID_SWITCHWINDOW"}}},
        {"~Run", UpdateRunMenu, "Run the program, step, trace", -1, 0,
         {{"~Run", ID_RUN, KEY_F9, ITEM_INACTIVE, "ID_RUN"},
          {"~Step", ID_STEP, KEY_F7, ITEM_INACTIVE, "ID_STEP"},
          {"Step ~over", ID_STEPOVER, KEY_F8, ITEM_INACTIVE, "ID_STEPOVER"},
          {"Sto~p", ID_STOP, 0, ITEM_INACTIVE, "ID_STOP"}}},
        {"~Debug", UpdateDebugMenu, "Debug procedures", -1, 0,
         {{"Add a ~watch variable...", ID_ADDWATCH, KEY_ALT_W, 0, "ID_ADDWATCH"},
          {"~Breakpoint on/off", ID_BREAKPOINT, KEY_F2, ITEM_INACTIVE, "ID_BREAKPOINT"},
          {"~Delete all breakpoints", ID_DELBREAKPOINTS, 0, ITEM_INACTIVE, "ID_DELBREAKPOINTS"}}},
        {"~Search", UpdateSearchMenu, "Search and replace", -1, 0,
         {{"~Search...", ID_SEARCH, 0, 0, "ID_SEARCH"},
          {"~Replace...", ID_REPLACE, 0, 0, "ID_REPLACE"},
          {"~Next", ID_SEARCHNEXT, KEY_F3, 0, "ID_SEARCHNEXT"}}},
        {"~Options", nullptr, "Editor and display options", -1, 0,
         {{"~Command line...", ID_COMMANDLINE, 0, 0, "ID_COMMANDLINE"},
          {"~Display...", ID_DISPLAY, 0, 0, "ID_DISPLAY"},
          {TabsTitle, ID_TABS, 0, ITEM_CASCADED, "ID_TABS"},
          SeparatorItem,
          {"~Memory", ID_MEMORY, 0, 0, "ID_MEMORY"}}},
        {"~Help", nullptr, "Get help", -1, 0,
         {{"~Help for help...", ID_HELPHELP, 0, 0, "ID_HELPHELP"},
          {"~Keys help...", ID_KEYSHELP, 0, 0, "ID_KEYSHELP"},
          {"Help ~index...", ID_HELPINDEX, 0, 0, "ID_HELPINDEX"},
          SeparatorItem,
          {"~About...", ID_ABOUT, 0, 0, "ID_ABOUT"}}},
        {nullptr, nullptr, nullptr, ID_TABS, 0,
         {{"~2 tab stops", ID_TAB2, 0, 0, "ID_TAB2"},
          {"~4 tab stops", ID_TAB4, 0, 0, "ID_TAB4"},
          {"~6 tab stops", ID_TAB6, 0, 0, "ID_TAB6"},
          {"~8 tab stops", ID_TAB8, 0, 0, "ID_TAB8"}}},
    };
    return bar;
}

MenuBarDef& TheMenu() {
    static MenuBarDef menu = BuildMenu();
    return menu;
}

bool TextPresent() {
    const Window* e = Wb().editWnd;
    return e != nullptr && TextLength(e) > 0;
}

bool EditorFocused(const Window* focus) { return focus != nullptr && focus == Wb().editWnd; }

// Disables the commands, then enables them when the condition holds.
void SetCommands(std::initializer_list<s16> ids, bool enabled) {
    for (const s16 id : ids) {
        if (enabled)
            EnableCommand(&TheMenu(), id);
        else
            DisableCommand(&TheMenu(), id);
    }
}

}  // namespace

MenuBarDef& MainMenu() { return TheMenu(); }

void ResetMainMenu() { TheMenu() = BuildMenu(); }

void ShowTabWidthInMenu(s16 tabWidth) {
    if (char* open = std::strchr(TabsTitle, '('); open != nullptr && open[1] != 0)
        open[1] = static_cast<char>('0' + tabWidth);
}

void UpdateFileMenu(Window*, PopDownDef*) { SetCommands({ID_PRINT}, TextPresent()); }

void UpdateEditMenu(Window* focus, PopDownDef*) {
    SetCommands({ID_CUT, ID_COPY, ID_DELETETEXT}, EditorFocused(focus) && TextPresent() && HasBlock(focus));
    SetCommands({ID_PASTE}, EditorFocused(focus) && ClipboardText() != nullptr);
}

void UpdateViewMenu(Window*, PopDownDef*) {
    SetCommands({ID_EXAMINE, ID_FUNCTIONSTACK, ID_FUNCTIONLIST}, Wb().control.Paused());
    SetCommands({ID_SWITCHWINDOW}, Wb().watchWnd != nullptr);
}

void UpdateRunMenu(Window*, PopDownDef*) {
    SetCommands({ID_RUN, ID_STEP}, TextPresent());
    SetCommands({ID_STOP, ID_STEPOVER}, Wb().control.Paused());
}

void UpdateDebugMenu(Window* focus, PopDownDef*) {
    SetCommands({ID_BREAKPOINT}, EditorFocused(focus) && TextPresent());
    SetCommands({ID_DELBREAKPOINTS}, Wb().breakpoints.Count() != 0);
}

void UpdateSearchMenu(Window* focus, PopDownDef*) {
    SetCommands({ID_SEARCH, ID_REPLACE, ID_SEARCHNEXT}, EditorFocused(focus) && TextPresent());
}

}  // namespace veskor::workbench
