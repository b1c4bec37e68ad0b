// A demonstration of the window library core: a full-screen application window holding three
// framed, titled, shadowed windows that can be focused (Tab), moved (F7, or drag the title row),
// resized (F8, or drag the bottom-right corner) and closed (Ctrl+F4). Esc ends the program.
#include <cstdio>
#include <exception>
#include <memory>

#include "backend.h"
#include "dialog_demo.h"
#include "keys.h"
#include "machine.h"
#include "message_system.h"
#include "messages.h"
#include "normal.h"
#include "rect.h"
#include "state.h"
#include "window.h"

namespace {

using namespace textwin;

const char* const PanelLines[] = {
    "Tab      next window",
    "F7       move",
    "F8       size",
    "Ctrl+F4  close",
    "F2..F5   dialogs",
    "Esc      quit",
};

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

s16 DemoHandler(Window* w, u16 message, Param p1, Param p2) {
    if (message == KEY_PRESS && !Lib().Moving && !Lib().Sizing) {
        switch (p1) {
        case KEY_TAB:
            FocusNextWindow();
            return TRUE;
        case KEY_F7:
        case KEY_F8:
            if (Window* f = Lib().FocusWindow; f != nullptr && f != w)
                SendMessage(f, COMMAND, p1 == KEY_F7 ? ID_SYSMOVE : ID_SYSSIZE, 0);
            return TRUE;
        case KEY_ESC:
            PostMessage(w, CLOSE, 0, 0);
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

    StartMessaging();
    Window* app = CreateWindow(APPLICATION, "Window Library Demo", 0, 0, -1, -1, nullptr, nullptr, DemoHandler, 0);
    const s16 w = app->width, h = app->height;
    const u16 panel = WITH_BORDER | SHADOWED | SAVES_UNDER | DRAGGABLE | RESIZABLE | WITH_CONTROL_BOX | VISIBLE;
    Window* one = CreateWindow(NORMAL, "One", 3, 3, 9, 28, nullptr, nullptr, PanelHandler, panel);
    CreateWindow(NORMAL, "Two", static_cast<s16>(w / 2), 4, 9, 28, nullptr, nullptr, PanelHandler, panel);
    CreateWindow(NORMAL, "Three", 10, static_cast<s16>(h / 2 + 2), 8, 34, nullptr, nullptr, PanelHandler, panel);
    SendMessage(one, FOCUS, TRUE, 0);

    while (DispatchEvents()) {
    }
    return 0;
}

}  // namespace

int main() {
    try {
        return Run();
    } catch (const OutOfMemoryRecovery&) {
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "textwin_demo: %s\n", e.what());
        return 1;
    }
}
