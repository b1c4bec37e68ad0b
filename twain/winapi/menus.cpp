// Menu bars and pop-up menus: their records, and the keyboard loop that runs while a menu is
// open (Alt+letter or F10 opens it; arrows, key letters, Enter and Esc work in it). Also the
// keyboard move of a window (its system command SC_MOVE).
#include <algorithm>
#include <cctype>

#include "window_system.h"

namespace win {
namespace detail {
namespace {

// Keeps menus as records in a table keyed by handle, and runs the modal loops that choose from a
// menu or move a window by keyboard. Bar items name their pop-ups by handle, so each use looks the
// pop-up up again. While a menu is open, TrackMenuBar takes messages from the queue, keeps the
// input and dispatches the rest. Its position lives in the shared track record, which the screen
// drawing reads for the highlight and the open pop-up. The geometry functions serve both drawing
// and clicks, so the two agree on where a pop-up lies.
MenuRecord* FindMenu(HMENU menu) {
    auto it = System().menus.find(menu);
    return it == System().menus.end() ? nullptr : &it->second;
}

HMENU NewMenu(bool popup) {
    WindowSystem& s = System();
    // Starts from the number after the last one issued; when the count wraps past 0xFFFF, 0 is
    // skipped because it stands for no menu.
    HMENU handle = s.nextMenu;
    while (handle == 0 || s.menus.count(handle)) ++handle;
    s.nextMenu = static_cast<HMENU>(handle + 1);
    s.menus[handle].popup = popup;
    return handle;
}

bool IsKey(const MSG& m) {
    return IsInputMessage(m.message);
}

// Makes at most one full turn around the items, wrapping at both ends and passing over separators.
// With no items, or separators only, it returns the starting index unchanged.
int Step(const MenuRecord& menu, int from, int step) {
    const int n = static_cast<int>(menu.items.size());
    for (int i = 1; i <= n; ++i) {
        // A C++ remainder can be negative, hence the added n: from 0 by -1 among 3 items gives (-1
        // + 3) % 3 = 2, the last item.
        const int k = ((from + step * i) % n + n) % n;
        if (!(menu.items[k].flags & MF_SEPARATOR)) return k;
    }
    return from;
}

}  // namespace

// The messages that the menu and move loops keep from the windows. WM_KEYUP is not among them, so
// it is still dispatched.
bool IsInputMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_CHAR || message == WM_SYSCHAR || message == WM_SYSKEYDOWN ||
           message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN;
}

std::vector<int> MenuBarItemX(const WindowRecord& w) {
    std::vector<int> xs;
    const MenuRecord* bar = FindMenu(w.menu);
    if (!bar) return xs;
    // Items start one cell inside the client area, and each takes its label plus a blank on either
    // side: after a four-letter label at x, the next item starts at x + 6.
    int x = ClientOnScreen(w).left + 1;
    for (const MenuItem& item : bar->items) {
        xs.push_back(x);
        x += static_cast<int>(MenuLabel(item.text, nullptr).size()) + 2;
    }
    return xs;
}

RECT PopupRect(const WindowRecord& w, int top) {
    const MenuRecord* bar = FindMenu(w.menu);
    const auto xs = MenuBarItemX(w);
    if (!bar || top < 0 || top >= static_cast<int>(xs.size())) return {};
    const MenuRecord* popup = FindMenu(bar->items[top].popup);
    if (!popup) return {};
    int widest = 0;
    for (const MenuItem& p : popup->items)
        widest = std::max(widest, static_cast<int>(MenuLabel(p.text, nullptr).size()));
    // The menu bar occupies the row just above the client area.
    const int y = ClientOnScreen(w).top - 1;
    // Right and bottom are exclusive. The width adds two frame columns and two blanks, the height
    // two frame rows: with the bar on row 1 and three items, the box covers rows 2 to 6 and the
    // items rows 3 to 5.
    return {xs[top], y + 1, xs[top] + widest + 4, y + static_cast<int>(popup->items.size()) + 3};
}

int MenuBarItemAt(const WindowRecord& w, int x) {
    const MenuRecord* bar = FindMenu(w.menu);
    const auto xs = MenuBarItemX(w);
    // Without a menu bar xs is empty, so the null bar is not dereferenced.
    for (int i = 0; i < static_cast<int>(xs.size()); ++i) {
        const int width = static_cast<int>(MenuLabel(bar->items[i].text, nullptr).size()) + 2;
        if (x >= xs[i] && x < xs[i] + width) return i;
    }
    return -1;
}

void TrackMenuBar(HWND window, char letter, int index) {
    WindowSystem& s = System();
    WindowRecord* w = Find(window);
    if (!w || !FindMenu(w->menu) || FindMenu(w->menu)->items.empty()) return;
    MenuTrack& t = s.track;
    // This is the shared record, so the drawing sees each change, and clearing it is also how the
    // loop below is told to stop.
    t = {window, 0, false, -1};
    UINT chosen = 0;
    bool choose = false;
    // Highlights a bar item and opens its pop-up at entry 0. An item without a pop-up is only
    // highlighted, so the arrows can pass over a plain command without running it.
    auto openTop = [&](int top) {
        t.top = top;
        const MenuRecord* bar = FindMenu(w->menu);
        t.open = bar->items[top].popup != 0;
        t.item = t.open ? 0 : -1;
    };
    // Unlike openTop, this runs an item that has no pop-up: its id becomes the choice and the loop
    // ends.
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
        const int items = static_cast<int>(FindMenu(w->menu)->items.size());
        // An index outside the bar, such as the -1 of MenuBarItemAt, falls back to the first item.
        const int start = index >= 0 && index < items ? index : 0;
        if (FindMenu(w->menu)->items[start].popup) {
            openTop(start);
        } else {
            pick(start);
        }
    }
    MSG msg;
    // A dispatched message may destroy the window or change the track, so both are checked on
    // every pass. Other windows coming and going do not move w, since std::map entries keep their
    // address.
    while (!choose && Find(window) && t.window == window) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            // The quit is posted again with its exit code, so that the message loop outside this
            // one ends too.
            PostQuitMessage(msg.wParam);
            break;
        }
        if (!IsKey(msg)) {
            DispatchMessage(&msg);
            continue;
        }
        const MenuRecord* bar = FindMenu(w->menu);
        const MenuRecord* popup = t.open ? FindMenu(bar->items[t.top].popup) : nullptr;
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN) {
            // A click on the bar picks an item there, on the pop-up one of its items;
            // anywhere else closes the menu.
            const POINT p = PointFromParam(msg.lParam);
            const RECT box = popup ? PopupRect(*w, t.top) : RECT{};
            const int barItem = p.y == ClientOnScreen(*w).top - 1 ? MenuBarItemAt(*w, p.x) : -1;
            if (barItem >= 0) {
                pick(barItem);
            } else if (popup && p.x > box.left && p.x < box.right - 1 && p.y > box.top && p.y < box.bottom - 1) {
                const MenuItem& item = popup->items[p.y - box.top - 1];
                if (!(item.flags & MF_SEPARATOR)) {
                    chosen = item.id;
                    choose = true;
                }
            } else {
                t = {};
            }
            continue;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            switch (msg.wParam) {
                case VK_ESCAPE:
                case VK_F10: t = {}; break;
                case VK_LEFT: openTop(Step(*bar, t.top, -1)); break;
                case VK_RIGHT: openTop(Step(*bar, t.top, 1)); break;
                case VK_UP:
                    if (popup) t.item = Step(*popup, t.item, -1);
                    break;
                case VK_DOWN:
                    if (popup)
                        t.item = Step(*popup, t.item, 1);
                    else if (bar->items[t.top].popup)
                        openTop(t.top);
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
        // Only WM_CHAR and WM_SYSCHAR get this far. A plain letter searches the open pop-up, while
        // Alt+letter searches the bar even when a pop-up is open.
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
    // Posted after the track is cleared, so the command is handled once the menu is gone; a window
    // destroyed meanwhile gets nothing.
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
        // Looked up again because a message dispatched since the last key may have destroyed the
        // window.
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
        // Each arrow key moves the window one cell. SWP_NOSIZE makes the two zero sizes ignored;
        // other keys arrive here with no offset.
        SetWindowPos(window, 0, w->rect.left + dx, w->rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}

}  // namespace detail

using namespace detail;

HMENU CreateMenu() {
    return NewMenu(false);
}
HMENU CreatePopupMenu() {
    return NewMenu(true);
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, const char* text) {
    MenuRecord* m = FindMenu(menu);
    if (!m) return FALSE;
    MenuItem item;
    item.flags = flags;
    // The flag decides what the number means; the field not set stays 0, and a popup of 0 marks a
    // plain command.
    if (flags & MF_POPUP)
        item.popup = static_cast<HMENU>(idOrPopup);
    else
        item.id = idOrPopup;
    item.text = text ? text : "";
    m->items.push_back(item);
    return TRUE;
}

BOOL SetMenu(HWND window, HMENU menu) {
    WindowRecord* w = Find(window);
    // Child windows cannot carry a menu bar. Menu 0 is accepted and removes the bar, while another
    // handle must name an existing menu.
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
    // Works on a copy of the items, so the walk does not depend on the table that the nested calls
    // erase from. A pop-up listed twice is destroyed once; the second call finds nothing and
    // returns FALSE.
    for (const MenuItem& item : std::vector<MenuItem>(m->items))
        if (item.popup) DestroyMenu(item.popup);
    System().menus.erase(menu);
    return TRUE;
}

}  // namespace win
