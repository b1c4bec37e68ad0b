// Window records, classes, the message queue and loop, focus and painting.
#include "window_system.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "input_event.h"
#include "key_decoder.h"
#include "machine.h"

namespace win {
namespace detail {

// Built on the first call, so other code may use it at any point of start-up. Every function here
// reaches the shared state through it.
WindowSystem& System() {
    static WindowSystem system;
    return system;
}

// Null for an unknown handle, and for 0, which CreateWindow never gives out. The pointer leads
// into the table itself, so it must not be used after anything that may destroy the window, such
// as a sent message.
WindowRecord* Find(HWND window) {
    auto it = System().windows.find(window);
    return it == System().windows.end() ? nullptr : &it->second;
}

// Gives the window itself when it is not a child, and 0 when the chain of parents breaks off.
HWND TopLevelOf(HWND window) {
    for (WindowRecord* w = Find(window); w; w = Find(w->parent))
        if (!(w->style & WS_CHILD)) return w->handle;
    return 0;
}

// A window counts as its own descendant. The climb stops at the first non-child window, so a
// pop-up is not a descendant of its owner.
bool IsDescendant(HWND window, HWND ancestor) {
    for (WindowRecord* w = Find(window); w; w = (w->style & WS_CHILD) ? Find(w->parent) : nullptr)
        if (w->handle == ancestor) return true;
    return false;
}

namespace {
bool Framed(const WindowRecord& w) {
    return (w.style & (WS_BORDER | WS_CAPTION)) != 0;
}
}  // namespace

// Works in turn with ClientOnScreen, one step up the parents at a time. With a framed top-level
// window at (10,5) that has a menu, the client area starts at (11,7), so a child at (2,1) lands on
// (13,8).
RECT ScreenRect(const WindowRecord& w) {
    if (!(w.style & WS_CHILD)) return w.rect;
    const WindowRecord* parent = Find(w.parent);
    if (!parent) return w.rect;
    const RECT origin = ClientOnScreen(*parent);
    return {origin.left + w.rect.left, origin.top + w.rect.top, origin.left + w.rect.right, origin.top + w.rect.bottom};
}

RECT ClientOnScreen(const WindowRecord& w) {
    RECT r = ScreenRect(w);
    if (Framed(w)) {
        r.left += 1;
        r.top += 1;
        r.right -= 1;
        r.bottom -= 1;
    }
    // The menu bar takes the first row inside the frame. PostClick counts on this when it looks
    // for the bar one row above the client area.
    if (w.menu && !(w.style & WS_CHILD)) r.top += 1;
    return r;
}

// The back of the list is the top of the screen. Children are not in the list, so raising one does
// nothing.
void BringToTop(HWND window) {
    auto& z = System().zorder;
    auto it = std::find(z.begin(), z.end(), window);
    if (it == z.end()) return;
    z.erase(it);
    // Owned windows stay above their owners.
    z.push_back(window);
    // Walks a copy, since the inner calls reorder the list. With D owned by A, raising A in {A, D,
    // B} gives {D, B, A}, and then raising D gives {B, A, D}.
    for (HWND other : std::vector<HWND>(z)) {
        const WindowRecord* o = Find(other);
        if (o && o->parent == window) BringToTop(other);
    }
}

}  // namespace detail

using namespace detail;

namespace {

// Class names are compared in this form, which makes them case-insensitive. The cast to unsigned
// char is needed because toupper is undefined for negative values.
std::string Upper(const char* text) {
    std::string s = text ? text : "";
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

veskor::platform::Size ScreenSize() {
    WindowSystem& s = System();
    // Without a machine a size is still given, so windows can be created and measured before one
    // is attached.
    if (!s.machine) return {80, 25};
    return {s.machine->Video().Width(), s.machine->Video().Height()};
}

void Maximize(WindowRecord& w) {
    // Saved only on the first call. FollowResize calls this again for a window already maximised,
    // and that must not overwrite the rectangle from before.
    if (!w.maximized) w.restored = w.rect;
    w.maximized = true;
    const auto size = ScreenSize();
    w.rect = {0, 0, size.width, size.height};
    w.invalid = true;
}

// Keys become messages for the window with the focus (or the active window).
void PostKey(const veskor::platform::KeyEvent& key) {
    namespace kc = veskor::platform;
    HWND target = GetFocus();
    if (!target) target = GetActiveWindow();
    if (!target) return;
    const std::uint16_t code = key.code;
    struct Named {
        std::uint16_t code;
        WPARAM vk;
        LPARAM flags;
    };
    // Searched before the character rule at the end, so none of these keys arrives as WM_CHAR.
    // Shift+Tab is the same virtual key as Tab, told apart by the flag in lParam.
    static constexpr Named kNamed[] = {
        {kc::KEY_ENTER, VK_RETURN, 0},   {kc::KEY_ESC, VK_ESCAPE, 0},
        {kc::KEY_TAB, VK_TAB, 0},        {kc::KEY_SHIFT_TAB, VK_TAB, KF_SHIFTHELD},
        {kc::KEY_BACKSPACE, VK_BACK, 0}, {kc::KEY_UP, VK_UP, 0},
        {kc::KEY_DOWN, VK_DOWN, 0},      {kc::KEY_LEFT, VK_LEFT, 0},
        {kc::KEY_RIGHT, VK_RIGHT, 0},    {kc::KEY_HOME, VK_HOME, 0},
        {kc::KEY_END, VK_END, 0},        {kc::KEY_PGUP, VK_PRIOR, 0},
        {kc::KEY_PGDN, VK_NEXT, 0},      {kc::KEY_DEL, VK_DELETE, 0},
    };
    for (const Named& n : kNamed) {
        if (n.code == code) {
            PostMessage(target, WM_KEYDOWN, n.vk, n.flags);
            return;
        }
    }
    if (code == kc::KEY_ALT_F1 + 3) {  // Alt+F4 closes the active window
        if (HWND active = GetActiveWindow()) PostMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
    // F1 to F10. F10 goes out as WM_SYSKEYDOWN, which DefWindowProc turns into opening the menu
    // bar.
    if (code >= kc::KEY_F1 && code < kc::KEY_F1 + 10) {
        PostMessage(target, code == kc::KEY_F1 + 9 ? WM_SYSKEYDOWN : WM_KEYDOWN,
                    static_cast<WPARAM>(VK_F1 + (code - kc::KEY_F1)), 0);
        return;
    }
    // The position in the table is the letter: index 5 posts 'f', always in lower case.
    for (int i = 0; i < 26; ++i) {
        if (kc::AltKeys[i] == code) {
            PostMessage(target, WM_SYSCHAR, static_cast<WPARAM>('a' + i), 0);
            return;
        }
    }
    // Codes that no rule above took and that lie outside 32 to 255 are dropped.
    if (code >= 32 && code < 256) PostMessage(target, WM_CHAR, code, 0);
}

// The right and bottom edges are outside: {0, 0, 80, 25} holds (79,24) but not (80,24).
bool Inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A left-button press becomes a message for the window under the pointer: the menu bar of a
// top-level window, a control, or the window itself.
void PostClick(int x, int y) {
    const auto& z = System().zorder;
    // From the top of the stack down. The first visible window under the pointer takes the click,
    // so nothing shows through to the windows below.
    for (auto it = z.rbegin(); it != z.rend(); ++it) {
        const WindowRecord* w = Find(*it);
        if (!w || !w->visible || !Inside(ScreenRect(*w), x, y)) continue;
        // The message carries screen cells, not client coordinates.
        const LPARAM point = MakePointParam(x, y);
        if (w->menu && y == ClientOnScreen(*w).top - 1) {
            PostMessage(w->handle, WM_NCLBUTTONDOWN, 0, point);
            return;
        }
        // Only direct children are tried; a control inside another control is not found here.
        for (auto& [handle, c] : System().windows) {
            if ((c.style & WS_CHILD) && c.parent == w->handle && c.visible && Inside(ScreenRect(c), x, y)) {
                PostMessage(handle, WM_LBUTTONDOWN, 0, point);
                return;
            }
        }
        PostMessage(w->handle, WM_LBUTTONDOWN, 0, point);
        return;
    }
}

void LookAtMouse() {
    WindowSystem& s = System();
    const std::uint8_t buttons = s.machine->ReadMouseButtons();
    // Only the change from up to down counts, so a button held over many calls posts one click.
    // The caller must have made sure that a machine is attached.
    if ((buttons & veskor::platform::kButtonLeft) && !(s.lastButtons & veskor::platform::kButtonLeft))
        PostClick(s.machine->MouseX(), s.machine->MouseY());
    s.lastButtons = buttons;
}

// A hidden window keeps its flag and is passed over until it is shown.
HWND FindInvalid() {
    for (auto& [handle, w] : System().windows)
        if (w.invalid && w.visible) return handle;
    return 0;
}

// Maximised windows take the new screen size; every window is painted again (the backdrop
// centres the Source's dialog anew).
void FollowResize() {
    for (auto& [handle, w] : System().windows) {
        if (w.maximized) Maximize(w);
        w.invalid = true;
    }
}

}  // namespace

BOOL RegisterClass(const WNDCLASS* wc) {
    // A class needs both a name and a procedure, and a name already taken in any mix of case is
    // refused, so the first registration stands.
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return FALSE;
    const std::string name = Upper(wc->lpszClassName);
    if (System().classes.count(name)) return FALSE;
    // The key is in upper case, but the name is also kept as it was spelled; that spelling is what
    // GetClassName reports.
    System().classes[name] = {*wc, wc->lpszClassName};
    return TRUE;
}

HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    (void)instance;
    (void)param;
    // Must come before the lookup, so that the built-in control classes can be found.
    RegisterBuiltinClasses();
    WindowSystem& s = System();
    auto cls = s.classes.find(Upper(className));
    if (cls == s.classes.end()) return 0;
    if ((style & WS_CHILD) && !Find(parent)) return 0;
    // The search steps over 0, which means no window, and over handles still in use, should the
    // counter ever wrap.
    HWND handle = s.nextWindow;
    while (handle == 0 || s.windows.count(handle)) ++handle;
    s.nextWindow = static_cast<HWND>(handle + 1);

    WindowRecord w;
    w.handle = handle;
    w.className = cls->second.name;
    w.proc = cls->second.wc.lpfnWndProc;
    w.background = cls->second.wc.hbrBackground;
    w.title = title ? title : "";
    w.style = style;
    // An owner that does not exist is not an error for a top-level window; it simply has none.
    w.parent = Find(parent) ? parent : 0;
    const auto screen = ScreenSize();
    // Sizes are settled before positions, because centring needs them. On an 80 by 25 screen the
    // defaults give 60 by 18 at (10,3).
    if (width == CW_USEDEFAULT) width = screen.width * 3 / 4;
    if (height == CW_USEDEFAULT) height = screen.height * 3 / 4;
    if (x == CW_USEDEFAULT) x = (screen.width - width) / 2;
    if (y == CW_USEDEFAULT) y = (screen.height - height) / 2;
    w.rect = {x, y, x + width, y + height};
    if (style & WS_CHILD)
        w.id = menuOrId;
    else
        w.menu = menuOrId;
    // Stored before WM_CREATE is sent, since SendMessage finds the procedure through the table and
    // the procedure may already use the handle.
    s.windows[handle] = w;
    if (!(style & WS_CHILD)) s.zorder.push_back(handle);

    if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
    return handle;
}

BOOL DestroyWindow(HWND window) {
    WindowSystem& s = System();
    WindowRecord* w = Find(window);
    if (!w || w->destroying) return FALSE;
    // Stops a second destruction from inside, for example when the WM_DESTROY handler calls
    // DestroyWindow on the same window.
    w->destroying = true;
    // Owned pop-ups and children go first.
    std::vector<HWND> dependents;
    // The handles are collected first because each destruction erases from the table being walked.
    for (auto& [handle, other] : s.windows)
        if (other.parent == window) dependents.push_back(handle);
    if (s.focus && (s.focus == window || IsDescendant(s.focus, window))) {
        const HWND owner = (w->style & WS_CHILD) ? 0 : w->parent;
        // Cleared before SetFocus, which then sees no old window and sends no WM_KILLFOCUS to the
        // one going away. A pop-up hands the focus to its owner; a child leaves it to the search
        // at the end.
        s.focus = 0;
        if (owner && Find(owner)) SetFocus(owner);
    }
    // Sent while the record and its dependents are still in the table, so the handler can still
    // ask about them.
    SendMessage(window, WM_DESTROY, 0, 0);
    for (HWND d : dependents) DestroyWindow(d);
    if (s.track.window == window) s.track = {};
    s.windows.erase(window);
    s.zorder.erase(std::remove(s.zorder.begin(), s.zorder.end(), window), s.zorder.end());
    // With no focus left, the topmost visible window takes it.
    if (!s.focus) {
        for (auto it = s.zorder.rbegin(); it != s.zorder.rend(); ++it) {
            const WindowRecord* top = Find(*it);
            if (top && top->visible) {
                SetFocus(*it);
                break;
            }
        }
    }
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return Find(window) ? TRUE : FALSE;
}

// Returns whether the window was visible before, not whether the call succeeded. Hiding leaves the
// focus and the stacking order as they are.
BOOL ShowWindow(HWND window, int command) {
    WindowRecord* w = Find(window);
    if (!w) return FALSE;
    const bool was = w->visible;
    if (command == SW_HIDE) {
        w->visible = false;
        return was;
    }
    w->visible = true;
    w->invalid = true;
    if (command == SW_SHOWMAXIMIZED) Maximize(*w);
    if (!(w->style & WS_CHILD)) {
        BringToTop(window);
        // A control of this window that already has the focus keeps it.
        if (!GetFocus() || TopLevelOf(GetFocus()) != window) SetFocus(window);
    }
    return was;
}

// Sends WM_PAINT directly, ahead of anything in the queue.
BOOL UpdateWindow(HWND window) {
    WindowRecord* w = Find(window);
    if (!w) return FALSE;
    if (w->invalid && w->visible) SendMessage(window, WM_PAINT, 0, 0);
    return TRUE;
}

HWND GetParent(HWND window) {
    WindowRecord* w = Find(window);
    return w ? w->parent : 0;
}

BOOL SetWindowText(HWND window, const char* text) {
    WindowRecord* w = Find(window);
    if (!w) return FALSE;
    w->title = text ? text : "";
    return TRUE;
}

std::string GetWindowText(HWND window) {
    WindowRecord* w = Find(window);
    return w ? w->title : std::string();
}

std::string GetClassName(HWND window) {
    WindowRecord* w = Find(window);
    return w ? w->className : std::string();
}

int GetDlgCtrlID(HWND window) {
    WindowRecord* w = Find(window);
    return w ? w->id : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
    for (auto& [handle, w] : System().windows)
        if ((w.style & WS_CHILD) && w.parent == dialog && w.id == id) return handle;
    return 0;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    WindowRecord* w = Find(window);
    if (!w || !rect) return FALSE;
    *rect = ScreenRect(*w);
    return TRUE;
}

// The origin is always (0,0). A framed window of 60 by 18 with a menu gives 58 by 15: two cells
// less each way for the frame, one more row for the menu.
BOOL GetClientRect(HWND window, RECT* rect) {
    WindowRecord* w = Find(window);
    if (!w || !rect) return FALSE;
    const RECT c = ClientOnScreen(*w);
    *rect = {0, 0, c.right - c.left, c.bottom - c.top};
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    (void)repaint;  // the screen is drawn whole every time
    return SetWindowPos(window, 0, x, y, width, height, SWP_NOZORDER);
}

BOOL SetWindowPos(HWND window, HWND after, int x, int y, int width, int height, UINT flags) {
    (void)after;
    WindowRecord* w = Find(window);
    if (!w) return FALSE;
    RECT r = w->rect;
    // Moving keeps the size: {10, 3, 70, 21} moved to (0,0) becomes {0, 0, 60, 18}. The new size
    // is applied afterwards, from the new corner.
    if (!(flags & SWP_NOMOVE)) {
        const int wd = r.right - r.left, ht = r.bottom - r.top;
        r = {x, y, x + wd, y + ht};
    }
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + width;
        r.bottom = r.top + height;
    }
    w->rect = r;
    // A window placed by hand is no longer maximised, so a later change of screen size does not
    // stretch it.
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) w->maximized = false;
    if (!(flags & SWP_NOZORDER) && !(w->style & WS_CHILD)) BringToTop(window);
    w->invalid = true;
    return TRUE;
}

int GetSystemMetrics(int index) {
    const auto size = ScreenSize();
    if (index == SM_CXSCREEN) return size.width;
    if (index == SM_CYSCREEN) return size.height;
    return 0;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Find(window);
    if (!w || !w->proc) return 0;
    return w->proc(window, message, wParam, lParam);
}

// Handle 0 is accepted for a message to no window, which DispatchMessage then ignores.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !Find(window)) return FALSE;
    System().queue.push_back({window, message, wParam, lParam});
    return TRUE;
}

// Only a flag is set, so messages already queued are still delivered before WM_QUIT.
void PostQuitMessage(int exitCode) {
    System().quitPending = true;
    System().quitCode = exitCode;
}

BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last) {
    (void)window;
    (void)first;
    (void)last;
    WindowSystem& s = System();
    for (;;) {
        while (!s.queue.empty()) {
            *msg = s.queue.front();
            s.queue.pop_front();
            // Messages for windows destroyed since they were posted are dropped.
            if (msg->hwnd && !Find(msg->hwnd)) continue;
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        if (s.quitPending) {
            // Cleared as it is reported, so one request ends one loop.
            s.quitPending = false;
            *msg = {0, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0};
            return FALSE;
        }
        // Nothing is taken from a queue here: the window gets WM_PAINT again and again until
        // BeginPaint clears its flag.
        if (HWND invalid = FindInvalid()) {
            *msg = {invalid, WM_PAINT, 0, 0};
            return TRUE;
        }
        // Without a machine no input can ever arrive, and the wait would not end.
        if (!s.machine) throw std::logic_error("GetMessage: nothing queued and no machine to wait on");
        RenderScreen();
        s.machine->Poll();
        if (s.machine->TakeResize()) FollowResize();
        LookAtMouse();
        if (s.machine->IsKeyReady()) {
            PostKey(s.machine->ReadKey());
            continue;
        }
        // A click just posted is delivered without waiting first.
        if (!s.queue.empty()) continue;
        s.machine->Idle();
        LookAtMouse();
    }
}

// Nothing to translate: PostKey already posts characters as WM_CHAR.
BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg->hwnd) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Find(window);
    if (!w) return 0;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(window, &ps);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_CLOSE: DestroyWindow(window); return 0;
        case WM_SYSCOMMAND:
            // The low four bits do not take part in telling the commands apart.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE: SendMessage(window, WM_CLOSE, 0, 0); break;
                case SC_MAXIMIZE: Maximize(*w); break;
                case SC_MOVE: KeyboardMove(window); break;
                case SC_KEYMENU: {
                    const HWND top = TopLevelOf(window);
                    if (WindowRecord* t = Find(top); t && t->menu) TrackMenuBar(top, static_cast<char>(lParam));
                    break;
                }
                default: break;
            }
            return 0;
        case WM_NCLBUTTONDOWN: {
            // A negative index means that the click missed the items, and it is ignored.
            const int item = MenuBarItemAt(*w, PointFromParam(lParam).x);
            if (item >= 0) TrackMenuBar(window, 0, item);
            return 0;
        }
        case WM_SYSCHAR:
        case WM_SYSKEYDOWN: {
            // Alt+letter and F10 open the menu bar of the window's top-level window.
            const HWND top = TopLevelOf(window);
            WindowRecord* t = Find(top);
            // Sent to the top-level window's own procedure, so a key pressed in a control reaches
            // the menu above it. Alt+F passes 'f' as the letter, F10 passes 0.
            if (t && t->menu) SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, message == WM_SYSCHAR ? wParam : 0);
            return 0;
        }
        default: return 0;
    }
}

HWND SetFocus(HWND window) {
    WindowSystem& s = System();
    const HWND old = s.focus;
    if (window && !Find(window)) return old;
    if (old == window) return old;
    // Set before either message goes out, so a handler that asks GetFocus sees the new window.
    s.focus = window;
    if (window) {
        const HWND top = TopLevelOf(window);
        if (top) BringToTop(top);
    }
    if (old && Find(old)) SendMessage(old, WM_KILLFOCUS, window, 0);
    // Checked again because the WM_KILLFOCUS handler may have moved the focus elsewhere.
    if (window && s.focus == window) SendMessage(window, WM_SETFOCUS, old, 0);
    return old;
}

// The stored handle may outlast its window; then the answer is 0.
HWND GetFocus() {
    return Find(System().focus) ? System().focus : 0;
}

HWND GetActiveWindow() {
    if (HWND f = GetFocus()) return TopLevelOf(f);
    const auto& z = System().zorder;
    for (auto it = z.rbegin(); it != z.rend(); ++it)
        if (const WindowRecord* w = Find(*it); w && w->visible) return *it;
    return 0;
}

BOOL InvalidateRect(HWND window, const RECT*, BOOL) {
    WindowRecord* w = Find(window);
    if (!w) return FALSE;
    w->invalid = true;
    return TRUE;
}

// Clearing the flag is what ends the WM_PAINT messages. The area to paint is always the whole
// client area.
void BeginPaint(HWND window, PAINTSTRUCT* paint) {
    WindowRecord* w = Find(window);
    if (paint) *paint = {window, FALSE, {}};
    if (!w) return;
    w->invalid = false;
    if (paint) GetClientRect(window, &paint->rcPaint);
}

void EndPaint(HWND, const PAINTSTRUCT*) {}

// The machine is only borrowed and must live until it is detached. Its screen may differ in size,
// so maximised windows are fitted to it at once.
void AttachMachine(veskor::platform::Machine* machine) {
    System().machine = machine;
    if (machine) FollowResize();
}

const std::vector<MessageBoxRecord>& MessageBoxLog() {
    return System().boxLog;
}
void ClearMessageBoxLog() {
    System().boxLog.clear();
}
void SetAutoAnswerMessageBoxes(bool on) {
    System().autoAnswerBoxes = on;
}

// Records are dropped without WM_DESTROY, so window procedures hear nothing. Handles start again
// from the same number, and old ones may then name new windows.
void ResetWindowSystem() {
    WindowSystem& s = System();
    s.windows.clear();
    s.zorder.clear();
    s.queue.clear();
    s.menus.clear();
    s.track = {};
    s.quitPending = false;
    s.focus = 0;
    s.machine = nullptr;
    s.boxLog.clear();
    s.autoAnswerBoxes = false;
    s.nextWindow = 0x10;
    s.nextMenu = 0x10;
}

std::vector<HWND> AllWindows() {
    std::vector<HWND> out;
    for (auto& [handle, w] : System().windows) out.push_back(handle);
    return out;
}

}  // namespace win
