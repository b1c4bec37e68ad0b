// veskor: the workbench's entry. Starts the window library on the terminal, loads the
// settings, builds the application window with the menu bar and the source editor, opens
// the file named on the command line and runs the event loop until the window closes; then
// writes the settings and gives the terminal back. Ended any other way (a signal, a hang-up,
// a fault), it writes the unsaved text to a recovery file once the terminal is given back.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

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
#include "recovery_file.h"
#include "settings.h"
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
        if (!ReadConfigFile()) {
            LibraryConfig config = CurrentConfig();
            config.screenLines = bios::ScreenHeight();
            SetConfig(config);
        }

        InstallHelpHooks(ApplicationName);  // the help index, and F1 served by it
        CreateWorkbenchWindows();
    } catch (const std::bad_alloc& e) {
        if (dynamic_cast<const OutOfMemoryRecovery*>(&e) == nullptr) ShowOutOfMemoryBox();
        StopMessaging();
        return false;
    }
    if (argc > 1) LoadStartFile(argv[1]);
    while (DispatchEvents()) KeepRecoveryCopy();
    return true;
}

int Run(int argc, char** argv) {
    auto backend = veskor::platform::CreateBackend(veskor::platform::BackendKind::Terminal, {.endOnTerminate = true});
    veskor::platform::Machine machine(*backend);
    veskor::platform::MachineInstallation installed(machine);
    InstallDialogHooks();
    try {
        if (!RunWorkbench(argc, argv)) {
            // Memory ran out before the workbench could start: the settings are not written.
            SwitchToProgram();
            return 0;
        }
        SwitchToProgram();
        ResetRecovery();  // ended by the user's Exit: the text was saved or given up
        bios::SetCursorPosition(Wb().programCursorX, Wb().programCursorY);
        const bool written = WriteConfigFile() != 0;
        ResetWorkbench();
        if (!written) {
            backend.reset();
            std::fprintf(stderr, "veskor: cannot write %s\n", ConfigFilePath().c_str());
            return 1;
        }
        return 0;
    } catch (...) {
        HoldEndingSignals();  // before the backend's signal handlers go with it
        throw;
    }
}

}  // namespace

// After an end other than Exit, with the terminal given back: the unsaved text is kept.
void KeepUnsavedText() {
    WriteRecoveryFile(STDERR_FILENO);
}

int main(int argc, char** argv) {
    std::error_code ec;
    const auto start = std::filesystem::current_path(ec);
    SetRecoveryDirectory(ec ? std::string(".") : start.string());
    // Before the terminal is opened, so that its guard puts the terminal back first.
    InstallRecoveryHandlers();
    try {
        return Run(argc, argv);
    } catch (const veskor::platform::TerminalHungUp&) {
        KeepUnsavedText();
        return 1;
    } catch (const veskor::platform::TerminationRequested&) {
        KeepUnsavedText();
        EndBySignal(SIGTERM);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "veskor: %s\n", e.what());
        KeepUnsavedText();
        return 1;
    }
}
