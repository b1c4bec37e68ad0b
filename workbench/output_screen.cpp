// The switch between the workbench screen and the program's output screen. The output
// screen lives in the application window's save-under copy while the workbench is up:
// hiding the window brings it back, showing the window takes it in again as the program
// left it.
#include "output_screen.h"

#include "bios.h"
#include "console.h"
#include "message_system.h"
#include "messages.h"
#include "normal.h"

namespace veskor::workbench {

using namespace textwin;

void ShowOutputScreen() {
    WorkbenchState& wb = Wb();
    if (wb.applWnd == nullptr || !IsWindowVisible(wb.applWnd)) return;
    // The caret of the workbench goes back where it was with the workbench.
    GetCursorPosition(&wb.ideCursorX, &wb.ideCursorY);
    wb.ideCursorShape = bios::GetCursorShape();
    wb.ideCursorSaved = true;
    SendMessage(wb.applWnd, HIDE, 0, 0);
    SendMessage(nullptr, HIDE_POINTER, 0, 0);
    SetCursorPosition(wb.programCursorX, wb.programCursorY);
    SetDefaultCursorShape();
}

void ShowIdeScreen() {
    WorkbenchState& wb = Wb();
    if (wb.applWnd == nullptr || IsWindowVisible(wb.applWnd)) return;
    GetCursorPosition(&wb.programCursorX, &wb.programCursorY);
    SendMessage(wb.applWnd, SHOW, 0, 0);
    SendMessage(nullptr, SHOW_POINTER, 0, 0);
    if (wb.ideCursorSaved) {
        SetCursorPosition(wb.ideCursorX, wb.ideCursorY);
        SetCursorShape(wb.ideCursorShape);
        wb.ideCursorSaved = false;
    }
}

void BeginConsoleIo() {
    WorkbenchState& wb = Wb();
    if (wb.control.Stepping()) ShowOutputScreen();
    if (!wb.outputStarted) {
        // The run's first console call: the run starts on a fresh line of the output screen,
        // with nothing of an earlier run's keys half read. The line end goes to the screen
        // even when the program's output is a file, which must hold only what it wrote.
        wb.outputStarted = true;
        wb.console.Reset();
        wb.console.WriteText("\n");
    }
}

void EndConsoleIo() {
    const WorkbenchState& wb = Wb();
    if (wb.control.Stepping() && !wb.control.StepOverPending()) ShowIdeScreen();
}

void ViewOutputScreen() {
    SendMessage(nullptr, HIDE_CARET, 0, 0);
    ShowOutputScreen();
    ReadKey();
    ShowIdeScreen();
    SendMessage(nullptr, SHOW_CARET, 0, 0);
}

}  // namespace veskor::workbench
