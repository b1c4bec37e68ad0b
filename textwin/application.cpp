// The APPLICATION class as far as the core needs it: the main window is MainWindow while it
// exists, fills its client area as the desktop and shuts the message system down when it closes.
#include "classes.h"
#include "config.h"
#include "keys.h"
#include "message_system.h"
#include "normal.h"
#include "state.h"

namespace textwin {

namespace {
constexpr char DESKTOP_FILL = static_cast<char>(0xB0);

const ColorTable& SchemeFor(u8 mode) {
    if (mode == DISPLAY_MONO) return MonoScheme;
    if (mode == DISPLAY_REVERSE) return ReverseScheme;
    return ColorScheme;
}

void ReloadColors(Window* w) {
    LoadWindowColors(w);
    for (Window* c = w->firstChild; c != nullptr; c = c->nextSibling) ReloadColors(c);
}
}  // namespace

s16 ApplicationHandler(Window* w, u16 message, Param p1, Param p2) {
    LibraryState& s = Lib();
    switch (message) {
    case CREATED: {
        s.MainWindow = w;
        s.Config.colorTable = SchemeFor(s.Config.displayMode);
        ReloadColors(w);
        const s16 result = NormalHandler(w, message, p1, p2);
        SendMessage(nullptr, SHOW_POINTER, 0, 0);
        return result;
    }
    case HIDE:
        if (w == s.FocusWindow) s.FocusWindow = nullptr;
        return NormalHandler(w, message, p1, p2);
    case CLOSE: {
        PostMessage(nullptr, SHUTDOWN, 0, 0);
        const bool wasMain = s.MainWindow == w;
        NormalHandler(w, message, p1, p2);
        if (wasMain) s.MainWindow = nullptr;
        return TRUE;
    }
    case FOCUS:
        if ((p1 && w != s.FocusWindow) || (!p1 && w == s.FocusWindow)) {
            if (p1 && s.FocusWindow != nullptr) SendMessage(s.FocusWindow, FOCUS, FALSE, 0);
            s.FocusWindow = p1 ? w : nullptr;
            SendMessage(w, IsWindowVisible(w) ? PAINT_FRAME : SHOW, 0, 0);
            return TRUE;
        }
        return NormalHandler(w, message, p1, p2);
    case PAINT_CLIENT:
        if (IsWindowVisible(w)) FillClientArea(w, FromParam<Rect>(p1), DESKTOP_FILL);
        return TRUE;
    case KEY_PRESS:
        // Keys that no window used go to the menu bar; the window's own keys are few.
        if (s.Moving || s.Sizing || p1 == KEY_F1) return NormalHandler(w, message, p1, p2);
        if (p1 == KEY_ALT_HYPHEN) {
            if ((w->attributes & WITH_CONTROL_BOX) && s.hooks.openSystemMenu) s.hooks.openSystemMenu(w);
        } else if (p1 == KEY_ALT_F4) {
            if (w->attributes & WITH_CONTROL_BOX) PostMessage(w, CLOSE, 0, 0);
        } else if (w->menuBarWindow != nullptr) {
            PostMessage(w->menuBarWindow, KEY_PRESS, p1, p2);
        }
        return TRUE;
    default:
        return NormalHandler(w, message, p1, p2);
    }
}

}  // namespace textwin
