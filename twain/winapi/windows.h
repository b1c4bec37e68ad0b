// Windows, window classes, the message queue, focus, painting, menus, dialogs and message
// boxes, drawn on the platform layer's text screen (coordinates are cells). One window
// system per process, shared by every module that links this library.
#pragma once

#include <string>
#include <vector>

#include "win_types.h"

namespace veskor::platform {
class Machine;
}

namespace win {

// ---- classes and windows
BOOL RegisterClass(const WNDCLASS* windowClass);
// A child's position is relative to its parent's client area; a popup's or an overlapped
// window's is on the screen, and its parent is its owner. WM_CREATE answered with -1
// refuses the creation: the window is destroyed and 0 returned.
HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
HWND GetParent(HWND window);
BOOL SetWindowText(HWND window, const char* text);
std::string GetWindowText(HWND window);
std::string GetClassName(HWND window);
int GetDlgCtrlID(HWND window);
HWND GetDlgItem(HWND dialog, int id);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND after, int x, int y, int width, int height, UINT flags);
int GetSystemMetrics(int index);

// ---- messages
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Posted messages first, then WM_QUIT, then a paint for a window that needs one, then input;
// waits (idle) when there is nothing. FALSE for WM_QUIT. The filter arguments must be 0.
BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- focus and painting
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
void BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);

// ---- menus: a menu bar of items and pop-ups; "&" marks the key letter
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, const char* text);
BOOL SetMenu(HWND window, HMENU menu);
HMENU GetMenu(HWND window);
BOOL DestroyMenu(HMENU menu);

// ---- dialogs: a popup with controls of the built-in classes "BUTTON", "STATIC", "LISTBOX"
struct DialogItem {
    const char* className;
    const char* text;
    int id;
    int x, y, width, height;  // in the dialog's client area
    DWORD style;
};
// A framed, captioned popup owned by owner, centred on the screen, its controls made, the
// focus on its first control that takes it.
HWND CreateDialogWindow(HWND owner, const char* title, int width, int height, const std::vector<DialogItem>& items,
                        WNDPROC dialogProc, HINSTANCE instance);
// Handles the keys of the dialog's controls (Tab, Enter, Esc, arrows, key letters) and
// dispatches the other messages meant for the dialog; FALSE for a message that is not.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
// What a dialog procedure passes on: the focus given to the dialog goes to its first control.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs a modal loop until EndDialog; gives its result (IDCANCEL when the loop ends by WM_QUIT
// or the dialog is destroyed).
int RunModalDialog(HWND dialog);
void EndDialog(HWND dialog, int result);

int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

// ---- the screen and keyboard behind the windows
// The machine windows are drawn on and keys read from; null detaches.
void AttachMachine(veskor::platform::Machine* machine);
// Draws every window now (GetMessage does so before it waits).
void RenderScreen();

// ---- for tests
struct MessageBoxRecord {
    HWND owner;
    std::string caption;
    std::string text;
};
const std::vector<MessageBoxRecord>& MessageBoxLog();
void ClearMessageBoxLog();
// Message boxes are logged and answered OK at once, without a loop.
void SetAutoAnswerMessageBoxes(bool on);
// Destroys every window, menu and queued message and detaches the machine; the classes that
// loaded libraries registered stay.
void ResetWindowSystem();
// Every window's handle, in creation order.
std::vector<HWND> AllWindows();

}  // namespace win
