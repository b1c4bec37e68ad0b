// veskor: the workbench's entry. Starts the window library on the terminal, loads the
// settings, builds the application window with the menu bar and the source editor, opens
// the file named on the command line and runs the event loop until the window closes; then
// writes the settings and gives the terminal back.
#include <cstdio>
#include <exception>
#include <memory>

#include "application.h"
#include "backend.h"
#include "bios.h"
#include "config_file.h"
#include "context_switch.h"
#include "dialog.h"
#include "editor_window.h"
#include "help_window.h"
#include "machine.h"
#include "main_menu.h"
#include "message_system.h"
#include "messages.h"
#include "state.h"
#include "window.h"
#include "workbench_handler.h"
#include "workbench_state.h"

namespace {

using namespace textwin;
using namespace veskor::workbench;

Window* CreateEditor(Window* app) {
    const bool scrollBars = SendMessage(nullptr, MOUSE_PRESENT, 0, 0) && Lib().Options.ScrollBars != 0;
    const u16 attributes = WITH_BORDER | MULTI_LINE | (scrollBars ? (WITH_VSCROLL | WITH_HSCROLL) : 0);
    const s16 side = SideInset(app), top = TopInset(app), bottom = BottomInset(app);
    return CreateWindow(EDITOR, nullptr, static_cast<s16>(app->rect.left + side), static_cast<s16>(app->rect.top + top),
                        static_cast<s16>(app->height - top - bottom), static_cast<s16>(app->width - 2 * side), nullptr,
                        nullptr, SourceEditorHandler, attributes);
}

// From the message system's start to the end of the event loop. False when memory ran out.
bool RunWorkbench(int argc, char** argv) {
    WorkbenchState& wb = Wb();
    StartMessaging();
    try {
        bios::GetCursorPosition(&wb.programCursorX, &wb.programCursorY);
        SwitchToIde();
        if (!ReadConfigFile()) Lib().Config.screenLines = bios::ScreenHeight();

        Window* app = CreateWindow(APPLICATION, kApplicationTitle, 0, 0, -1, -1, &MainMenu(), nullptr,
                                   WorkbenchHandler, WITH_STATUS_BAR);
        app->attributes &= static_cast<u16>(~WITH_CONTROL_BOX);
        wb.applWnd = app;
        InstallHelpHooks(ApplicationName);
        wb.editWnd = CreateEditor(app);
        ShowTitle();
        SendMessage(wb.editWnd, FOCUS, TRUE, 0);
        if (argc > 1) LoadSourceFile(argv[1]);

        while (DispatchEvents()) {
        }
    } catch (const OutOfMemoryRecovery&) {
        StopMessaging();
        return false;
    }
    return true;
}

int Run(int argc, char** argv) {
    auto backend = veskor::platform::CreateBackend(veskor::platform::BackendKind::Terminal);
    veskor::platform::Machine machine(*backend);
    veskor::platform::MachineInstallation installed(machine);
    InstallDialogHooks();

    if (!RunWorkbench(argc, argv)) {
        // The out-of-memory report was shown: the settings are not written.
        SwitchToProgram();
        return 0;
    }
    SwitchToProgram();
    bios::SetCursorPosition(Wb().programCursorX, Wb().programCursorY);
    const bool written = WriteConfigFile() != 0;
    ResetWorkbench();
    if (!written) {
        backend.reset();
        std::fprintf(stderr, "veskor: cannot write %s\n", ConfigFilePath().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const veskor::platform::TerminalHungUp&) {
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "veskor: %s\n", e.what());
        return 1;
    }
}
