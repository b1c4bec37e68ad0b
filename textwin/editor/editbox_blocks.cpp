// The EDITBOX class's block half: marking with Shift and the movement keys or by dragging the
// mouse (with edge scrolling), the block commands delete, clear and undelete, and the paragraph
// reformat.
#include <algorithm>
#include <cstring>
#include <string>

#include "classes.h"
#include "clipboard.h"
#include "console.h"
#include "editbox.h"
#include "keys.h"
#include "message_system.h"
#include "messages.h"
#include "rect.h"
#include "state.h"
#include "textbox.h"

namespace textwin {

namespace {

bool IsMulti(const Window* w) {
    return (w->attributes & MULTI_LINE) != 0;
}

// Only these movement keys can start a marking; BeginShiftMarking turns down all others, even with
// Shift held.
bool IsShiftMarkKey(u16 key) {
    switch (key) {
        case KEY_CTRL_PGUP:
        case KEY_HOME:
        case KEY_UP:
        case KEY_PGUP:
        case KEY_LEFT:
        case KEY_RIGHT:
        case KEY_END:
        case KEY_DOWN:
        case KEY_PGDN:
        case KEY_CTRL_LEFT:
        case KEY_CTRL_RIGHT:
        case KEY_CTRL_END:
        case KEY_CTRL_PGDN:
        case KEY_CTRL_HOME: return true;
        default: return false;
    }
}

// Begin and end become the same point. ExtendTo later moves only the end, so this point stays the
// fixed side of the block.
void Anchor(Window* w, s16 column, s16 line) {
    // The press may be older than the text's last change: keep the anchor inside the text.
    line = std::clamp<s16>(line, 0, static_cast<s16>(std::max(0, w->lineCount - 1)));
    // The line is clamped first because the column's limit is the span of that line.
    column = std::clamp<s16>(column, 0, LineSpan(w, line));
    w->markBeginColumn = w->markEndColumn = column;
    w->markBeginLine = w->markEndLine = line;
    RepaintBox(w);
}

// Ends any marking: the block it marked is gone.
void EndMarking() {
    // There is one marking state for the whole library, not one per box. The marks themselves are
    // in the window, so callers clear those separately with ClearMarks.
    EditMarking& m = Lib().marking;
    m.shiftMarking = m.marking = m.pressPending = FALSE;
}

// Moves the free end of the block. The end may come to lie before the begin; PutBlockInOrder sorts
// that out when the marking ends or a command needs it.
void ExtendTo(Window* w, s16 line, s16 column) {
    const s16 oldLow = std::min(w->markBeginLine, w->markEndLine);
    const s16 oldHigh = std::max(w->markBeginLine, w->markEndLine);
    w->markEndLine = line;
    w->markEndColumn = column;
    const s16 from = std::max<s16>(std::min(oldLow, line), w->topLine);
    const s16 to = std::min<s16>(std::max(oldHigh, line), static_cast<s16>(w->topLine + ClientHeight(w) - 1));
    for (s16 n = from; n <= to; ++n) DrawTextLine(w, nullptr, n, FALSE);
}

// Copies [from, to) into the undo buffer.
void KeepForUndo(Window* w, u16 from, u16 to) {
    w->undoBuffer.assign(TextOf(w) + from, TextOf(w) + to);
    // The record's count is 16 bits wide; the buffer's own size is what counts.
    w->undoLength = static_cast<s16>(std::min<std::size_t>(w->undoBuffer.size(), 0x7FFF));
}

// The cursor to the begin of the (ordered) block, the view following it upwards.
void CursorToBlockBegin(Window* w) {
    w->cursorLine = w->markBeginLine;
    w->cursorColumn = w->markBeginColumn;
    w->cursorRow = static_cast<s16>(w->cursorLine - w->topLine);
    if (w->cursorRow < 0) {
        w->topLine = w->cursorLine;
        w->cursorRow = 0;
    }
}

// The view moved by a block command: keep it inside the text and around the cursor.
void SettleView(Window* w) {
    const s16 last = static_cast<s16>(std::max(0, w->lineCount - 1));
    w->cursorLine = std::clamp<s16>(w->cursorLine, 0, last);
    w->cursorColumn = std::clamp<s16>(w->cursorColumn, 0, LineSpan(w, w->cursorLine));
    if (w->topLine > w->cursorLine) w->topLine = w->cursorLine;
    if (w->cursorLine - w->topLine >= ClientHeight(w))
        w->topLine = static_cast<s16>(w->cursorLine - ClientHeight(w) + 1);
    // Scrolling left keeps up to four columns visible before the cursor: column 20 with leftColumn
    // 30 gives 16.
    if (w->cursorColumn < w->leftColumn) w->leftColumn = static_cast<s16>(std::max(0, w->cursorColumn - 4));
    if (w->cursorColumn - w->leftColumn >= ClientWidth(w))
        w->leftColumn = static_cast<s16>(w->cursorColumn - ClientWidth(w) + 1);
    // Comes last, since topLine may have changed above.
    w->cursorRow = static_cast<s16>(w->cursorLine - w->topLine);
}

bool Refused(Window* w) {
    if (!(w->attributes & READ_ONLY)) return false;
    SoundBeep();
    return true;
}

void DeleteText(Window* w) {
    // The block is tested first, so a read-only box beeps only when there was something to delete.
    if (!HasBlock(w) || Refused(w)) return;
    PutBlockInOrder(w);
    const u16 from = TextPosition(w, w->markBeginLine, w->markBeginColumn);
    const u16 to = std::max(from, TextPosition(w, w->markEndLine, w->markEndColumn));
    KeepForUndo(w, from, to);
    w->textChanged = TRUE;
    char* text = w->textBuffer.data();
    const u16 length = TextLength(w);
    // The extra byte takes the terminating zero along. Deleting from 1 to 4 in "ab\ncd" moves two
    // bytes, "d" and the zero, and leaves "ad".
    std::memmove(text + from, text + to, static_cast<std::size_t>(length - to) + 1);
    // Reads the marks, so it has to come before ClearMarks.
    CursorToBlockBegin(w);
    ClearMarks(w);
    EndMarking();
    BuildLineTable(w);
    SettleView(w);
    PlaceCaretAtCursor(w);
}

void ClearBlock(Window* w) {
    if (!HasBlock(w) || Refused(w)) return;
    PutBlockInOrder(w);
    const u16 from = TextPosition(w, w->markBeginLine, w->markBeginColumn);
    const u16 to = std::max(from, TextPosition(w, w->markEndLine, w->markEndColumn));
    KeepForUndo(w, from, to);
    CursorToBlockBegin(w);
    // The block's characters go, its newlines stay.
    const std::string newlines(static_cast<std::size_t>(std::count(w->undoBuffer.begin(), w->undoBuffer.end(), '\n')),
                               '\n');
    char* text = w->textBuffer.data();
    const u16 length = TextLength(w);
    std::memmove(text + from + newlines.size(), text + to, static_cast<std::size_t>(length - to) + 1);
    std::memcpy(text + from, newlines.data(), newlines.size());
    ClearMarks(w);
    EndMarking();
    BuildLineTable(w);
    SettleView(w);
    PlaceCaretAtCursor(w);
    w->textChanged = TRUE;
}

void Undelete(Window* w) {
    if (w->undoBuffer.empty() || Refused(w)) return;
    // A block that does not fit stays in the undo buffer for a later try.
    if (!PasteIntoEditBox(w, w->undoBuffer.data(), static_cast<u16>(w->undoBuffer.size()))) {
        SoundBeep();
        return;
    }
    // A successful undelete uses the block up; a second one finds the buffer empty and does
    // nothing.
    w->undoBuffer.clear();
    w->undoBuffer.shrink_to_fit();
    w->undoLength = 0;
    RepaintBox(w);
}

// An empty line counts as blank too; a tab does not.
bool IsBlankLine(const Window* w, s16 line) {
    const std::string_view text = TextLine(w, line);
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// Joins the lines from the cursor line to the next blank line and breaks them again to the box
// width. Lines above the cursor stay as they are, even in the same paragraph. Newlines and spaces
// are swapped one for one, so the text keeps its length and needs no room.
void Reformat(Window* w) {
    if (Refused(w) || w->lineCount == 0) return;
    const s16 oldColumn = w->cursorColumn;
    ClearMarks(w);
    w->cursorColumn = 0;
    w->leftColumn = 0;
    w->cursorLine = std::clamp<s16>(w->cursorLine, 0, static_cast<s16>(w->lineCount - 1));
    // On a blank line the command only moves the cursor down. Past this point the text holds at
    // least one character, so length - 1 below cannot wrap around.
    if (IsBlankLine(w, w->cursorLine)) {
        SendMessage(w, KEY_PRESS, KEY_DOWN, 0);
        return;
    }
    char* text = w->textBuffer.data();
    const std::size_t length = TextLength(w);
    const std::size_t start = w->lineOffsets[static_cast<std::size_t>(w->cursorLine)];
    std::size_t limit;  // newlines before it are joined
    s16 blank = -1;
    for (s16 n = static_cast<s16>(w->cursorLine + 1); n < w->lineCount; ++n)
        if (IsBlankLine(w, n)) {
            blank = n;
            break;
        }
    if (blank >= 0) {
        limit = w->lineOffsets[static_cast<std::size_t>(blank)];
        // An empty line begins at its own newline. Stepping back one keeps the newline that ends
        // the paragraph out of the join.
        if (TextLine(w, blank).empty()) --limit;
    } else {
        limit = length - 1;
        if (text[limit] == '\n' && limit > start) --limit;
    }
    limit = std::max(limit, start);
    for (std::size_t p = start; p < limit; ++p)
        if (text[p] == '\n') text[p] = ' ';
    const std::size_t width = static_cast<std::size_t>(std::max<s16>(ClientWidth(w), 1));
    std::size_t s = start;
    for (std::size_t p = start; p < limit; ++p) {
        // True once per output line, when p is two short of the width. With width 8 and "aaa bbb
        // ccc" this is p = 6; the search back starts at 7, finds the space there, and the first
        // line becomes "aaa bbb". The test p < s skips ahead after a cut beyond p and keeps the
        // unsigned difference from wrapping.
        if (p < s || p - s + 2 != width) continue;
        std::size_t cut = 0;
        bool found = false;
        for (std::size_t q = std::min(p + 1, length - 1); q > s; --q)
            if (text[q] == ' ') {
                cut = q;
                found = true;
                break;
            }
        // A word too long for the width is not split: the line is cut at the first space after it,
        // or left whole if there is none.
        if (!found) {
            for (std::size_t q = s + 1; q < limit; ++q)
                if (text[q] == ' ') {
                    cut = q;
                    found = true;
                    break;
                }
        }
        if (!found) break;
        text[cut] = '\n';
        s = cut + 1;
    }
    BuildLineTable(w);
    // The view now starts at column 0, so an old column beyond the width would be out of sight;
    // the cursor then goes to the line's start.
    w->cursorColumn = oldColumn < ClientWidth(w) ? oldColumn : 0;
    w->cursorColumn = std::min(w->cursorColumn, LineSpan(w, w->cursorLine));
    w->cursorRow = static_cast<s16>(w->cursorLine - w->topLine);
    RepaintBox(w);
    PlaceCaretAtCursor(w);
    w->textChanged = TRUE;
}

}  // namespace

// Returns 1 for a block command even when it was refused or had nothing to do, and -1 for an id
// that is none of them.
s16 EditBlockCommand(Window* w, Param id) {
    switch (id) {
        case ID_DELETETEXT: DeleteText(w); return 1;
        case ID_CLEARBLOCK: ClearBlock(w); return 1;
        case ID_UNDELETE: Undelete(w); return 1;
        case ID_REFORMAT: Reformat(w); return 1;
        default: return -1;
    }
}

// The anchor is the cursor's present place, so this must run before the key moves the cursor.
// False means the key does not mark.
bool BeginShiftMarking(Window* w, u16 key, s16 shift) {
    EditMarking& m = Lib().marking;
    if (!(shift & (SHIFT_RIGHT | SHIFT_LEFT)) || !IsShiftMarkKey(key)) return false;
    if (m.shiftMarking && m.box == w) return true;
    m.shiftMarking = m.marking = TRUE;
    m.box = w;
    // Terminals report Shift with each key only, so a marking ends between two keys; a block
    // that ends (or begins) at the cursor is taken up again from its other end.
    if (HasBlock(w)) {
        PutBlockInOrder(w);
        const bool atEnd = w->markEndLine == w->cursorLine && w->markEndColumn == w->cursorColumn;
        const bool atBegin = w->markBeginLine == w->cursorLine && w->markBeginColumn == w->cursorColumn;
        // With a block from column 0 to 5 and the cursor at 0, the ends are swapped: 5 becomes the
        // fixed side and the end at the cursor moves on.
        if (atBegin && !atEnd) {
            std::swap(w->markBeginLine, w->markEndLine);
            std::swap(w->markBeginColumn, w->markEndColumn);
        }
        if (atBegin || atEnd) return true;
    }
    ClearMarks(w);
    Anchor(w, w->cursorColumn, w->cursorLine);
    return true;
}

// Takes a column and row relative to the client area and adds the scroll offsets. With leftColumn
// 5, c 20 and a line of 12 characters, the end lands on 12.
void ExtendBlock(Window* w, s16 c, s16 r) {
    // Without lines the upper limit below would be -1, under the lower one, which std::clamp does
    // not allow.
    if (w->lineCount == 0) return;
    const s16 line = static_cast<s16>(std::clamp<int>(w->topLine + std::max<s16>(r, 0), 0, w->lineCount - 1));
    const s16 length = LineSpan(w, line);
    c = std::clamp<s16>(c, 0, length);
    ExtendTo(w, line, std::min<s16>(static_cast<s16>(w->leftColumn + c), length));
}

void ExtendBlockToCursor(Window* w) {
    ExtendTo(w, w->cursorLine, w->cursorColumn);
}

s16 EditShiftState(Window* w, Param p1, Param p2) {
    EditMarking& m = Lib().marking;
    if (!(p1 & (SHIFT_RIGHT | SHIFT_LEFT)) && m.shiftMarking) {
        // Only the box that holds the marking has its ends ordered, but the flags are dropped
        // whichever box gets the message. The block stays marked.
        if (m.box == w) PutBlockInOrder(w);
        m.shiftMarking = m.marking = FALSE;
    }
    return CallBaseHandler(EDITBOX, w, SHIFT_STATE, p1, p2);
}

s16 EditMouseMove(Window* w, Param p1, Param p2) {
    LibraryState& s = Lib();
    EditMarking& m = s.marking;
    if (!IsMulti(w)) return CallBaseHandler(EDITBOX, w, MOUSE_MOVE, p1, p2);
    const Rect client = GetClientRect(w);
    const s16 x = static_cast<s16>(p1), y = static_cast<s16>(p2);
    if (!InsideRect(x, y, client)) return CallBaseHandler(EDITBOX, w, MOUSE_MOVE, p1, p2);
    const s16 col = static_cast<s16>(x - client.left), row = static_cast<s16>(y - client.top);
    if (w->topLine + row > w->lineCount - 1) return CallBaseHandler(EDITBOX, w, MOUSE_MOVE, p1, p2);
    // A press turns into a marking only at the first move over the text. The press was stored
    // relative to the view, so the scroll offsets are added here.
    if (m.pressPending && m.box == w) {
        Anchor(w, static_cast<s16>(w->leftColumn + m.pressColumn), static_cast<s16>(w->topLine + m.pressRow));
        m.marking = TRUE;
        Rect bounds = w->rect;
        SendMessage(nullptr, MOUSE_BOUNDS, ToParam(&bounds), 0);
        m.pressPending = FALSE;
    }
    if (m.marking && m.box == w && !s.Moving && !s.Sizing) {
        ExtendBlock(w, col, row);
        return 1;
    }
    return CallBaseHandler(EDITBOX, w, MOUSE_MOVE, p1, p2);
}

s16 EditButtonUp(Window* w, Param p1, Param p2) {
    LibraryState& s = Lib();
    EditMarking& m = s.marking;
    if (!IsMulti(w)) return CallBaseHandler(EDITBOX, w, BUTTON_UP, p1, p2);
    // Dropped before any other test, so that a click without a drag cannot start a marking on a
    // later move.
    m.pressPending = FALSE;
    // A marking made with Shift is not ended by the mouse button; EditShiftState does that.
    if (!m.marking || m.shiftMarking || s.Moving || s.Sizing) return CallBaseHandler(EDITBOX, w, BUTTON_UP, p1, p2);
    // Withdraws the bounds that EditMouseMove set when the drag began.
    SendMessage(nullptr, MOUSE_BOUNDS, 0, 0);
    if (m.box == w) PutBlockInOrder(w);
    m.marking = FALSE;
    return 1;
}

s16 MarkingEdgeScroll(Window* w, s16 x, s16 y) {
    const Rect client = GetClientRect(w);
    if (InsideRect(x, y, client)) return 1;
    const s16 col = std::clamp<s16>(static_cast<s16>(x - client.left), 0, static_cast<s16>(ClientWidth(w) - 1));
    const s16 row = std::clamp<s16>(static_cast<s16>(y - client.top), 0, static_cast<s16>(ClientHeight(w) - 1));
    s16 scrolled = 0, targetCol = col, targetRow = row;
    // The box's border cells trigger the scrolling. Top and bottom are tested first, so a corner
    // scrolls by lines.
    if (y == w->rect.top) {
        scrolled = SendMessage(w, SCROLL_LINE, FALSE, 0);
        targetRow = 0;
    } else if (y == w->rect.bottom) {
        scrolled = SendMessage(w, SCROLL_LINE, TRUE, 0);
        targetRow = static_cast<s16>(ClientHeight(w) - 1);
    } else if (x == w->rect.left) {
        scrolled = SendMessage(w, SCROLL_COLUMN, FALSE, 0);
        targetCol = 0;
    } else if (x == w->rect.right) {
        scrolled = SendMessage(w, SCROLL_COLUMN, TRUE, 0);
        // One past the last visible column, so the block also takes in the character there;
        // ExtendBlock cuts it to the line's length.
        targetCol = ClientWidth(w);
    }
    // The row limit uses topLine as it is after the scroll. When nothing scrolled, the block's end
    // stays where it was.
    if (scrolled) ExtendBlock(w, targetCol, std::min<s16>(targetRow, static_cast<s16>(w->lineCount - 1 - w->topLine)));
    RepaintBox(w);
    return 1;
}

}  // namespace textwin
