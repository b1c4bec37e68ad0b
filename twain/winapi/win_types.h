// The Windows 3.x types, messages and constants that this stand-in offers its callers. Handles
// are 16-bit numbers, as they were, so that the records holding them keep their sizes.
#pragma once

#include <cstdint>

namespace win {

using BOOL = std::int16_t;
using UINT = std::uint16_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using WPARAM = std::uint16_t;
using LPARAM = std::intptr_t;  // wide enough for a host pointer
using LRESULT = std::int32_t;
using HANDLE = std::uint16_t;
using HWND = std::uint16_t;
using HMENU = std::uint16_t;
using HGLOBAL = std::uint16_t;
using HINSTANCE = std::uint16_t;
using HMODULE = std::uint16_t;

inline constexpr BOOL TRUE = 1, FALSE = 0;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using FARPROC = void (*)();

struct POINT {
    int x = 0;
    int y = 0;
};

struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct PAINTSTRUCT {
    HWND hwnd = 0;
    BOOL fErase = 0;
    RECT rcPaint;
};

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = 0;
    WORD hIcon = 0;
    WORD hCursor = 0;
    WORD hbrBackground = 0;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

// Messages.
inline constexpr UINT WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
                      WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_PAINT = 0x000F,
                      WM_CLOSE = 0x0010, WM_QUIT = 0x0012, WM_ERASEBKGND = 0x0014, WM_SHOWWINDOW = 0x0018,
                      WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104,
                      WM_SYSCHAR = 0x0106, WM_COMMAND = 0x0111, WM_SYSCOMMAND = 0x0112, WM_NCLBUTTONDOWN = 0x00A1,
                      WM_LBUTTONDOWN = 0x0201, WM_USER = 0x0400;

// The point of a mouse message's lParam: screen cells, x in the low word, y in the high word
// (this stand-in's convention: the real one gave client or screen coordinates by message).
inline constexpr LPARAM MakePointParam(int x, int y) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) | static_cast<std::uint32_t>(x & 0xFFFF));
}
inline POINT PointFromParam(LPARAM lParam) {
    return {static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
}

// System commands (wParam of WM_SYSCOMMAND; the low four bits are the system's).
inline constexpr WPARAM SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
                        SC_CLOSE = 0xF060, SC_KEYMENU = 0xF100, SC_RESTORE = 0xF120;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000,
                       WS_VISIBLE = 0x10000000, WS_BORDER = 0x00800000, WS_CAPTION = 0x00C00000,
                       WS_SYSMENU = 0x00080000, WS_TABSTOP = 0x00010000, WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr int CW_USEDEFAULT = static_cast<std::int16_t>(0x8000);

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_BYTEALIGNWINDOW = 0x2000;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMAXIMIZED = 3, SW_SHOW = 5;

// SetWindowPos flags.
inline constexpr UINT SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004, SWP_NOACTIVATE = 0x0010;

// GetSystemMetrics.
inline constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1;

// Message boxes.
inline constexpr UINT MB_OK = 0x0000, MB_ICONSTOP = 0x0010;
inline constexpr int IDOK = 1, IDCANCEL = 2;

// Virtual keys (wParam of WM_KEYDOWN).
inline constexpr WPARAM VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_PRIOR = 0x21,
                        VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
                        VK_DOWN = 0x28, VK_DELETE = 0x2E, VK_F1 = 0x70, VK_F10 = 0x79;
// lParam bit of WM_KEYDOWN for Shift held (this stand-in's own: the real one had no such bit).
inline constexpr LPARAM KF_SHIFTHELD = 0x01000000;

// Menus.
inline constexpr UINT MF_STRING = 0x0000, MF_POPUP = 0x0010, MF_SEPARATOR = 0x0800;

// Stock objects, cursors.
inline constexpr WORD WHITE_BRUSH = 0, GRAY_BRUSH = 2, IDC_ARROW = 32512;

// Global memory.
inline constexpr UINT GMEM_FIXED = 0x0000, GMEM_MOVEABLE = 0x0002, GMEM_ZEROINIT = 0x0040,
                      GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// OpenFile.
inline constexpr UINT OF_EXIST = 0x4000;

// Built-in control messages and styles.
inline constexpr UINT LB_ADDSTRING = 0x0401, LB_SETCURSEL = 0x0407, LB_GETCURSEL = 0x0409, LB_GETCOUNT = 0x040C;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;

}  // namespace win
