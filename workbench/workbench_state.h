// The workbench's state in one object that a test can reset: its windows, the edited
// file's name, the interpreter and its host, the debugger's flags and tables, the watch
// list and the run's command line.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "breakpoints.h"
#include "dialog.h"
#include "interpreter.h"
#include "program_console.h"
#include "program_run.h"
#include "step_control.h"
#include "types.h"
#include "window.h"

namespace veskor::workbench {

using textwin::s16;
using textwin::u16;
using textwin::Window;

inline constexpr const char* kApplicationTitle = "Veskor 4.1";
inline constexpr std::size_t kMaxWatches = 25;

struct WatchList {
    std::vector<std::string> expressions;  // in the order they were added, at most 25
    s16 rows = 2;                          // list rows of the watch window, 2 to 5
    std::string input;                     // the add dialog's last text (30 characters)
};

struct WorkbenchState {
    Window* applWnd = nullptr;
    Window* editWnd = nullptr;
    Window* watchWnd = nullptr;  // created the first time it is shown
    // The edited file's name; empty while the text is untitled.
    std::optional<std::string> fileName;

    // The interpreter and the host it calls; made on first use (ProgramInterpreter).
    std::unique_ptr<interp::WorkbenchHost> host;
    std::unique_ptr<interp::Interpreter> interp;

    StepControl control;  // Stepping, StepLine, StopRequest, BreakRequest, PendingKey...
    BreakpointTable breakpoints;
    std::string commandText;  // the Command line dialog's text, at most 60 characters
    RedirectionFiles redirection;

    bool programContext = false;                 // the break key reaches the program (SwitchToProgram)
    s16 programCursorX = 0, programCursorY = 0;  // the output screen's cursor
    bool outputStarted = false;                  // the run's first console call happened
    ProgramConsole console;                      // the interpreted program's console device
    // The workbench's cursor while the output screen is up, put back with the workbench.
    bool ideCursorSaved = false;
    s16 ideCursorX = 0, ideCursorY = 0;
    u16 ideCursorShape = 0;
    s16 savedChanged = 0;      // textChanged when the run started
    std::string runSource;     // the text the run under way started from
    bool historyMode = false;  // the function dialog shows the history

    WatchList watches;
    std::string lastExamined;  // the Examine dialog's item whose value is shown

    bool displayChanging = false;  // the Display dialog runs for ID_DISPLAY
    s16 scrollBarsBefore = 0, screenLinesBefore = 0;

    // Templates of the printer setup, function list and memory dialogs, made on first use;
    // like every template they keep their texts from one run of the dialog to the next.
    std::unique_ptr<textwin::DialogTemplate> printSetupDialog, functionStackDialog, memoryDialog;
    s16 busyCorner = 0;  // the busy indicator's corner, 0 to 3
};

WorkbenchState& Wb();
// Drops every window pointer and table; the windows themselves belong to the library.
void ResetWorkbench();

}  // namespace veskor::workbench
