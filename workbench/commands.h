// The workbench's commands: the ids of its own commands and dialog fields, and one row per
// command of the menu bar with its title, accelerator, handler, enabling rule and help topic.
#pragma once

#include <cstdint>
#include <span>

#include "menus.h"
#include "workbench_state.h"

namespace veskor::workbench {

// The workbench's own command and field ids; the window library's lie below 200 (its
// display dialog's scroll-bar box, 201, among them).
enum WorkbenchCommandId : s16 {
    ID_OUTPUT = 200,
    ID_RUN = 202,
    ID_STEP = 203,
    ID_STOP = 204,
    ID_BREAKPOINT = 205,
    ID_WATCH = 206,
    ID_DELBREAKPOINTS = 207,
    ID_COMMANDLINE = 208,
    ID_EXAMINE = 209,
    ID_CHANGE = 210,
    ID_VALUE = 211,
    ID_STEPOVER = 212,
    ID_FUNCTIONSTACK = 213,
    ID_FUNCTIONLIST = 214,
    ID_FUNCSTACK = 215,
    ID_ADDWATCH = 216,
    ID_SWITCHWINDOW = 217,
    ID_MEMORY = 218,
    ID_PROGSIZE = 219,
    ID_DATASPACE = 220,
    ID_VARIABLES = 221,
    ID_FUNCTIONS = 222,
    ID_STACK = 223,
    ID_HEAPLEFT = 224,
    ID_PSUSED = 225,
    ID_DSUSED = 226,
    ID_SYUSED = 227,
    ID_VAUSED = 228,
    ID_FNUSED = 229,
    ID_STUSED = 230,
    ID_SYMBOLTABLE = 231,
};

// The pop-downs of the menu bar, in bar order, then the Tabs cascade.
enum class MenuName : std::uint8_t { File, Edit, View, Run, Debug, Search, Options, Help, Tabs };

// Carries a command out on the application window; id is the command as it came.
using CommandHandler = s16 (*)(Window* app, textwin::Param id, textwin::Param p2);
// Whether the command can apply, given the window with the focus in the work area.
using EnabledRule = bool (*)(Window* focus);

struct CommandRow {
    MenuName menu;
    bool separatorBefore;  // a separator line above the item
    s16 id;
    const char* title;    // "~" before the shortcut letter
    u16 accelerator;      // key code that chooses it from anywhere; 0 none
    u16 flags;            // the item's flags when the menu is built
    CommandHandler run;   // nullptr: the window classes carry it out
    EnabledRule enabled;  // nullptr: always as the menu was built
    const char* helpTopic;
};

// Every command of the menu bar, in menu order.
std::span<const CommandRow> Commands();
// The command's row, or nullptr.
const CommandRow* FindCommand(s16 id);

}  // namespace veskor::workbench
