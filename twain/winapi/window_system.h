// The state behind windows.h, shared by its modules: window and class records, the queue,
// the focus, menus and the machine the windows are drawn on. One per process.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "windows.h"

namespace win::detail {

struct ClassRecord {
    WNDCLASS wc;
    std::string name;
};

struct WindowRecord {
    HWND handle = 0;
    std::string className;
    WNDPROC proc = nullptr;
    std::string title;
    DWORD style = 0;
    RECT rect;        // screen cells for top-level windows, parent's client cells for children
    RECT restored;    // before maximising
    HWND parent = 0;  // child: parent; popup or overlapped: owner
    HMENU menu = 0;   // top-level: its menu bar
    int id = 0;       // child: control id
    WORD background = WHITE_BRUSH;
    bool visible = false;
    bool maximized = false;
    bool invalid = false;
    bool destroying = false;
    // controls and dialogs
    std::vector<std::string> items;
    int selection = -1;
    bool dialogEnded = false;
    int dialogResult = 0;
};

struct MenuItem {
    UINT flags = 0;
    UINT id = 0;
    HMENU popup = 0;
    std::string text;
};

struct MenuRecord {
    bool popup = false;
    std::vector<MenuItem> items;
};

// What the menu loop shows while it runs.
struct MenuTrack {
    HWND window = 0;
    int top = -1;       // highlighted menu-bar item
    bool open = false;  // its pop-up is shown
    int item = -1;      // highlighted pop-up item
};

struct WindowSystem {
    std::map<std::string, ClassRecord> classes;  // by upper-case name
    std::map<HWND, WindowRecord> windows;
    std::vector<HWND> zorder;  // top-level windows, back to front
    HWND nextWindow = 0x10;
    std::deque<MSG> queue;
    bool quitPending = false;
    int quitCode = 0;
    HWND focus = 0;
    std::map<HMENU, MenuRecord> menus;
    HMENU nextMenu = 0x10;
    MenuTrack track;
    veskor::platform::Machine* machine = nullptr;
    std::uint8_t lastButtons = 0;  // the mouse buttons at the last look
    std::vector<MessageBoxRecord> boxLog;
    bool autoAnswerBoxes = false;
};

WindowSystem& System();
WindowRecord* Find(HWND window);
HWND TopLevelOf(HWND window);
bool IsDescendant(HWND window, HWND ancestor);
// A top-level window's client area on the screen.
RECT ClientOnScreen(const WindowRecord& w);
// A window's rectangle on the screen.
RECT ScreenRect(const WindowRecord& w);
void BringToTop(HWND window);
void RegisterBuiltinClasses();
// The text without "&" and the index of the key letter in it (-1: none).
std::string MenuLabel(const std::string& text, int* keyIndex);
char KeyLetter(const std::string& text);
// Runs the menu loop of a window with a menu bar: from the item with that key letter, or the
// item at that index (letter 0), or the first.
void TrackMenuBar(HWND window, char letter, int index = 0);
// Where a window's menu bar items start (screen x of each), and the rectangle of an item's
// pop-up (frame included).
std::vector<int> MenuBarItemX(const WindowRecord& w);
RECT PopupRect(const WindowRecord& w, int top);
// The menu-bar item at screen x, or -1.
int MenuBarItemAt(const WindowRecord& w, int x);
bool IsInputMessage(UINT message);
// Moves a window with the arrow keys until Enter (Esc puts it back).
void KeyboardMove(HWND window);

}  // namespace win::detail
