// Menu bars and pop-up menus: their records, and the keyboard loop that runs while a menu is
// open (Alt+letter or F10 opens it; arrows, key letters, Enter and Esc work in it). Also the
// keyboard move of a window (its system command SC_MOVE).
#include <cctype>

#include "window_system.h"

namespace win {
namespace detail {
namespace {

MenuRecord* FindMenu(HMENU menu) {
    auto it = System().menus.find(menu);
    return it == System().menus.end() ? nullptr : &it->second;
}

HMENU NewMenu(bool popup) {
    WindowSystem& s = System();
    HMENU handle = s.nextMenu;
    while (handle == 0 || s.menus.count(handle)) ++handle;
    s.nextMenu = static_cast<HMENU>(handle + 1);
    s.menus[handle].popup = popup;
    return handle;
}

bool IsKey(const MSG& m) {
    return m.message == WM_KEYDOWN || m.message == WM_CHAR || m.message == WM_SYSCHAR ||
           m.message == WM_SYSKEYDOWN;
}

int Step(const MenuRecord& menu, int from, int step) {
    const int n = static_cast<int>(menu.items.size());
    for (int i = 1; i <= n; ++i) {
        const int k = ((from + step * i) % n + n) % n;
        if (!(menu.items[k].flags & MF_SEPARATOR)) return k;
    }
    return from;
}

}  // namespace

void TrackMenuBar(HWND window, char letter) {
    WindowSystem& s = System();
    WindowRecord* w = Find(window);
    if (!w || !FindMenu(w->menu) || FindMenu(w->menu)->items.empty()) return;
    MenuTrack& t = s.track;
    t = {window, 0, false, -1};
    UINT chosen = 0;
    bool choose = false;
    auto openTop = [&](int top) {
        t.top = top;
        const MenuRecord* bar = FindMenu(w->menu);
        t.open = bar->items[top].popup != 0;
        t.item = t.open ? 0 : -1;
    };
    auto pick = [&](int top) {
        const MenuItem& item = FindMenu(w->menu)->items[top];
        if (!item.popup) {
            chosen = item.id;
            choose = true;
        } else {
            openTop(top);
        }
    };
    if (letter) {
        bool found = false;
        const MenuRecord* bar = FindMenu(w->menu);
        for (int i = 0; i < static_cast<int>(bar->items.size()); ++i)
            if (KeyLetter(bar->items[i].text) == std::tolower(static_cast<unsigned char>(letter))) {
                pick(i);
                found = true;
                break;
            }
        if (!found) {
            t = {};
            return;
        }
    } else {
        openTop(0);
    }
    MSG msg;
    while (!choose && Find(window) && t.window == window) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(msg.wParam);
            break;
        }
        if (!IsKey(msg)) {
            DispatchMessage(&msg);
            continue;
        }
        const MenuRecord* bar = FindMenu(w->menu);
        const MenuRecord* popup = t.open ? FindMenu(bar->items[t.top].popup) : nullptr;
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            switch (msg.wParam) {
                case VK_ESCAPE:
                case VK_F10: t = {}; break;
                case VK_LEFT: openTop(Step(*bar, t.top, -1)); break;
                case VK_RIGHT: openTop(Step(*bar, t.top, 1)); break;
                case VK_UP: if (popup) t.item = Step(*popup, t.item, -1); break;
                case VK_DOWN:
                    if (popup) t.item = Step(*popup, t.item, 1);
                    else if (bar->items[t.top].popup) openTop(t.top);
                    break;
                case VK_RETURN:
                    if (popup && t.item >= 0) {
                        chosen = popup->items[t.item].id;
                        choose = true;
                    } else {
                        pick(t.top);
                    }
                    break;
                default: break;
            }
            continue;
        }
        const char typed = static_cast<char>(std::tolower(static_cast<int>(msg.wParam)));
        const MenuRecord* in = (popup && msg.message == WM_CHAR) ? popup : bar;
        for (int i = 0; i < static_cast<int>(in->items.size()); ++i) {
            if (KeyLetter(in->items[i].text) != typed) continue;
            if (in == popup) {
                chosen = popup->items[i].id;
                choose = true;
            } else {
                pick(i);
            }
            break;
        }
    }
    s.track = {};
    if (choose && Find(window)) PostMessage(window, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
}

void KeyboardMove(HWND window) {
    WindowRecord* w = Find(window);
    if (!w) return;
    const RECT start = w->rect;
    MSG msg;
    for (;;) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(msg.wParam);
            return;
        }
        if (msg.message != WM_KEYDOWN) {
            if (!IsKey(msg)) DispatchMessage(&msg);
            continue;
        }
        w = Find(window);
        if (!w) return;
        int dx = 0, dy = 0;
        switch (msg.wParam) {
            case VK_LEFT: dx = -1; break;
            case VK_RIGHT: dx = 1; break;
            case VK_UP: dy = -1; break;
            case VK_DOWN: dy = 1; break;
            case VK_RETURN: return;
            case VK_ESCAPE: w->rect = start; return;
            default: break;
        }
        SetWindowPos(window, 0, w->rect.left + dx, w->rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}

}  // namespace detail

using namespace detail;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, const char* text) {
    MenuRecord* m = FindMenu(menu);
    if (!m) return FALSE;
    MenuItem item;
    item.flags = flags;
    if (flags & MF_POPUP) item.popup = static_cast<HMENU>(idOrPopup);
    else item.id = idOrPopup;
    item.text = text ? text : "";
    m->items.push_back(item);
    return TRUE;
}

BOOL SetMenu(HWND window, HMENU menu) {
    WindowRecord* w = Find(window);
    if (!w || (w->style & WS_CHILD) || (menu && !FindMenu(menu))) return FALSE;
    w->menu = menu;
    w->invalid = true;
    return TRUE;
}

HMENU GetMenu(HWND window) {
    WindowRecord* w = Find(window);
    return w && !(w->style & WS_CHILD) ? w->menu : 0;
}

BOOL DestroyMenu(HMENU menu) {
    MenuRecord* m = FindMenu(menu);
    if (!m) return FALSE;
    for (const MenuItem& item : std::vector<MenuItem>(m->items))
        if (item.popup) DestroyMenu(item.popup);
    System().menus.erase(menu);
    return TRUE;
}

}  // namespace win
