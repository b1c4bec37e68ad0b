// Menu definitions: the records a menu bar and its pop-downs are drawn from, which also hold
// every command's state (inactive, checked), the command identifiers, and the operations
// that find a command and query or change its state.
#pragma once
#include <vector>

#include "types.h"
#include "window.h"

namespace textwin {

// The window library's command identifiers, shared by menus, dialog controls and the help
// topics. An application numbers its own from 200 on (201 is the display dialog's).
enum CommandId : s16 {
    ID_OPEN = 0,
    ID_NEW = 1,
    ID_SAVE = 2,
    ID_SAVEAS = 3,
    ID_PRINT = 5,
    ID_PRINTSETUP = 6,
    ID_DOS = 7,
    ID_EXIT = 8,
    ID_UNDELETE = 9,
    ID_CUT = 10,
    ID_COPY = 11,
    ID_PASTE = 12,
    ID_REFORMAT = 13,
    ID_CLEARBLOCK = 14,
    ID_DELETETEXT = 15,
    ID_SEARCH = 16,
    ID_REPLACE = 17,
    ID_SEARCHNEXT = 18,
    ID_TABS = 24,
    ID_DISPLAY = 25,
    ID_SAVESETTINGS = 26,
    ID_HELPHELP = 30,
    ID_EXTENDEDHELP = 31,
    ID_KEYSHELP = 32,
    ID_HELPINDEX = 33,
    ID_ABOUT = 34,
    // ID_SYSMOVE 35, ID_SYSSIZE 36, ID_SYSCLOSE 37 and ID_HELP 50 are in messages.h.
    ID_FILENAME = 38,
    ID_FILES = 39,
    ID_DIRECTORY = 40,
    ID_DRIVE = 41,
    ID_PATH = 42,
    ID_SEARCHFOR = 43,
    ID_REPLACEWITH = 44,
    ID_MATCHCASE = 45,
    ID_REPLACEALL = 46,
    ID_OK = 48,
    ID_CANCEL = 49,
    ID_TAB2 = 51,
    ID_TAB4 = 52,
    ID_TAB6 = 53,
    ID_TAB8 = 54,
    ID_SNOWY = 59,
    ID_COLOR = 60,
    ID_MONO = 61,
    ID_REVERSE = 62,
    ID_25LINES = 63,
    ID_43LINES = 64,
    ID_50LINES = 65,
    ID_HELPTEXT = 68,
    ID_BACK = 69,
    ID_PREV = 70,
    ID_NEXT = 71,
    ID_PRINTERPORT = 72,
    ID_INPUTTEXT = 77,
    ID_SCROLLBARS = 201,
};

enum ItemFlag : u16 { ITEM_INACTIVE = 1, ITEM_CHECKED = 2, ITEM_TOGGLE = 4, ITEM_CASCADED = 8 };

// A title whose first byte is this is a separator line.
constexpr char SEPARATOR = static_cast<char>(0xC4);
constexpr int MAX_MENU_ITEMS = 20;

struct MenuItemDef {
    const char* title = nullptr;  // "~" before the shortcut letter
    s16 commandId = 0;            // separators carry 0
    u16 accelerator = 0;          // key code that chooses the item from anywhere; 0 none
    u16 flags = 0;
    const char* helpName = nullptr;
};

// Called before a pop-down opens and before accelerators are matched, with the window that
// has the focus in the work area; it enables, disables, checks or unchecks the items.
using PrepareCallback = void (*)(Window* documentFocus, PopDownDef* popDown);

struct PopDownDef {
    const char* title = nullptr;  // bar title; nullptr for a cascade
    PrepareCallback prepare = nullptr;
    const char* statusText = nullptr;
    s16 cascadeId = -1;              // the command id of the item that opens this cascade
    s16 selection = 0;               // the item the pop-down opens on
    std::vector<MenuItemDef> items;  // at most MAX_MENU_ITEMS
};

// The top-level pop-downs first, in bar order, then the cascades.
struct MenuBarDef {
    s16 activeSelection = -1;  // the highlighted title, -1 none
    std::vector<PopDownDef> popDowns;
};

// Items up to the first without a title.
int ItemCount(const PopDownDef& popDown);

MenuItemDef* FindMenuCommand(MenuBarDef* bar, s16 commandId);
const char* GetCommandTitle(MenuBarDef* bar, s16 commandId);
s16 IsCascadeCommand(MenuBarDef* bar, s16 commandId);
MenuItemDef* EnableCommand(MenuBarDef* bar, s16 commandId);
MenuItemDef* DisableCommand(MenuBarDef* bar, s16 commandId);
s16 IsCommandEnabled(MenuBarDef* bar, s16 commandId);
s16 IsCommandChecked(MenuBarDef* bar, s16 commandId);
MenuItemDef* CheckCommand(MenuBarDef* bar, s16 commandId);
MenuItemDef* UncheckCommand(MenuBarDef* bar, s16 commandId);
MenuItemDef* ToggleCommandCheck(MenuBarDef* bar, s16 commandId);

inline bool IsSeparator(const char* title) {
    return title != nullptr && title[0] == SEPARATOR;
}

// The pop-down menu open now; NULL when none is.
Window* OpenPopDownMenu();

}  // namespace textwin
