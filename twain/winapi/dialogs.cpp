// The built-in controls (BUTTON, STATIC, LISTBOX), dialog windows with their keyboard
// handling and modal loop, and message boxes.
#include <algorithm>
#include <cctype>

#include "window_system.h"

namespace win {
namespace detail {

// Strips the '&' marks from a label and finds its access key. "Save && E&xit" gives "Save & Exit"
// with key 8, the position of 'x' in the stripped label. The first single '&' sets the key, later
// ones are merely removed, and a trailing '&' stays as text. Without a key, *keyIndex is -1.
std::string MenuLabel(const std::string& text, int* keyIndex) {
    std::string label;
    int key = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            if (text[i + 1] != '&' && key < 0) key = static_cast<int>(label.size());
            ++i;
        }
        label += text[i];
    }
    if (keyIndex) *keyIndex = key;
    return label;
}

char KeyLetter(const std::string& text) {
    int key = -1;
    const std::string label = MenuLabel(text, &key);
    // Lower case, so that it can be compared with typed characters that IsDialogMessage lowers
    // too; 0 means the text has no access key. The cast to unsigned char keeps characters above
    // 127 from reaching tolower as negative values.
    return key < 0 ? 0 : static_cast<char>(std::tolower(static_cast<unsigned char>(label[key])));
}

namespace {

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) SetFocus(window);
    // A press is reported to the parent as WM_COMMAND with the button's id. In a dialog, Enter is
    // normally consumed by IsDialogMessage, while Space is let through and arrives here.
    if ((message == WM_KEYDOWN && wParam == VK_RETURN) || (message == WM_CHAR && wParam == ' ') ||
        message == WM_LBUTTONDOWN) {
        SendMessage(GetParent(window), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(window)), 0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Find(window);
    if (!w) return 0;
    const int count = static_cast<int>(w->items.size());
    switch (message) {
        case LB_ADDSTRING:
            w->items.emplace_back(reinterpret_cast<const char*>(static_cast<std::intptr_t>(lParam)));
            // The first string added selects row 0, so a filled list has a selection. The count
            // returned was taken before the insertion and is therefore the new item's index.
            if (w->selection < 0) w->selection = 0;
            return count;
        case LB_SETCURSEL:
            if (static_cast<int>(wParam) >= count) return -1;
            w->selection = static_cast<int>(wParam);
            return w->selection;
        case LB_GETCURSEL: return w->selection;
        case LB_GETCOUNT: return count;
        case WM_LBUTTONDOWN: {
            SetFocus(window);
            const RECT r = ScreenRect(*w);
            // No scroll position is stored; it follows from the selection, which sits on the last
            // visible row once the list scrolls. With 5 rows and selection 7, first is 3, and a
            // click 2 rows below the top picks row 5.
            const int first = std::max(0, w->selection - (r.bottom - r.top) + 1);
            const int row = first + PointFromParam(lParam).y - r.top;
            // A click below the last item moves the focus but leaves the selection alone.
            if (row >= 0 && row < count) w->selection = row;
            return 0;
        }
        case WM_KEYDOWN:
            // Without this exit, Down or End in an empty list would set the selection to count -
            // 1, which is -1, and Up or Home would select a row that does not exist.
            if (count == 0) return 0;
            if (wParam == VK_UP)
                w->selection = std::max(0, w->selection - 1);
            else if (wParam == VK_DOWN)
                w->selection = std::min(count - 1, w->selection + 1);
            else if (wParam == VK_HOME)
                w->selection = 0;
            else if (wParam == VK_END)
                w->selection = count - 1;
            return 0;
        default: return DefWindowProc(window, message, wParam, lParam);
    }
}

// Collects only direct, visible children with WS_TABSTOP. Their order in AllWindows is the Tab
// order, and it also decides which control gets the first focus and which access key wins when two
// are equal.
std::vector<HWND> TabStops(HWND dialog) {
    std::vector<HWND> stops;
    for (HWND h : AllWindows()) {
        const WindowRecord* c = Find(h);
        if (c && (c->style & WS_CHILD) && c->parent == dialog && (c->style & WS_TABSTOP) && c->visible)
            stops.push_back(h);
    }
    return stops;
}

void MoveFocus(HWND dialog, int step) {
    const auto stops = TabStops(dialog);
    if (stops.empty()) return;
    auto it = std::find(stops.begin(), stops.end(), GetFocus());
    // If the focus is on none of the stops, the first one is taken whatever the step.
    int index = it == stops.end() ? 0 : static_cast<int>(it - stops.begin()) + step;
    const int n = static_cast<int>(stops.size());
    // The remainder of a negative number is negative in C++, hence the second step: with 3 stops,
    // going back from 0 gives -1, then 2, the last stop.
    index = ((index % n) + n) % n;
    SetFocus(stops[index]);
}

void Command(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

int DefaultButton(HWND dialog) {
    for (HWND h : TabStops(dialog)) {
        const WindowRecord* c = Find(h);
        if (c->className == "BUTTON" && (c->style & BS_DEFPUSHBUTTON)) return c->id;
    }
    // Returned even if the dialog has no button with that id; the dialog procedure then gets IDOK
    // as a plain command.
    return IDOK;
}

LRESULT DialogFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // Any command ends the dialog, and the id of the button becomes the result that
        // RunModalDialog returns.
        EndDialog(window, wParam);
        return 0;
    }
    return DefDlgProc(window, message, wParam, lParam);
}

}  // namespace

void RegisterBuiltinClasses() {
    WindowSystem& s = System();
    // All four classes are registered together, so finding BUTTON is enough to know that the rest
    // are there.
    if (s.classes.count("BUTTON")) return;
    struct Builtin {
        const char* name;
        WNDPROC proc;
        WORD brush;
    };
    const Builtin builtins[] = {{"BUTTON", ButtonProc, GRAY_BRUSH},
                                {"STATIC", StaticProc, GRAY_BRUSH},
                                {"LISTBOX", ListBoxProc, GRAY_BRUSH},
                                {"#DIALOG", DialogFrameProc, GRAY_BRUSH}};
    for (const Builtin& b : builtins) {
        WNDCLASS wc;
        wc.lpfnWndProc = b.proc;
        wc.hbrBackground = b.brush;
        wc.lpszClassName = b.name;
        s.classes[b.name] = {wc, b.name};
    }
}

}  // namespace detail

using namespace detail;

HWND CreateDialogWindow(HWND owner, const char* title, int width, int height, const std::vector<DialogItem>& items,
                        WNDPROC dialogProc, HINSTANCE instance) {
    RegisterBuiltinClasses();
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    const HWND dialog =
        CreateWindow("#DIALOG", title, WS_POPUP | WS_CAPTION, x, y, width, height, owner, 0, instance, nullptr);
    if (!dialog) return 0;
    // Replaces the procedure of this window only. Such a dialog no longer ends on every command,
    // so its procedure has to call EndDialog itself to leave RunModalDialog.
    if (dialogProc) Find(dialog)->proc = dialogProc;
    for (const DialogItem& item : items) {
        DWORD style = WS_CHILD | WS_VISIBLE | item.style;
        const std::string cls = item.className;
        // Buttons and lists become tab stops without the caller asking; a STATIC is one only if
        // its item style says so.
        if (cls == "BUTTON" || cls == "LISTBOX") style |= WS_TABSTOP;
        CreateWindow(item.className, item.text, style, item.x, item.y, item.width, item.height, dialog,
                     static_cast<HMENU>(item.id), instance, nullptr);
    }
    ShowWindow(dialog, SW_SHOW);
    const auto stops = TabStops(dialog);
    if (!stops.empty()) SetFocus(stops.front());
    return dialog;
}

// TRUE means the message is used up, including the case where it was dispatched from here, so the
// caller must not dispatch it again. FALSE leaves it to the caller: the message belongs to no
// window, or to one outside the dialog.
BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !Find(dialog) || !msg->hwnd || !IsDescendant(msg->hwnd, dialog)) return FALSE;
    const HWND focus = GetFocus();
    const WindowRecord* f = Find(focus);
    const bool onButton = f && f->className == "BUTTON" && f->parent == dialog;
    if (msg->message == WM_KEYDOWN) {
        switch (msg->wParam) {
            case VK_TAB: MoveFocus(dialog, (msg->lParam & KF_SHIFTHELD) ? -1 : 1); return TRUE;
            case VK_ESCAPE: Command(dialog, IDCANCEL); return TRUE;
            // A focused button takes Enter for itself; with the focus in a list, for example,
            // Enter goes to the default button.
            case VK_RETURN: Command(dialog, onButton ? f->id : DefaultButton(dialog)); return TRUE;
            case VK_LEFT:
            case VK_RIGHT:
                // The arrows move the focus only between controls reached from a button; elsewhere
                // they fall through to the focused control.
                if (onButton) {
                    MoveFocus(dialog, msg->wParam == VK_LEFT ? -1 : 1);
                    return TRUE;
                }
                break;
            default: break;
        }
    }
    if (msg->message == WM_CHAR || msg->message == WM_SYSCHAR) {
        const char typed = static_cast<char>(std::tolower(static_cast<int>(msg->wParam)));
        // Space on a focused button skips the key search and is dispatched, so that ButtonProc can
        // press it.
        if (!(msg->message == WM_CHAR && typed == ' ' && onButton)) {
            for (HWND h : TabStops(dialog)) {
                const WindowRecord* c = Find(h);
                // The test for 0 is needed because KeyLetter returns 0 for a control without an
                // access key, which would otherwise match a typed 0. For "&Cancel", both 'c' and
                // 'C' match, with or without Alt.
                if (KeyLetter(c->title) != typed || typed == 0) continue;
                if (c->className == "BUTTON")
                    Command(dialog, c->id);
                else
                    SetFocus(h);
                return TRUE;
            }
        }
    }
    DispatchMessage(msg);
    return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The dialog frame does not keep the focus itself but hands it to its first tab stop.
    if (message == WM_SETFOCUS) {
        const auto stops = TabStops(dialog);
        if (!stops.empty()) SetFocus(stops.front());
        return 0;
    }
    return DefWindowProc(dialog, message, wParam, lParam);
}

void EndDialog(HWND dialog, int result) {
    WindowRecord* w = Find(dialog);
    if (!w) return;
    // Only marks the dialog. RunModalDialog sees the mark on its next turn, and the window exists
    // until its creator destroys it.
    w->dialogEnded = true;
    w->dialogResult = result;
}

int RunModalDialog(HWND dialog) {
    MSG msg;
    for (;;) {
        // Looked up afresh on each turn, since a dispatched message may have destroyed the window
        // and left an older pointer dangling. A vanished dialog counts as cancelled.
        WindowRecord* w = Find(dialog);
        if (!w) return IDCANCEL;
        if (w->dialogEnded) return w->dialogResult;
        if (!GetMessage(&msg, 0, 0, 0)) {
            // GetMessage has taken the quit message out of the queue; without posting it again,
            // the outer loop would keep running.
            PostQuitMessage(msg.wParam);  // for the loop outside
            return IDCANCEL;
        }
        if (!IsDialogMessage(dialog, &msg)) {
            // Keys and clicks meant for windows outside a modal dialog are dropped.
            if (!IsInputMessage(msg.message)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    (void)type;
    WindowSystem& s = System();
    const std::string body = text ? text : "";
    const std::string title = caption ? caption : "Error";
    // Logged before the automatic answer, so the log also holds boxes that were never shown.
    s.boxLog.push_back({owner, title, body});
    if (s.autoAnswerBoxes) return IDOK;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    // The inner max keeps the upper bound from falling below 24, which std::clamp requires. On a
    // screen 80 wide, a body of 100 characters asks for 106 and gets 76.
    const int width =
        std::clamp(static_cast<int>(std::max(body.size(), title.size())) + 6, 24, std::max(24, screenWidth - 4));
    const int textWidth = width - 4;
    // Rounds up and adds one spare line. With width 76 the text is 72 wide, so 100 characters need
    // 2 lines, giving 3 lines and a height of 8.
    const int lines = static_cast<int>((body.size() + textWidth - 1) / textWidth) + 1;
    const int height = lines + 5;
    const HWND previous = GetFocus();
    const HWND box =
        CreateDialogWindow(owner, title.c_str(), width, height,
                           {{"STATIC", body.c_str(), -1, 1, 1, textWidth, lines, 0},
                            {"BUTTON", "OK", IDOK, (width - 2 - 6) / 2, lines + 2, 6, 1, BS_DEFPUSHBUTTON}},
                           nullptr, 0);
    if (!box) return IDOK;
    // The result is ignored: Escape or a quit message closes the box too, and the caller still
    // gets IDOK.
    RunModalDialog(box);
    DestroyWindow(box);
    // The previous window may have been destroyed while the box was running, so it is checked
    // before it gets the focus back.
    if (previous && IsWindow(previous)) SetFocus(previous);
    return IDOK;
}

}  // namespace win
