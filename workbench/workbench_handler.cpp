// The application window's handler: every workbench command dispatched through the command
// table, the editor and watch window kept fitted, the title and the About box.
#include "workbench_handler.h"

#include "application.h"
#include "bios.h"
#include "commands.h"
#include "display_dialog.h"
#include "editor_window.h"
#include "main_menu.h"
#include "menus.h"
#include "message_system.h"
#include "messages.h"
#include "normal.h"
#include "rect.h"
#include "settings.h"

namespace veskor::workbench {

using namespace textwin;

namespace {

bool MousePresent() {
    return SendMessage(nullptr, MOUSE_PRESENT, 0, 0) != 0;
}

void SetEditorScrollBars(bool on) {
    Window* e = Wb().editWnd;
    if (e == nullptr) return;
    if (on)
        e->attributes |= WITH_VSCROLL | WITH_HSCROLL;
    else
        e->attributes &= static_cast<u16>(~(WITH_VSCROLL | WITH_HSCROLL));
}

s16 Shown(Window* w, u16 message, Param p1, Param p2) {
    WorkbenchState& wb = Wb();
    const s16 scrollBars = IsCheckBoxOn(&DisplayTemplate(), ID_SCROLLBARS) ? 1 : 0;
    WorkbenchOptions options = CurrentOptions();
    options.ScrollBars = static_cast<u8>(scrollBars);
    SetOptions(options);
    if (wb.displayChanging) {
        if (scrollBars != wb.scrollBarsBefore) SetEditorScrollBars(scrollBars != 0);
        // The screen has the lines the terminal can show, which may be fewer than chosen.
        const Param bottom = bios::ScreenHeight() - 1;
        if (CurrentConfig().screenLines != wb.screenLinesBefore && w->rect.bottom != bottom)
            SendMessage(w, RESIZE, w->rect.right, bottom);
    }
    return CallClassHandler(w, message, p1, p2);
}

// Keeps the editor on the client area above a visible watch window, and the watch window on
// the bottom edge. A growing window grows first, a shrinking one last.
s16 Resized(Window* w, u16 message, Param p1, Param p2) {
    const Param dy = p2 - w->rect.bottom;
    Window* watch = Wb().watchWnd;
    Window* editor = Wb().editWnd;
    // The watch window's own flag: a screen-lines change resizes while this window is hidden.
    const bool watchShown = watch != nullptr && (watch->attributes & VISIBLE) != 0;
    const Param editorBottom = p2 - BottomInset(w) - (watchShown ? watch->height : 0);
    auto fitEditor = [&] {
        if (editor != nullptr) SendMessage(editor, RESIZE, p1 - SideInset(w), editorBottom);
    };
    auto moveWatch = [&] {
        if (watch != nullptr) SendMessage(watch, MOVE_TO, watch->rect.left, watch->rect.top + dy);
    };
    s16 result;
    if (dy > 0) {
        result = CallClassHandler(w, message, p1, p2);
        moveWatch();
        fitEditor();
    } else {
        fitEditor();
        moveWatch();
        result = CallClassHandler(w, message, p1, p2);
    }
    return result;
}

s16 Command(Window* w, Param p1, Param p2) {
    // Closing from the system menu is the Exit command.
    const CommandRow* row = FindCommand(static_cast<s16>(p1 == ID_SYSCLOSE ? Param{ID_EXIT} : p1));
    if (row == nullptr || row->run == nullptr) return CallClassHandler(w, COMMAND, p1, p2);
    return row->run(w, p1, p2);
}

}  // namespace

void CreateWorkbenchWindows() {
    WorkbenchState& wb = Wb();
    Window* app = CreateWindow(APPLICATION, kApplicationTitle, 0, 0, -1, -1, &MainMenu(), nullptr, WorkbenchHandler,
                               WITH_STATUS_BAR);
    app->attributes &= static_cast<u16>(~WITH_CONTROL_BOX);
    wb.applWnd = app;
    const bool scrollBars = MousePresent() && CurrentOptions().ScrollBars != 0;
    const u16 attributes = WITH_BORDER | MULTI_LINE | (scrollBars ? (WITH_VSCROLL | WITH_HSCROLL) : 0);
    const s16 side = SideInset(app), top = TopInset(app), bottom = BottomInset(app);
    wb.editWnd =
        CreateWindow(EDITOR, nullptr, static_cast<s16>(app->rect.left + side), static_cast<s16>(app->rect.top + top),
                     static_cast<s16>(app->height - top - bottom), static_cast<s16>(app->width - 2 * side), nullptr,
                     nullptr, SourceEditorHandler, attributes);
    ShowTitle();
    SendMessage(wb.editWnd, FOCUS, TRUE, 0);
}

std::string TitleName(const std::optional<std::string>& name) {
    if (!name || name->empty()) return "Untitled";
    // The last slash is tried first, so src/demo.c gives demo.c. A colon counts just when there is
    // no slash: C:demo.c gives demo.c too.
    if (const auto slash = name->rfind('/'); slash != std::string::npos) return name->substr(slash + 1);
    if (const auto colon = name->find(':'); colon != std::string::npos) return name->substr(colon + 1);
    return *name;
}

void ShowTitle() {
    if (Wb().applWnd == nullptr) return;
    const std::string title = std::string(kApplicationTitle) + ": " + TitleName(Wb().fileName);
    SetWindowTitle(Wb().applWnd, title.c_str());
}

std::string AboutText() {
    // A single-line frame 21 wide, indented by five blanks, round a block-letter "VC".
    const std::string indent(5, ' ');
    const std::string bar(19, '\xC4');
    const char* const emblem[4] = {
        "   \xDB   \xDB   \xDC\xDF\xDF\xDF\xDC   ",
        "   \xDF\xDC \xDC\xDF   \xDB       ",
        "    \xDF\xDC\xDF    \xDB       ",
        "     \xDF     \xDF\xDC\xDC\xDC\xDF   ",
    };
    std::string text = indent + "\xDA" + bar + "\xBF\n";
    for (const char* line : emblem) text += indent + "\xB3" + line + "\xB3\n";
    text += indent + "\xC0" + bar + "\xD9\n";
    text += "    The Veskor C Interpreter\n";
    text += "          Version 4.1";
    return text;
}

s16 WorkbenchHandler(Window* w, u16 message, Param p1, Param p2) {
    WorkbenchState& wb = Wb();
    switch (message) {
        case CREATED: {
            const s16 result = CallClassHandler(w, message, p1, p2);
            SetControlSetting(&DisplayTemplate(), ID_SCROLLBARS, CHECKBOX,
                              MousePresent() && CurrentOptions().ScrollBars != 0 ? TRUE : FALSE);
            ShowTabStops();
            return result;
        }
        case SHOW: return Shown(w, message, p1, p2);
        case CLOSE:
            // The editor asks about unsaved text; when that save fails or is cancelled, the
            // workbench stays open with the text.
            if (wb.editWnd != nullptr && !SendMessage(wb.editWnd, CLOSE, 0, 0)) return TRUE;
            return CallClassHandler(w, message, p1, p2);
        case FOCUS:
            if (p1 && wb.editWnd != nullptr) {
                SendMessage(wb.editWnd, FOCUS, p1, p2);
                return TRUE;
            }
            return CallClassHandler(w, message, p1, p2);
        case RESIZE: return Resized(w, message, p1, p2);
        case COMMAND: return Command(w, p1, p2);
        default: return CallClassHandler(w, message, p1, p2);
    }
}

}  // namespace veskor::workbench
