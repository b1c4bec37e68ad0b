// The Window record, the class table with single inheritance of window procedures, attribute
// bits, colour pairs, window creation and the painters of frames, titles, scroll bars and shadows.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "types.h"

namespace textwin {

struct Window;
struct MenuBarDef;
struct PopDownDef;
struct ControlSlot;

using WindowHandler = s16 (*)(Window*, u16 message, Param p1, Param p2);

enum ClassId : s16 {
    NORMAL = 0,
    APPLICATION,
    TEXTBOX,
    LISTBOX,
    EDITBOX,
    MENUBAR,
    POPDOWNMENU,
    DIALOG,
    BOX,
    BUTTON,
    COMBOBOX,
    TEXT,
    RADIOBUTTON,
    CHECKBOX,
    SPINBUTTON,
    ERRORBOX,
    MESSAGEBOX,
    HELPBOX,
    STATUSBAR,
    EDITOR,
    TITLEBAR,
    DUMMY,
};
constexpr s16 CLASS_COUNT = 22;

enum Attribute : u16 {
    SHADOWED = 0x0001,
    DRAGGABLE = 0x0002,
    RESIZABLE = 0x0004,
    WITH_MENU_BAR = 0x0008,
    WITH_VSCROLL = 0x0010,
    WITH_HSCROLL = 0x0020,
    VISIBLE = 0x0040,
    SAVES_UNDER = 0x0080,
    WITH_TITLE = 0x0100,
    WITH_CONTROL_BOX = 0x0200,
    WITH_SIZE_BOX = 0x0400,
    UNCLIPPED = 0x0800,
    READ_ONLY = 0x1000,
    MULTI_LINE = 0x2000,
    WITH_BORDER = 0x4000,
    WITH_STATUS_BAR = 0x8000,
};

enum ColorIndex : s16 { STANDARD_COLOR = 0, SELECTED_COLOR = 1, FRAME_COLOR = 2, HIGHLIGHT_COLOR = 3 };
enum SizeState : s16 { STATE_RESTORED = 0, STATE_CLOSING = 3 };

struct ColorPair {
    u8 fg = 0, bg = 0;
};

// One record behind every window of every class. The library owns it; class handlers own the
// buffers that hang off their fields. Tree links follow the stacking order: lastChild on top.
struct Window {
    s16 classId = NORMAL;
    std::optional<std::string> title;
    WindowHandler handler = nullptr;
    ColorPair colors[4];
    Rect rect;
    s16 height = 0, width = 0;
    Rect restoredRect;
    Window* parent = nullptr;
    Window* firstChild = nullptr;
    Window* lastChild = nullptr;
    Window* nextSibling = nullptr;
    Window* prevSibling = nullptr;
    Window* focusChild = nullptr;
    u16 attributes = 0;
    std::vector<u16> savedScreen;  // empty = nothing saved
    bool hasSavedScreen = false;
    s16 sizeState = STATE_RESTORED;
    void* extraData = nullptr;
    Window* priorMouseHolder = nullptr;
    Window* priorKeyboardHolder = nullptr;
    Window* priorClockHolder = nullptr;
    Window* menuBarWindow = nullptr;
    Window* statusBarWindow = nullptr;
    s16 helpDepth = 0;
    // Text classes.
    s16 lineCount = 0, topLine = 0;
    std::vector<char> textBuffer;
    bool hasText = false;
    u16 bufferSize = 0;
    s16 leftColumn = 0, widestLine = 0;
    s16 markBeginLine = 0, markBeginColumn = 0, markEndLine = 0, markEndColumn = 0;
    s16 hThumb = 0, vThumb = 0;
    std::vector<u16> lineOffsets;
    s16 selectedLine = 0;
    s16 cursorColumn = 0, cursorLine = 0, cursorRow = 0, textChanged = 0;
    std::vector<char> undoBuffer;
    s16 undoLength = 0, insertMode = 0, wordWrap = 0;
    u16 textLimit = 0;
    // Dialogs and menus.
    s16 dialogResult = 0, isModal = 0;
    ControlSlot* controlSlot = nullptr;
    Window* focusedControl = nullptr;
    PopDownDef* popDownDef = nullptr;
    MenuBarDef* savedMenuBarDef = nullptr;
    Window* previousFocus = nullptr;
    s16 clockShown = 0;
};

struct ClassEntry {
    s16 base;               // class number, -1 = none
    WindowHandler handler;  // nullptr = none
    u16 attributes;
};
extern const ClassEntry ClassTable[CLASS_COUNT];
extern const char* const ClassNames[CLASS_COUNT];

// Hands a message on to the handler of the window's base class, or of the class itself
// (for handlers given to CreateWindow). NormalHandler ends every chain.
s16 CallBaseHandler(s16 classId, Window* w, u16 message, Param p1, Param p2);
s16 CallClassHandler(Window* w, u16 message, Param p1, Param p2);

// Insets of the frame, title and bars around the client area.
s16 SideInset(const Window* w);
s16 TopInset(const Window* w);
s16 BottomInset(const Window* w);
inline s16 ClientWidth(const Window* w) {
    return w->width - 2 * SideInset(w);
}

Window* CreateWindow(s16 classId, const char* title, s16 left, s16 top, s16 height, s16 width, void* extraData,
                     Window* parent, WindowHandler handler, u16 attributes);
s16 SetWindowTitle(Window* w, const char* title);
void CopyWindowTitle(Window* w, const char* title);
void LoadWindowColors(Window* w);

void UseStandardColors(const Window* w);
void UseSelectedColors(const Window* w);
void UseHighlightColors(const Window* w);
void UseHighlightOnSelectedColors(const Window* w);

s16 VisibleLength(const char* text);
void WriteClientLine(Window* w, const char* text, s16 x, s16 y, s16 pad);
void PutClientChar(Window* w, char c, s16 x, s16 y);
void PutClientLine(Window* w, const char* text, s16 x, s16 y);
s16 FillClientArea(Window* w, const Rect* rect, char c);
Rect ClientRelativeRect(const Window* w, Rect r);
Rect PaintRectOf(const Window* w, const Rect* rect);

void DrawTitleBar(Window* w, const Rect* rect);
void DrawTopLine(Window* w, char glyph, Rect c);
void DrawBorder(Window* w, const Rect* rect);
void DrawShadow(Window* w);
void DrawShadowCell(Window* w, s16 row);
void DrawShadowRow(Window* w, Rect r);

// Frees a record and everything it holds; the window must be unlinked already.
void FreeWindowRecord(Window* w);

// The window that has the focus and the application window, NULL while there is none.
Window* FocusedWindow();
Window* ApplicationWindow();
// Every window made and not yet freed, in the order they were made.
std::vector<Window*> LiveWindows();

}  // namespace textwin
