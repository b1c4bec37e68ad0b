// veskor: the workbench's entry. Starts the window library on the terminal, loads the
// settings, builds the application window with the menu bar and the source editor, opens
// the file named on the command line and runs the event loop until the window closes; then
// writes the settings and gives the terminal back.
#include <cstdio>
#include <exception>
#include <memory>

#include "allocation.h"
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

// The file named on the command line; when memory runs out on the way, the workbench starts
// with an empty text after the report.
void LoadStartFile(const char* name) {
    try {
        LoadSourceFile(name);
    } catch (const OutOfMemoryRecovery&) {
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryBox();
    }
}

// From the message system's start to the end of the event loop, which is the recovery point
// of a shortage. False when memory ran out before the workbench's windows were made.
bool RunWorkbench(int argc, char** argv) {
    WorkbenchState& wb = Wb();
    StartMessaging();
    try {
        bios::GetCursorPosition(&wb.programCursorX, &wb.programCursorY);
        SwitchToIde();
        if (!ReadConfigFile()) Lib().Config.screenLines = bios::ScreenHeight();

        InstallHelpHooks(ApplicationName);  // the help index, and F1 served by it
        CreateWorkbenchWindows();
    } catch (const std::bad_alloc& e) {
        if (dynamic_cast<const OutOfMemoryRecovery*>(&e) == nullptr) ShowOutOfMemoryBox();
        StopMessaging();
        return false;
    }
    if (argc > 1) LoadStartFile(argv[1]);
    while (DispatchEvents()) {
    }
    return true;
}

int Run(int argc, char** argv) {
    auto backend = veskor::platform::CreateBackend(veskor::platform::BackendKind::Terminal);
    veskor::platform::Machine machine(*backend);
    veskor::platform::MachineInstallation installed(machine);
    InstallDialogHooks();

    if (!RunWorkbench(argc, argv)) {
        // Memory ran out before the workbench could start: the settings are not written.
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
