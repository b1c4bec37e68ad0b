// The breakpoint commands on the editor; every line whose breakpoint changes is painted again.
#include "breakpoint_commands.h"

#include <string>

#include "message_box.h"
#include "message_system.h"
#include "messages.h"
#include "menus.h"
#include "source_lines.h"

namespace veskor::workbench {

namespace {

// The table with its lines painted as they change.
BreakpointTable& Table() {
    BreakpointTable& table = Wb().breakpoints;
    table.OnLineChanged([](std::int16_t line) { ShowSourceLine(line); });
    return table;
}

}  // namespace

void ToggleBreakpoint() {
    Window* e = Wb().editWnd;
    if (e == nullptr) return;
    if (!Table().Toggle(static_cast<s16>(e->cursorLine + 1))) {
        const std::string text(kTooManyBreakpoints);
        textwin::ShowMessageDialog(nullptr, "Error", text.c_str(), 1, textwin::ErrorDialogHandler, "   OK   ", nullptr,
                                   textwin::ID_OK, 0, textwin::TRUE);
    }
}

void DeleteAllBreakpoints() {
    // One repaint of the editor rather than one scroll to every line that had one.
    BreakpointTable& table = Wb().breakpoints;
    table.OnLineChanged(nullptr);
    table.DeleteAll();
    if (Window* e = Wb().editWnd) textwin::SendMessage(e, textwin::PAINT_CLIENT, 0, 0);
}

void ShiftBreakpointsDown(s16 first, s16 count) {
    Table().ShiftDown(first, count);
}

void ShiftBreakpointsUp(s16 first, s16 count) {
    Table().ShiftUp(first, count);
}

}  // namespace veskor::workbench
