// PopDownMenuHandler: a pop-down holds the mouse and keyboard while it is open, rebuilds its
// lines from the definition on every paint, keeps the definition's selection equal to its
// own, and posts the chosen item's command to its parent. The list box keeps the lines and
// moves the selection by key; the lines are drawn here, as their markup takes no columns.
#include "popdown_menu.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "allocation.h"
#include "bios.h"
#include "classes.h"
#include "console.h"
#include "keys.h"
#include "message_system.h"
#include "normal.h"
#include "rect.h"
#include "state.h"
#include "textbox.h"
#include "video.h"

namespace textwin {

namespace {

// CREATED takes over input and focus, LOAD_MENU_ITEMS attaches the definition, and from then on
// painting turns its items into marked-up lines. Keys and mouse end in SELECT_ITEM, which moves
// the bar, and CHOOSE_ITEM, which posts a COMMAND and leaves the closing to the parent. CLOSE
// undoes what CREATED took and tells the parent with MENU_CLOSED. The definition belongs to the
// caller and is written to, so selection and check marks outlast the window.
constexpr int LINE_BYTES = 80;
constexpr char CHECK_MARK_25 = static_cast<char>(0xFB);
constexpr char CHECK_MARK_TALL = 0x04;
constexpr char CASCADE_ARROW = 0x10;
constexpr char FRAME_TEE_LEFT = static_cast<char>(0xC3);
constexpr char FRAME_TEE_RIGHT = static_cast<char>(0xB4);

using Block = std::unique_ptr<char, BlockDeleter>;

int TitleLength(const char* title) {
    return title ? static_cast<int>(std::strlen(title)) : 0;
}

// The length includes the '~', which is why callers subtract 1.
int LongestTitle(const std::vector<MenuItemDef>& items) {
    int longest = 0;
    for (const MenuItemDef& item : items) {
        if (item.title == nullptr) break;
        longest = std::max(longest, TitleLength(item.title));
    }
    return longest;
}

// The width of the widest accelerator with its two brackets: a 6-letter key name gives 8. A
// cascaded item asks for at least 2 columns.
int AcceleratorColumn(const std::vector<MenuItemDef>& items) {
    int column = 0;
    bool cascaded = false;
    for (const MenuItemDef& item : items) {
        if (item.title == nullptr) break;
        if (const char* name = item.accelerator ? KeyName(item.accelerator) : nullptr)
            column = std::max(column, static_cast<int>(std::strlen(name)) + 2);
        cascaded |= (item.flags & ITEM_CASCADED) != 0;
    }
    return cascaded ? std::max(column, 2) : column;
}

int ItemCount(const PopDownDef* def) {
    return def ? textwin::ItemCount(*def) : 0;
}

s16 ClientRows(const Window* w) {
    return static_cast<s16>(w->height - TopInset(w) - BottomInset(w));
}

// Looks at the built text and not at the definition, so it works only once the lines exist.
bool IsSeparatorLine(const Window* w, s16 line) {
    const std::string_view text = TextLine(w, line);
    return !text.empty() && text.front() == SEPARATOR;
}

// Up and Down wrap around only in this case; a scrolled list is left to the base handler.
bool AllVisible(const Window* w) {
    return ClientRows(w) == w->lineCount;
}

// Draws one line in its client row. The lines carry colour markup, which takes no columns;
// the selection bar turns every colour run's background into the selected background.
void DrawLine(Window* w, s16 line, bool bar) {
    // A selection of -1 also ends here, so callers need not test for it.
    if (!IsWindowVisible(w) || line < w->topLine || line >= w->topLine + ClientRows(w) || line >= w->lineCount) return;
    std::string text(TextLine(w, line));
    if (bar) {
        const u8 selected = w->colors[SELECTED_COLOR].bg;
        // A colour code is followed by foreground and background, so the background is at i + 2;
        // the loop bound keeps that byte inside the text.
        for (std::size_t i = 0; i + 2 < text.size(); ++i)
            if (static_cast<unsigned char>(text[i]) == MARKUP_COLOR) text[i + 2] = static_cast<char>(selected | 0x80);
        UseSelectedColors(w);
    } else {
        UseStandardColors(w);
    }
    // Pads by visible columns and not by bytes, so the selection bar reaches the right frame.
    for (s16 n = VisibleLength(text.c_str()); n < ClientWidth(w); ++n) text.push_back(' ');
    WriteClientLine(w, text.c_str(), SideInset(w), static_cast<s16>(TopInset(w) + line - w->topLine), FALSE);
}

void PaintLines(Window* w) {
    if (!IsWindowVisible(w)) return;
    const bool focused = w == Lib().FocusWindow;
    for (s16 row = 0; row < ClientRows(w); ++row) {
        const s16 line = static_cast<s16>(w->topLine + row);
        if (line < w->lineCount) {
            DrawLine(w, line, focused && line == w->selectedLine);
        } else {
            UseStandardColors(w);
            WriteClientLine(w, "", SideInset(w), static_cast<s16>(TopInset(w) + row), TRUE);
        }
    }
}

// Redraws just the two rows concerned. The old row is drawn first, without the bar.
void MoveSelection(Window* w, s16 line) {
    if (line == w->selectedLine) return;
    const s16 old = w->selectedLine;
    w->selectedLine = line;
    DrawLine(w, old, false);
    DrawLine(w, line, true);
}

// Builds one item's line into `out` (at most LINE_BYTES - 1 bytes).
void BuildLine(const Window* w, const MenuItemDef& item, int longest, char* out) {
    std::string line;
    const s16 width = ClientWidth(w);
    if (IsSeparator(item.title)) {
        line.assign(static_cast<std::size_t>(std::max<s16>(width, 0)), SEPARATOR);
    } else {
        // An inactive item is coloured as a whole. Its title is copied plain, because the reset
        // after a marked letter would end that colour in mid-line.
        const bool inactive = item.flags & ITEM_INACTIVE;
        if (inactive) {
            line.push_back(static_cast<char>(MARKUP_COLOR));
            // The high bit keeps a colour value of 0 from becoming a zero byte, which would end
            // the text early.
            line.push_back(static_cast<char>(w->colors[HIGHLIGHT_COLOR].fg | 0x80));
            line.push_back(static_cast<char>(w->colors[STANDARD_COLOR].bg | 0x80));
        }
        const bool tall = bios::ScreenHeight() != 25;
        line.push_back((item.flags & ITEM_CHECKED) ? (tall ? CHECK_MARK_TALL : CHECK_MARK_25) : ' ');
        CopyMenuTitle(line, item.title, inactive, w->colors[STANDARD_COLOR].bg);
        // The brackets start at the same column in each line: one for the check mark, longest - 1
        // for the title and one blank.
        if (const char* name = item.accelerator ? KeyName(item.accelerator) : nullptr) {
            while (VisibleLength(line.c_str()) < (longest - 1) + 2) line.push_back(' ');
            line += '[';
            line += name;
            line += ']';
        }
        // The arrow goes into the last client column, whatever the title's length.
        if (item.flags & ITEM_CASCADED) {
            while (VisibleLength(line.c_str()) < width - 1) line.push_back(' ');
            line.push_back(CASCADE_ARROW);
        } else {
            line.push_back(' ');
        }
        line.push_back(static_cast<char>(MARKUP_RESET));
    }
    // Cuts the text to 79 bytes, which leaves room for the closing zero in the 80-byte buffer.
    const std::size_t n = std::min<std::size_t>(line.size(), LINE_BYTES - 1);
    std::memcpy(out, line.data(), n);
    out[n] = 0;
}

// Rebuilds the lines from the definition, keeping the selection on the definition's; false
// when the work buffer could not be had.
bool RebuildLines(Window* w) {
    const PopDownDef* def = w->popDownDef;
    Block buffer(static_cast<char*>(AllocateZeroed(LINE_BYTES, 1)));
    if (!buffer) return false;
    SendMessage(w, CLEAR_LINES, 0, 0);
    // Set after CLEAR_LINES, so that whatever the clearing does to the selection, the definition's
    // value holds.
    w->selectedLine = def->selection;
    const int longest = LongestTitle(def->items);
    for (const MenuItemDef& item : def->items) {
        if (item.title == nullptr) break;
        BuildLine(w, item, longest, buffer.get());
        SendMessage(w, APPEND_LINE, ToParam(buffer.get()), 0);
    }
    return true;
}

s16 PaintFrame(Window* w, Param p1, Param p2) {
    if (w->popDownDef == nullptr) return TRUE;
    LibraryState& s = Lib();
    Window* focus = s.FocusWindow;
    s.FocusWindow = nullptr;  // single lines although the pop-down has the focus
    const s16 result = CallBaseHandler(POPDOWNMENU, w, PAINT_FRAME, p1, p2);
    // The real focus must be back before anything else asks for it; PaintLines draws the selection
    // bar only for the focused window.
    s.FocusWindow = focus;
    if (!IsWindowVisible(w)) return result;
    Lib().TextForeground = w->colors[FRAME_COLOR].fg;
    Lib().TextBackground = w->colors[FRAME_COLOR].bg;
    // Ties each visible separator into the left and right frame columns.
    for (s16 row = 0; row < ClientRows(w); ++row)
        if (IsSeparatorLine(w, static_cast<s16>(w->topLine + row))) {
            WindowPutChar(w, FRAME_TEE_LEFT, 0, static_cast<s16>(row + TopInset(w)));
            WindowPutChar(w, FRAME_TEE_RIGHT, static_cast<s16>(w->width - 1), static_cast<s16>(row + TopInset(w)));
        }
    return result;
}

void Created(Window* w) {
    w->attributes &= ~(DRAGGABLE | RESIZABLE | WITH_VSCROLL | WITH_HSCROLL | WITH_TITLE);
    const s16 rows = bios::ScreenHeight(), columns = bios::ScreenWidth();
    s16 dx = 0, dy = 0;
    // Moves the window back onto the screen without changing its size: with 25 rows and a bottom
    // of 27, dy is 24 - 27 = -3, applied to top and bottom alike.
    if (w->rect.bottom > rows - 1) dy = static_cast<s16>(rows - 1 - w->rect.bottom);
    if (w->rect.right > columns - 1) dx = static_cast<s16>(columns - 1 - w->rect.right);
    w->rect.left += dx, w->rect.right += dx, w->rect.top += dy, w->rect.bottom += dy;
    // Kept equal to the moved rectangle, or a restore would use the old place.
    w->restoredRect = w->rect;
}

// Shortcut letters, with or without Alt, and accelerators are tried before the navigation keys.
// The first matching item wins, whether or not it is active.
void KeyPress(Window* w, u16 key, Param shift) {
    const PopDownDef* def = w->popDownDef;
    // Codes with bit 0x1000 stay as they are, since cutting them to their low byte could make them
    // look like letters.
    const u16 lower = (key & 0x1000) ? key : static_cast<u16>(std::tolower(key & 0xFF));
    const s16 alt = AltKeyToChar(key);
    if (def != nullptr) {
        s16 line = 0;
        for (const MenuItemDef& item : def->items) {
            if (item.title == nullptr) break;
            const char letter = ShortcutLetter(item.title);
            if ((letter != 0 && (letter == lower || letter == alt)) ||
                (item.accelerator != 0 && item.accelerator == key)) {
                // Selection is posted ahead of the choice, so the bar moves to the item first.
                // Separators count in line too, which keeps it equal to the list's line number.
                PostMessage(w, SELECT_ITEM, line, 0);
                PostMessage(w, CHOOSE_ITEM, line, 1);
                return;
            }
            ++line;
        }
    }
    const s16 last = static_cast<s16>(w->lineCount - 1);
    switch (key) {
        case KEY_ESC: SendMessage(w, CLOSE, 0, 0); return;
        case KEY_F1:
            if (def != nullptr && w->selectedLine >= 0 && w->selectedLine < ItemCount(def) &&
                def->items[w->selectedLine].helpName != nullptr && Lib().hooks.showHelpTopic)
                Lib().hooks.showHelpTopic(w, def->items[w->selectedLine].helpName);
            return;
        case KEY_UP:
            // From the first line Up goes to the last one, and Down does the reverse.
            if (w->selectedLine == 0 && AllVisible(w))
                PostMessage(w, SELECT_ITEM, last, 0);
            else
                CallBaseHandler(POPDOWNMENU, w, KEY_PRESS, key, shift);
            return;
        case KEY_DOWN:
            if (w->selectedLine == last && AllVisible(w))
                PostMessage(w, SELECT_ITEM, 0, 0);
            else
                CallBaseHandler(POPDOWNMENU, w, KEY_PRESS, key, shift);
            return;
        case KEY_LEFT:
        case KEY_RIGHT:
            // The bar answers these keys in Sideways by opening the neighbouring title's pop-down.
            if (w->parent != nullptr && w->parent->classId == MENUBAR) PostMessage(w->parent, KEY_PRESS, key, shift);
            return;
        case KEY_ENTER:
        case KEY_HOME:
        case KEY_END: CallBaseHandler(POPDOWNMENU, w, KEY_PRESS, key, shift); return;
        default: return;  // swallowed: while a pop-down is open no other accelerator works
    }
}

bool InClient(const Window* w, s16 x, s16 y) {
    return InsideRect(x, y, GetClientRect(w));
}

void LeftDown(Window* w, s16 x, s16 y) {
    LibraryState& s = Lib();
    if (InClient(w, x, y)) {
        s16 row = static_cast<s16>(y - w->rect.top);
        row = std::min<s16>(row, static_cast<s16>(w->lineCount - w->topLine));
        // LastMouseRow drops repeated messages for the same row; ButtonUp sets it to -1, so the
        // next press counts again.
        if (w->lineCount > 0 && row != s.menus.LastMouseRow) {
            SendMessage(w, SELECT_ITEM, w->topLine + row - 1, TRUE);
            s.menus.LastMouseRow = row;
        }
        return;
    }
    Window* p = w->parent;
    // A press on the bar's row is handed on, so another title can be opened directly.
    if (p != nullptr && p->classId == MENUBAR && y == p->rect.top) PostMessage(p, LEFT_DOWN, x, y);
}

s16 ButtonUp(Window* w, Param p1, Param p2) {
    Lib().menus.LastMouseRow = -1;
    const s16 x = static_cast<s16>(p1), y = static_cast<s16>(p2);
    if (InClient(w, x, y)) {
        const s16 line = static_cast<s16>(w->topLine + y - w->rect.top - TopInset(w));
        // Chooses the selected line, not the one under the mouse; the line below the mouse only
        // has to exist and not be a separator.
        if (line < w->lineCount && !IsSeparatorLine(w, line) && w->selectedLine >= 0)
            SendMessage(w, CHOOSE_ITEM, w->selectedLine, 0);
        return CallBaseHandler(POPDOWNMENU, w, BUTTON_UP, p1, p2);
    }
    Window* p = w->parent;
    // A release on the bar's row keeps the pop-down open, as after the click that opened it. A
    // release anywhere else outside the client area closes it.
    const bool onBar = p != nullptr && p->classId == MENUBAR && y == p->rect.top;
    const bool onControlBox = p != nullptr && x == p->rect.left + 2 && y == p->rect.top;
    if (onBar || onControlBox) return CallBaseHandler(POPDOWNMENU, w, BUTTON_UP, p1, p2);
    SendMessage(w, CLOSE, 0, 0);
    return TRUE;
}

// The selection is stored even for an inactive item, which beeps and leaves the menu open. A
// toggle item changes its mark before the command is posted, so the receiver finds the new state.
void Choose(Window* w, s16 line) {
    PopDownDef* def = w->popDownDef;
    if (def == nullptr || line < 0 || line >= ItemCount(def)) return;
    def->selection = line;
    MenuItemDef& item = def->items[line];
    if (item.flags & ITEM_INACTIVE) {
        SoundBeep();
        return;
    }
    if (item.flags & ITEM_TOGGLE) item.flags ^= ITEM_CHECKED;
    if (w->parent != nullptr) PostMessage(w->parent, COMMAND, item.commandId, line);
}

// Reverses CREATED: mouse, keyboard, caret and focus are given back before the base handler closes
// the window.
s16 Close(Window* w, Param p1, Param p2) {
    LibraryState& s = Lib();
    SendMessage(w, DROP_MOUSE, 0, 0);
    SendMessage(w, DROP_KEYBOARD, 0, 0);
    SendMessage(nullptr, POP_CARET, 0, 0);
    s.FocusWindow = w->previousFocus;
    // Read beforehand, so the window is not used again once the base handler has closed it.
    Window* parent = w->parent;
    const s16 result = CallBaseHandler(POPDOWNMENU, w, CLOSE, p1, p2);
    // Sent last, because MenuClosed may go on to close the pop-down underneath.
    if (parent != nullptr) SendMessage(parent, MENU_CLOSED, 0, 0);
    return result;
}

}  // namespace

// Each class has 8 bytes in the table, two per colour; the + 1 takes the second byte of the
// highlight pair. CopyMenuTitle uses it as the letter's foreground, for bar titles as well.
u8 ShortcutColor() {
    return Lib().Config.colorTable[POPDOWNMENU * 8 + HIGHLIGHT_COLOR * 2 + 1];
}

// "~File" gives 'f' and "E~xit" gives 'x'; a missing or trailing '~' gives 0. The unsigned cast
// matters because tolower is undefined for negative characters.
char ShortcutLetter(const char* title) {
    if (title == nullptr) return 0;
    const char* tilde = std::strchr(title, '~');
    if (tilde == nullptr || tilde[1] == 0) return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(tilde[1])));
}

// The 5 is two frame columns, the check mark, a blank before the accelerator and one at the end.
// "~Save" with a 6-letter key name gives 4 + 8 + 5 = 17.
s16 PopDownWidth(const std::vector<MenuItemDef>& items) {
    return static_cast<s16>((LongestTitle(items) - 1) + AcceleratorColumn(items) + 5);
}

// The items up to the first null title, plus two frame rows.
s16 PopDownHeight(const std::vector<MenuItemDef>& items) {
    s16 n = 0;
    while (n < static_cast<s16>(items.size()) && items[n].title != nullptr) ++n;
    return static_cast<s16>(n + 2);
}

// Appends to dst and returns the number of bytes added, stopping at a newline. "~File" adds 8
// bytes, or the 4 of "File" when plain.
int CopyMenuTitle(std::string& dst, const char* src, bool plain, u8 background) {
    const std::size_t start = dst.size();
    for (const char* p = src; p != nullptr && *p && *p != '\n'; ++p) {
        if (*p != '~') {
            dst.push_back(*p);
            continue;
        }
        // A '~' with no letter after it is dropped.
        if (plain || p[1] == 0 || p[1] == '\n') continue;
        dst.push_back(static_cast<char>(MARKUP_COLOR));
        dst.push_back(static_cast<char>(ShortcutColor() | 0x80));
        dst.push_back(static_cast<char>(background | 0x80));
        // Steps past the letter as well, so the loop does not copy it twice.
        dst.push_back(*++p);
        dst.push_back(static_cast<char>(MARKUP_RESET));
    }
    return static_cast<int>(dst.size() - start);
}

s16 PopDownMenuHandler(Window* w, u16 message, Param p1, Param p2) {
    LibraryState& s = Lib();
    switch (message) {
        case CREATED: {
            Created(w);
            const s16 result = CallBaseHandler(POPDOWNMENU, w, message, p1, p2);
            w->selectedLine = -1;
            SendMessage(w, GRAB_MOUSE, FALSE, 0);
            SendMessage(w, GRAB_KEYBOARD, FALSE, 0);
            SendMessage(nullptr, PUSH_CARET, 0, 0);
            SendMessage(nullptr, HIDE_CARET, 0, 0);
            // The old focus is saved before it is replaced, since Close puts it back from here.
            w->previousFocus = s.FocusWindow;
            s.FocusWindow = w;
            return result;
        }
        case LOAD_MENU_ITEMS:
            w->popDownDef = FromParam<PopDownDef>(p1);
            w->selectedLine = w->popDownDef ? w->popDownDef->selection : -1;
            return CallBaseHandler(POPDOWNMENU, w, message, p1, p2);
        case PAINT_CLIENT:
            if (w->popDownDef != nullptr && RebuildLines(w)) PaintLines(w);
            return TRUE;
        case FOCUS: {
            const s16 result = CallBaseHandler(POPDOWNMENU, w, message, p1, p2);
            // Drawn after the base handler, so the bar appears or vanishes with the focus.
            DrawLine(w, w->selectedLine, p1 != 0);
            return result;
        }
        case PAINT_FRAME: return PaintFrame(w, p1, p2);
        case KEY_PRESS: KeyPress(w, static_cast<u16>(p1), p2); return TRUE;
        case LEFT_DOWN: LeftDown(w, static_cast<s16>(p1), static_cast<s16>(p2)); return FALSE;
        case LEFT_DOUBLE: return TRUE;
        case BUTTON_UP: return ButtonUp(w, p1, p2);
        case SELECT_ITEM: {
            const s16 line = static_cast<s16>(p1);
            // Refuses separators and lines out of range, so the previous selection stays.
            if (line < 0 || line >= w->lineCount || IsSeparatorLine(w, line)) return TRUE;
            // Without this the next paint would rebuild the lines with the old selection.
            if (w->popDownDef != nullptr) w->popDownDef->selection = line;
            MoveSelection(w, line);
            if (w->parent != nullptr) SendMessage(w->parent, SELECT_ITEM, w->selectedLine, 0);
            return TRUE;
        }
        case CHOOSE_ITEM: Choose(w, static_cast<s16>(p1)); return TRUE;
        case CLOSE: return Close(w, p1, p2);
        default: return CallBaseHandler(POPDOWNMENU, w, message, p1, p2);
    }
}

// With cascades open this is the one opened last; without an open menu it is null.
Window* OpenPopDownMenu() {
    return Lib().menus.ActivePopDown;
}

}  // namespace textwin
