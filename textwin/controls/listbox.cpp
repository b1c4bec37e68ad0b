// The LISTBOX and SPINBUTTON classes.
#include "listbox.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "classes.h"
#include "keys.h"
#include "message_system.h"
#include "messages.h"
#include "normal.h"
#include "rect.h"
#include "state.h"
#include "textbox.h"
#include "video.h"

namespace textwin {

namespace {

// Adds one selected line to a text box, and makes a one-row version of it with arrows. Movement
// keys post SELECT_ITEM while clicks and first letters send it; its handler moves the bar and
// tells the parent, whereas SET_SELECTION moves the bar silently. Text and scrolling stay with the
// base class, so a key that scrolls calls the base handler first and picks its line from the new
// topLine. Base painting knows nothing of the bar, which is drawn over it afterwards. A
// selectedLine of -1 means no selection.
bool InView(const Window* w, s16 line) {
    return line >= w->topLine && line < w->topLine + ClientHeight(w);
}

// Ignores -1, lines out of view, hidden windows and empty lists, so callers may pass a selection
// without testing it.
void DrawLine(Window* w, s16 line, bool bar) {
    if (line < 0 || !IsWindowVisible(w) || w->lineCount == 0 || !InView(w, line)) return;
    DrawTextLine(w, nullptr, line, bar ? TRUE : FALSE);
}

// The old line is redrawn plain before selectedLine changes. Selecting the same line again draws
// nothing.
void MoveSelection(Window* w, s16 n) {
    if (n == w->selectedLine) return;
    DrawLine(w, w->selectedLine, false);
    w->selectedLine = n;
    DrawLine(w, n, true);
}

bool IsSeparator(const Window* w, s16 line) {
    const auto text = TextLine(w, line);
    return !text.empty() && text.front() == SEPARATOR_BYTE;
}

s16 ShiftFor(const Window* w, Param shift) {
    return (w->attributes & MULTI_LINE) ? static_cast<s16>(shift) : 0;
}

// The selection is queued, not made at once: selectedLine still holds the old line when this
// returns.
void PostSelect(Window* w, s16 line, s16 p2) {
    PostMessage(w, SELECT_ITEM, line, p2);
}

// With topLine 5, a height of 10 and 12 lines this gives min(11, 14) = 11. An empty list gives -1,
// so callers test lineCount first.
s16 LastLineInView(const Window* w) {
    return static_cast<s16>(std::min<int>(w->lineCount - 1, w->topLine + ClientHeight(w) - 1));
}

void FirstLetter(Window* w, Param key, Param shift) {
    if (key <= 0 || key > 0xFF) return;
    for (s16 line = static_cast<s16>(w->selectedLine + 1); line < w->lineCount; ++line) {
        const auto text = TextLine(w, line);
        if (text.empty() || std::tolower(static_cast<unsigned char>(text.front())) != key) continue;
        SendMessage(w, SELECT_ITEM, line, ShiftFor(w, shift));
        if (!InView(w, line)) {
            w->topLine = static_cast<s16>(std::max(0, line - ClientHeight(w) + 1));
            SendMessage(w, PAINT_CLIENT, 0, 0);
        }
        return;
    }
}

// The list keys; FALSE for a key that goes on to the text box.
bool ListKey(Window* w, Param key, Param shift) {
    const s16 clientH = ClientHeight(w);
    // Separators are skipped only when the lines fill the window exactly. Nothing can scroll then,
    // so passing over several lines cannot leave the view.
    const bool exactlyFilled = clientH == w->lineCount;
    switch (key) {
        case KEY_UP: {
            if (w->selectedLine <= 0) return true;
            // On the top row the base handler scrolls first, so that the line above is in view by
            // the time the posted selection draws it.
            if (w->selectedLine == w->topLine) {
                CallBaseHandler(LISTBOX, w, KEY_PRESS, KEY_UP, shift);
                PostSelect(w, static_cast<s16>(w->selectedLine - 1), ShiftFor(w, shift));
                return true;
            }
            s16 target = static_cast<s16>(w->selectedLine - 1);
            if (exactlyFilled)
                while (target > 0 && IsSeparator(w, target)) --target;
            PostSelect(w, target, 0);
            return true;
        }
        case KEY_DOWN: {
            if (w->selectedLine >= w->lineCount - 1) return true;
            if (w->selectedLine >= 0 && w->selectedLine == w->topLine + clientH - 1) {
                CallBaseHandler(LISTBOX, w, KEY_PRESS, KEY_DOWN, shift);
                PostSelect(w, static_cast<s16>(w->selectedLine + 1), ShiftFor(w, shift));
                return true;
            }
            s16 target = static_cast<s16>(w->selectedLine + 1);
            if (exactlyFilled)
                while (target < w->lineCount - 1 && IsSeparator(w, target)) ++target;
            PostSelect(w, target, 0);
            return true;
        }
        case KEY_HOME:
        case KEY_PGUP:
            // The base handler has to scroll before topLine is read, since the selection goes to
            // the first line of the new view.
            CallBaseHandler(LISTBOX, w, KEY_PRESS, key, shift);
            if (w->lineCount > 0) PostSelect(w, w->topLine, 0);  // an empty list has nothing to select
            return true;
        case KEY_END:
        case KEY_PGDN:
            CallBaseHandler(LISTBOX, w, KEY_PRESS, key, shift);
            if (w->lineCount > 0) PostSelect(w, LastLineInView(w), 0);
            return true;
        case KEY_ENTER:
            if (w->selectedLine >= 0) {
                // The parent hears of the selection before the choice, even if the selected line
                // has not changed.
                SendMessage(w, SELECT_ITEM, w->selectedLine, 1);
                SendMessage(w, CHOOSE_ITEM, w->selectedLine, 0);
            }
            return true;
        // FALSE even after a letter has found its line, so the key still goes on to the base
        // handler.
        default: FirstLetter(w, key, shift); return false;
    }
}

bool InClient(const Window* w, s16 x, s16 y) {
    return InsideRect(x, y, GetClientRect(w));
}

}  // namespace

void PlaceControlCursor(Window* w) {
    if (Lib().hooks.placeControlCursor) Lib().hooks.placeControlCursor(w);
}

s16 FocusOrMoveMarkedControl(s16 classId, Window* w, u16 message, Param p1, Param p2) {
    if (message == FOCUS && !p1) SendMessage(w, HIDE_CARET, 0, 0);
    const s16 result = CallBaseHandler(classId, w, message, p1, p2);
    PlaceControlCursor(w);
    return result;
}

s16 ListBoxHandler(Window* w, u16 message, Param p1, Param p2) {
    LibraryState& s = Lib();
    switch (message) {
        case CREATED:
            CallBaseHandler(LISTBOX, w, message, p1, p2);
            w->selectedLine = -1;
            return 1;
        case FOCUS:
            CallBaseHandler(LISTBOX, w, message, p1, p2);
            // The bar shows only with the focus: gaining it draws the line in reverse, losing it
            // draws the line plain.
            DrawLine(w, w->selectedLine, p1 != 0);
            return 1;
        case PAINT_CLIENT:
            CallBaseHandler(LISTBOX, w, message, p1, p2);
            // The base handler has just drawn the lines plain, so the bar goes on top, limited to
            // the same rectangle.
            if (w == s.FocusWindow && w->selectedLine >= 0 && IsWindowVisible(w) && InView(w, w->selectedLine))
                DrawTextLine(w, FromParam<Rect>(p1), w->selectedLine, TRUE);
            return 1;
        case KEY_PRESS:
            if (s.Moving || s.Sizing) break;
            if (ListKey(w, p1, p2)) return 1;
            break;
        case LEFT_DOWN: {
            if (s.Moving || s.Sizing) break;
            const s16 x = static_cast<s16>(p1), y = static_cast<s16>(p2);
            if (!InClient(w, x, y)) break;
            if (w->lineCount == 0) return 1;
            // A click below the last line selects the last line.
            const s16 r = static_cast<s16>(std::min<int>(y - w->rect.top, w->lineCount - w->topLine + TopInset(w) - 1));
            if (r != s.LastClickedRow) {
                SendMessage(w, SELECT_ITEM, static_cast<s16>(w->topLine + r - TopInset(w)), 1);
                s.LastClickedRow = r;
            }
            return 1;
        }
        case LEFT_DOUBLE:
            if (s.Moving || s.Sizing) break;
            if (w->lineCount == 0) return 1;
            CallBaseHandler(LISTBOX, w, message, p1, p2);
            // A double click outside the client area, such as on a scroll bar, chooses nothing.
            if (InClient(w, static_cast<s16>(p1), static_cast<s16>(p2)))
                SendMessage(w, CHOOSE_ITEM, w->selectedLine, 0);
            return 1;
        case BUTTON_UP:
            if (s.Moving || s.Sizing || s.VThumbDragging || s.HThumbDragging) break;
            s.LastClickedRow = -1;
            return 1;
        case APPEND_LINE: {
            const s16 result = CallBaseHandler(LISTBOX, w, message, p1, p2);
            // The first line added to a list without a selection becomes the selected one.
            // SET_SELECTION is used so that the parent is not told of a selection nobody made.
            if (w->selectedLine == -1 && w->lineCount > 0) SendMessage(w, SET_SELECTION, 0, 0);
            return result;
        }
        case CLEAR_LINES: w->selectedLine = -1; break;
        case SCROLL_LINE:
        case SCROLL_COLUMN:
        case SCROLL_PAGE:
        case SCROLL_SIDEPAGE:
        case SCROLL_ENDS:
            CallBaseHandler(LISTBOX, w, message, p1, p2);
            // Scrolling draws newly shown lines plain, so the bar is drawn again if its line is in
            // view.
            DrawLine(w, w->selectedLine, true);
            return 1;
        case SELECT_ITEM:
            if (p1 < 0 || p1 >= w->lineCount) return 1;  // no such line: nothing to tell
            MoveSelection(w, static_cast<s16>(p1));
            if (w->parent) SendMessage(w->parent, SELECT_ITEM, w->selectedLine, 0);
            return 1;
        case CHOOSE_ITEM:
            if (w->parent) SendMessage(w->parent, CHOOSE_ITEM, p1, p2);
            return 1;
        case QUERY_SELECTION: return w->selectedLine;
        case COPY_ITEM_TEXT: {
            char* buffer = FromParam<char>(p1);
            // The buffer must hold the whole line and a NUL, as no size is passed: a line of 12
            // bytes writes 13.
            if (buffer == nullptr || p2 < 0 || p2 >= w->lineCount) return 1;
            const auto text = TextLine(w, static_cast<s16>(p2));
            std::memcpy(buffer, text.data(), text.size());
            buffer[text.size()] = '\0';
            return 1;
        }
        case SET_SELECTION: MoveSelection(w, static_cast<s16>(p1)); return 1;
        default: break;
    }
    return CallBaseHandler(LISTBOX, w, message, p1, p2);
}

s16 SpinButtonHandler(Window* w, u16 message, Param p1, Param p2) {
    if (w->controlSlot == nullptr) return CallBaseHandler(SPINBUTTON, w, message, p1, p2);
    switch (message) {
        case CREATED:
            // Gives up two columns to the arrows, which then lie outside the window's rectangle. A
            // width of 10 at column 5 becomes 8 with rect.right 12, and the arrows stand at screen
            // columns 13 and 14.
            w->width = static_cast<s16>(w->width - 2);
            w->rect.right = static_cast<s16>(w->rect.right - 2);
            break;
        case PAINT_CLIENT: {
            const ColorPair c = w->colors[STANDARD_COLOR];
            Lib().TextForeground = c.bg;
            Lib().TextBackground = c.fg;
            WindowPutChar(w, static_cast<char>(0x1E), w->width, 0);
            WindowPutChar(w, static_cast<char>(0x1F), static_cast<s16>(w->width + 1), 0);
            PlaceControlCursor(w);
            break;
        }
        case LEFT_DOWN:
            // A click on an arrow becomes an Up or Down key, so the list's key code does the
            // moving.
            if (p1 == w->rect.right + 1) SendMessage(w, KEY_PRESS, KEY_UP, 0);
            if (p1 == w->rect.right + 2) SendMessage(w, KEY_PRESS, KEY_DOWN, 0);
            if (w != Lib().FocusWindow) SendMessage(w, FOCUS, TRUE, 0);
            return 1;
        case FOCUS: {
            const s16 result = CallBaseHandler(SPINBUTTON, w, message, p1, p2);
            if (!p1) SendMessage(nullptr, HIDE_CARET, 0, 0);
            PlaceControlCursor(w);
            return result;
        }
        case SET_SELECTION:
            CallBaseHandler(SPINBUTTON, w, message, p1, p2);
            // Only one row shows, so the selected line has to be the top line too. The lower bound
            // keeps a selection of -1 from giving a negative topLine.
            w->topLine = static_cast<s16>(std::max<Param>(p1, 0));
            SendMessage(w, PAINT_CLIENT, 0, 0);
            return 1;
        default: break;
    }
    return CallBaseHandler(SPINBUTTON, w, message, p1, p2);
}

}  // namespace textwin
