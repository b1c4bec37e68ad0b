// A demonstration of the window library: a full-screen application window with a menu bar and
// a status bar, holding three framed, titled, shadowed windows that can be focused (Tab),
// moved (F7, or drag the title row), resized (F8, or drag the bottom-right corner) and closed
// (Ctrl+F4). The File menu runs the command interpreter, opens a cascade of tab widths and
// ends the program; the Options menu holds a checked toggle, an inactive item and the
// display scheme.
//
// Options: --config-dir DIR (the settings are read from and written to the configuration
// file there), --out-of-memory-in-menu (the Options menu's first opening runs out of memory), --edit [FILE] or FILE (an
// editor holding the file, never written, and a list box in place of the three windows).
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "allocation.h"
#include "application.h"
#include "backend.h"
#include "bios.h"
#include "config_file.h"
#include "dialog.h"
#include "dialog_demo.h"
#include "edit_windows.h"
#include "help_window.h"
#include "keys.h"
#include "machine.h"
#include "menus.h"
#include "message_system.h"
#include "messages.h"
#include "normal.h"
#include "rect.h"
#include "settings.h"
#include "window.h"

namespace {

using namespace textwin;

// The demonstration's own commands.
enum DemoCommandId : s16 { ID_WATCH = 206, ID_MEMORY = 218 };

const char* const PanelLines[] = {
    "Tab      next window", "F7, F8   move, size", "Ctrl+F4  close",
    "F10      menus",       "F2..F5   dialogs",    "Alt+X    quit",
};

const char SeparatorTitle[] = {SEPARATOR, 0};
bool ShortOfMemoryInMenu = false;
bool KeepSettings = false;
bool EditMode = false;
const char* EditFile = nullptr;

// The tab-width cascade shows the width in force.
void PrepareTabs(Window*, PopDownDef* p) {
    for (MenuItemDef& item : p->items) {
        const bool current = (item.commandId == ID_TAB2 && CurrentConfig().tabWidth == 2) ||
                             (item.commandId == ID_TAB4 && CurrentConfig().tabWidth == 4) ||
                             (item.commandId == ID_TAB8 && CurrentConfig().tabWidth == 8);
        item.flags = current ? (item.flags | ITEM_CHECKED) : (item.flags & ~ITEM_CHECKED);
    }
}

void PrepareOptions(Window*, PopDownDef*) {
    if (!ShortOfMemoryInMenu) return;
    ShortOfMemoryInMenu = false;
    FailAllocationAfter(1);
}

MenuBarDef DemoMenu() {
    MenuBarDef bar;
    bar.popDowns = {
        {"~File",
         nullptr,
         "Command interpreter, tab stops, quit",
         -1,
         0,
         {{"~DOS shell", ID_DOS, 0, 0, "ID_DOS"},
          {"~Tab stops", ID_TABS, 0, ITEM_CASCADED, "ID_TABS"},
          {SeparatorTitle, 0, 0, 0, nullptr},
          {"E~xit", ID_EXIT, KEY_ALT_X, 0, "ID_EXIT"}}},
        {"~Options",
         PrepareOptions,
         "Settings of the demonstration",
         -1,
         0,
         {{"~Watch window", ID_WATCH, KEY_F9, ITEM_TOGGLE | ITEM_CHECKED, "ID_WATCH"},
          {"~Memory...", ID_MEMORY, 0, ITEM_INACTIVE, "ID_MEMORY"},
          {"~Display", ID_DISPLAY, 0, 0, "ID_DISPLAY"}}},
        {nullptr,
         PrepareTabs,
         nullptr,
         ID_TABS,
         0,
         {{"~2 tab stops", ID_TAB2, 0, 0, "ID_TAB2"},
          {"~4 tab stops", ID_TAB4, 0, 0, "ID_TAB4"},
          {"~8 tab stops", ID_TAB8, 0, 0, "ID_TAB8"}}},
    };
    return bar;
}

// The panels draw a short key guide into their client area.
s16 PanelHandler(Window* w, u16 message, Param p1, Param p2) {
    const s16 result = CallClassHandler(w, message, p1, p2);
    if (message == PAINT_CLIENT && IsWindowVisible(w)) {
        UseStandardColors(w);
        s16 row = 0;
        for (const char* line : PanelLines) WriteClientLine(w, line, SideInset(w) + 1, TopInset(w) + row++, FALSE);
    }
    return result;
}

void DemoCommand(Window* w, Param id) {
    char text[64];
    switch (id) {
        case ID_TAB2:
        case ID_TAB4:
        case ID_TAB8:
            SetTabStopWidth(static_cast<s16>(id == ID_TAB2 ? 2 : id == ID_TAB4 ? 4 : 8));
            std::snprintf(text, sizeof text, "Tab stops every %d columns", CurrentConfig().tabWidth);
            SetStatusText(w, text);
            break;
        case ID_WATCH:
            SetStatusText(w, IsCommandChecked(static_cast<MenuBarDef*>(w->extraData), ID_WATCH) ? "Watch window on"
                                                                                                : "Watch window off");
            break;
        default: break;
    }
}

s16 DemoHandler(Window* w, u16 message, Param p1, Param p2) {
    if (message == COMMAND) DemoCommand(w, p1);
    if (message == KEY_PRESS && !MovingOrSizing()) {
        switch (p1) {
            case KEY_TAB: FocusNextWindow(); return TRUE;
            case KEY_F7:
            case KEY_F8:
                if (Window* f = FocusedWindow(); f != nullptr && f != w && f->classId == NORMAL)
                    SendMessage(f, COMMAND, p1 == KEY_F7 ? ID_SYSMOVE : ID_SYSSIZE, 0);
                return TRUE;
            default:
                if (DialogDemoKey(w, static_cast<u16>(p1))) return TRUE;
                break;
        }
    }
    return CallClassHandler(w, message, p1, p2);
}

int Run() {
    auto backend = veskor::platform::CreateBackend(veskor::platform::BackendKind::Terminal);
    veskor::platform::Machine machine(*backend);
    veskor::platform::MachineInstallation installed(machine);

    if (KeepSettings) ReadConfigFile();
    InstallDialogHooks();
    InstallHelpHooks(ApplicationName);
    MenuBarDef menu = DemoMenu();
    StartMessaging();
    try {
        Window* app = CreateWindow(APPLICATION, "Window Library Demo", 0, 0, -1, -1, &menu, nullptr, DemoHandler,
                                   WITH_STATUS_BAR);
        const s16 w = app->width, h = app->height;
        if (EditMode) {
            demo::CreateEditWindows(app, EditFile);
        } else {
            const u16 panel = WITH_BORDER | SHADOWED | SAVES_UNDER | DRAGGABLE | RESIZABLE | WITH_CONTROL_BOX | VISIBLE;
            Window* one = CreateWindow(NORMAL, "One", 3, 3, 9, 28, nullptr, nullptr, PanelHandler, panel);
            CreateWindow(NORMAL, "Two", static_cast<s16>(w / 2), 4, 9, 28, nullptr, nullptr, PanelHandler, panel);
            CreateWindow(NORMAL, "Three", 10, static_cast<s16>(h / 2 + 2), 8, 34, nullptr, nullptr, PanelHandler,
                         panel);
            SendMessage(one, FOCUS, TRUE, 0);
        }

        while (DispatchEvents()) {
        }
    } catch (const OutOfMemoryRecovery&) {
        // Memory ran out before the loop ran: the report was shown, the program ends without saving.
        StopMessaging();
        if (BlocksHeld() != 0) std::fprintf(stderr, "textwin_demo: %ld blocks still allocated\n", BlocksHeld());
        return 1;
    }
    if (BlocksHeld() != 0) {
        std::fprintf(stderr, "textwin_demo: %ld blocks still allocated\n", BlocksHeld());
        return 1;
    }
    if (KeepSettings && !WriteConfigFile()) {
        std::fprintf(stderr, "textwin_demo: cannot write %s\n", ConfigFilePath().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--config-dir") == 0 && i + 1 < argc) {
            SetProgramDirectory(argv[++i]);
            KeepSettings = true;
        } else if (std::strcmp(argv[i], "--out-of-memory-in-menu") == 0) {
            ShortOfMemoryInMenu = true;
        } else if (std::strcmp(argv[i], "--edit") == 0) {
            EditMode = true;
        } else if (argv[i][0] != '-' && EditFile == nullptr) {
            EditMode = true;
            EditFile = argv[i];
        } else {
            std::fprintf(stderr, "usage: textwin_demo [--config-dir DIR] [--out-of-memory-in-menu] [--edit] [FILE]\n");
            return 2;
        }
    }
    try {
        return Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "textwin_demo: %s\n", e.what());
        return 1;
    }
}
