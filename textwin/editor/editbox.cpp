// The EDITBOX class's editing half: the buffer and its growth under the text limit, the cursor
// and the caret, the movement and editing keys, the click, and the scroll messages that keep the
// cursor in its line. Blocks, undo and reformatting are in editbox_blocks.cpp.
#include "editbox.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "classes.h"
#include "clipboard.h"
#include "console.h"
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

// Messages for an edit box arrive in EditBoxHandler, which treats them here or leaves them to the
// base class. The cursor is kept as line and column, and CursorPosition turns it into a byte
// position through the line table, so an edit must either shift the stored offsets or rebuild the
// table. Keys go through EditKey, which moves or edits and then places the caret. PLACE_CARET in
// turn clamps the cursor to the text. Scroll messages also move the cursor, so movement code sets
// its target after sending them.
constexpr std::size_t MULTI_LINE_START = 1026, ONE_LINE_START = 258;
// These are two bytes below the starting sizes above: bufferSize leaves out the two spare bytes
// that the heap block keeps at its end.
constexpr u16 MULTI_LINE_SIZE = 1024, ONE_LINE_SIZE = 256;

bool IsMulti(const Window* w) {
    return (w->attributes & MULTI_LINE) != 0;
}
char* Buffer(Window* w) {
    return w->textBuffer.data();
}
// Gives NUL at and beyond the end, so callers can look one byte ahead without a bounds check.
char ByteAt(const Window* w, u16 pos) {
    return pos < TextLength(w) ? TextOf(w)[pos] : '\0';
}

// Makes the heap block hold at least `bytes` bytes; what it held is kept, the rest is zero.
void Reserve(Window* w, std::size_t bytes) {
    if (w->textBuffer.size() < bytes) w->textBuffer.resize(bytes, '\0');
    w->hasText = true;
}

// Sends a key to the box's own procedure, so that a derived class's handling applies, also
// while the box is invisible for painting (the message system does not deliver keys then).
s16 SendKey(Window* w, u16 key, Param shift = 0) {
    return w->handler ? w->handler(w, KEY_PRESS, key, shift) : EditBoxHandler(w, KEY_PRESS, key, shift);
}

void DrawCursorLine(Window* w) {
    DrawTextLine(w, nullptr, w->cursorLine, FALSE);
}

// Gives 0 for an empty line table, so clamping to it never yields a negative line.
s16 LastLine(const Window* w) {
    return static_cast<s16>(std::max(0, w->lineCount - 1));
}

void SyncCursorRow(Window* w) {
    w->cursorRow = static_cast<s16>(w->cursorLine - w->topLine);
}

// Brings the cursor's column into view, repainting when the view moves.
void KeepColumnInView(Window* w) {
    const s16 width = ClientWidth(w);
    s16 left = w->leftColumn;
    if (w->cursorColumn < left) left = w->cursorColumn;
    // Moves the view no further than needed: with 10 columns in view from 0, a cursor at column 10
    // gives a left column of 1.
    if (w->cursorColumn - left >= width) left = static_cast<s16>(w->cursorColumn - width + 1);
    left = std::max<s16>(left, 0);
    if (left != w->leftColumn) {
        w->leftColumn = left;
        RepaintBox(w);
    }
}

// After a vertical move: the column inside the new line, and the view following it.
void ColumnFix(Window* w) {
    const s16 length = LineSpan(w, w->cursorLine);
    w->cursorColumn = std::min(w->cursorColumn, length);
    const s16 width = ClientWidth(w);
    if (w->cursorColumn < w->leftColumn) {
        // Goes a little further left than necessary, so that some text before the cursor shows:
        // column 20 with the view at 30 moves the view to 16, and columns 0 to 3 move it to 0.
        w->leftColumn = static_cast<s16>(w->cursorColumn > 3 ? w->cursorColumn - 4 : 0);
        RepaintBox(w);
    } else if (w->cursorColumn - w->leftColumn >= width) {
        w->leftColumn = static_cast<s16>(w->cursorColumn - width + 1);
        RepaintBox(w);
    }
}

// ---- movement

void KeyHome(Window* w) {
    w->cursorColumn = 0;
    if (w->leftColumn != 0) {
        w->leftColumn = 0;
        RepaintBox(w);
    }
}

void KeyEnd(Window* w) {
    // The span leaves out the newline, so the cursor lands on it, one past the last character. For
    // a line of 50 characters in a 20-column view the left column becomes 31 and the cursor takes
    // the last cell.
    w->cursorColumn = LineSpan(w, w->cursorLine);
    const s16 width = ClientWidth(w);
    if (w->cursorColumn - w->leftColumn >= width || w->cursorColumn < w->leftColumn) {
        w->leftColumn = static_cast<s16>(std::max(0, w->cursorColumn - width + 1));
        RepaintBox(w);
    }
}

void KeyUp(Window* w) {
    if (w->cursorLine <= 0) return;
    // The clamp covers a cursor line that has been left beyond the table.
    const s16 target = static_cast<s16>(std::min<int>(w->cursorLine - 1, LastLine(w)));
    if (target < w->topLine) {
        SendMessage(w, SCROLL_LINE, FALSE, 0);
        if (target < w->topLine) {  // the box did not scroll (invisible): follow anyway
            w->topLine = target;
            RepaintBox(w);
        }
    }
    // Set after the scroll, whose handler may have pulled the cursor to the edge of the view; the
    // target has the last word.
    w->cursorLine = target;
    SyncCursorRow(w);
    ColumnFix(w);
}

void KeyDown(Window* w) {
    // This also covers empty text, where the right side is -1.
    if (w->cursorLine >= w->lineCount - 1) return;
    const s16 target = static_cast<s16>(w->cursorLine + 1);
    const s16 clientH = ClientHeight(w);
    if (target >= w->topLine + clientH) {
        SendMessage(w, SCROLL_LINE, TRUE, 0);
        if (target >= w->topLine + clientH) {
            w->topLine = static_cast<s16>(std::max(0, target - clientH + 1));
            RepaintBox(w);
        }
    }
    w->cursorLine = target;
    SyncCursorRow(w);
    ColumnFix(w);
}

void KeyLeft(Window* w) {
    if (w->cursorColumn > 0) {
        --w->cursorColumn;
        if (w->cursorColumn < w->leftColumn) SendMessage(w, SCROLL_COLUMN, FALSE, 0);
        // Does the work itself if the message did not scroll, and changes nothing if it did.
        KeepColumnInView(w);
        return;
    }
    // At column 0 a multi-line box goes on to the end of the line above; a one-line box stays put.
    if (IsMulti(w) && w->cursorLine > 0) {
        KeyUp(w);
        KeyEnd(w);
    }
}

void KeyRight(Window* w) {
    const u16 pos = CursorPosition(w);
    const char here = ByteAt(w, pos);
    if (here == '\0') return;
    if (here == '\n') {
        // A one-line box keeps its cursor in its line; a multi-line one goes on to the next.
        if (!IsMulti(w) || w->cursorLine >= w->lineCount - 1) return;
        // The column is reset before going down, so ColumnFix already sees column 0 and does not
        // bring back an old sideways position.
        KeyHome(w);
        KeyDown(w);
        return;
    }
    ++w->cursorColumn;
    if (w->cursorColumn - w->leftColumn >= ClientWidth(w)) SendMessage(w, SCROLL_COLUMN, TRUE, 0);
    KeepColumnInView(w);
}

// A word move steps with the box invisible, so that only the end result is painted.
class QuietSteps {
public:
    // Just the VISIBLE bit is remembered, so a box that was invisible before stays so, and other
    // attributes changed meanwhile are kept.
    explicit QuietSteps(Window* w) : w_(w), top_(w->topLine), left_(w->leftColumn), visible_(w->attributes & VISIBLE) {
        w_->attributes &= static_cast<u16>(~VISIBLE);
    }
    ~QuietSteps() {
        // Visibility returns before the repaint, which would otherwise meet an invisible box.
        // Without a change of view no repaint is needed.
        w_->attributes |= visible_;
        if (w_->topLine != top_ || w_->leftColumn != left_) RepaintBox(w_);
    }
    s16 OldLeft() const { return left_; }
    // A copy would restore the attribute and repaint a second time.
    QuietSteps(const QuietSteps&) = delete;
    QuietSteps& operator=(const QuietSteps&) = delete;

private:
    Window* w_;
    s16 top_, left_;
    u16 visible_;
};

// One step of a word move; false when the cursor did not move (a start or an end reached).
bool Step(Window* w, u16 key) {
    const u16 before = CursorPosition(w);
    const s16 line = w->cursorLine, column = w->cursorColumn;
    SendKey(w, key);
    return CursorPosition(w) != before || w->cursorLine != line || w->cursorColumn != column;
}

// First leaves the word, then crosses the blanks: in "one two" a cursor at 1 stops at 4. The look
// ahead keeps it from stepping past the last byte, and a step that does not move ends the loop, as
// at the newline of a one-line box.
void WordRight(Window* w) {
    QuietSteps quiet(w);
    auto nextIsText = [w] { return ByteAt(w, static_cast<u16>(CursorPosition(w) + 1)) != '\0'; };
    while (!IsWordSpace(ByteAt(w, CursorPosition(w))) && ByteAt(w, CursorPosition(w)) != '\0' && nextIsText())
        if (!Step(w, KEY_RIGHT)) break;
    while (IsWordSpace(ByteAt(w, CursorPosition(w))) && nextIsText())
        if (!Step(w, KEY_RIGHT)) break;
}

// Steps back over blanks to a word, then to the blank before it, and one step right again: in "one
// two" a cursor at 6 passes 5 and 4, reaches the blank at 3 and ends at 4. At column 0 there is no
// blank to step back from, so the last step is left out unless a blank stands there.
void WordLeft(Window* w) {
    s16 oldLeft;
    {
        QuietSteps quiet(w);
        oldLeft = quiet.OldLeft();
        auto atStart = [w] { return w->cursorLine == 0 && w->cursorColumn == 0; };
        do {
            if (atStart() || !Step(w, KEY_LEFT)) break;
        } while (IsWordSpace(ByteAt(w, CursorPosition(w))));
        while (w->cursorColumn > 0 && !IsWordSpace(ByteAt(w, CursorPosition(w))))
            if (!Step(w, KEY_LEFT)) break;
        if (IsWordSpace(ByteAt(w, CursorPosition(w)))) Step(w, KEY_RIGHT);
        // The steps may have scrolled the view away and part of the way back. If the cursor fits
        // the old view, that view is restored while `quiet` still lives, so its destructor finds
        // no sideways change to repaint.
        if (w->leftColumn != oldLeft && w->cursorColumn >= oldLeft && w->cursorColumn < oldLeft + ClientWidth(w))
            w->leftColumn = oldLeft;
    }
}

void CtrlHome(Window* w) {
    if (!IsMulti(w)) {
        KeyHome(w);
        return;
    }
    SendMessage(w, SCROLL_ENDS, TRUE, 0);
    // Set directly as well, because an invisible box may not have acted on the scroll message.
    w->topLine = w->leftColumn = 0;
    w->cursorLine = w->cursorRow = w->cursorColumn = 0;
}

void CtrlEnd(Window* w) {
    // Scrolling is needed just when the line changes; on the last line KeyEnd alone does the job.
    if (IsMulti(w) && w->cursorLine != LastLine(w)) {
        SendMessage(w, SCROLL_ENDS, FALSE, 0);
        w->cursorLine = LastLine(w);
        SyncCursorRow(w);
        if (w->cursorRow >= ClientHeight(w) || w->cursorRow < 0) {  // the box did not scroll
            w->topLine = static_cast<s16>(std::max(0, w->cursorLine - ClientHeight(w) + 1));
            SyncCursorRow(w);
            RepaintBox(w);
        }
        w->cursorColumn = 0;
    }
    KeyEnd(w);
}

bool IsMovementKey(u16 key) {
    switch (key) {
        case KEY_HOME:
        case KEY_END:
        case KEY_LEFT:
        case KEY_RIGHT:
        case KEY_UP:
        case KEY_DOWN:
        case KEY_PGUP:
        case KEY_PGDN:
        case KEY_CTRL_PGUP:
        case KEY_CTRL_PGDN:
        case KEY_CTRL_LEFT:
        case KEY_CTRL_RIGHT:
        case KEY_CTRL_HOME:
        case KEY_CTRL_END: return true;
        default: return false;
    }
}

void MoveCursor(Window* w, u16 key) {
    const bool multi = IsMulti(w);
    switch (key) {
        case KEY_HOME: KeyHome(w); break;
        case KEY_END: KeyEnd(w); break;
        case KEY_LEFT: KeyLeft(w); break;
        case KEY_RIGHT: KeyRight(w); break;
        case KEY_UP:
            if (multi) KeyUp(w);
            break;
        case KEY_DOWN:
            if (multi) KeyDown(w);
            break;
        case KEY_PGUP:
            // Nothing else is done for the page keys here, since ScrollPageMessage moves the
            // cursor along with the view.
            if (multi) SendMessage(w, SCROLL_PAGE, FALSE, 0);
            break;
        case KEY_PGDN:
            if (multi) SendMessage(w, SCROLL_PAGE, TRUE, 0);
            break;
        case KEY_CTRL_PGUP: SendMessage(w, SCROLL_SIDEPAGE, FALSE, 0); break;
        case KEY_CTRL_PGDN: SendMessage(w, SCROLL_SIDEPAGE, TRUE, 0); break;
        case KEY_CTRL_LEFT: WordLeft(w); break;
        case KEY_CTRL_RIGHT: WordRight(w); break;
        case KEY_CTRL_HOME: CtrlHome(w); break;
        case KEY_CTRL_END: CtrlEnd(w); break;
        default: break;
    }
}

// ---- editing

void InsertCharacter(Window* w, char ch) {
    // A typed character replaces the marked block, so the block goes first and the cursor position
    // is read afterwards.
    if (HasBlock(w)) {
        SendMessage(w, COMMAND, ID_DELETETEXT, 0);
        RepaintBox(w);
    }
    Reserve(w, 2);
    u16 q = CursorPosition(w);
    u16 length = TextLength(w);
    if (q >= w->textLimit || length >= w->textLimit) {
        SoundBeep();
        return;
    }
    if (q == length) {  // typing at the very end: the line gets its '\n' first
        // In an empty box, typing 'a' first makes the text "\n" and then inserts before it, giving
        // "a\n". The cursor then stands on the newline, and later typing there does not add
        // another.
        Reserve(w, static_cast<std::size_t>(length) + 3);
        Buffer(w)[q] = '\n';
        Buffer(w)[q + 1] = '\0';
        ++length;
        BuildLineTable(w);
        w->cursorLine = std::min(w->cursorLine, LastLine(w));
    }
    if (length >= w->textLimit) {  // the added newline took the last place
        SoundBeep();
        return;
    }
    if (w->bufferSize == 0 || length >= w->bufferSize) {
        if (w->bufferSize >= w->textLimit) {
            SoundBeep();
            return;
        }
        // The size grows in steps but never past the limit. The sum is an int, so it cannot wrap
        // before it is compared.
        w->bufferSize = static_cast<u16>(std::min<int>(w->bufferSize + EDIT_GROWTH, w->textLimit));
    }
    Reserve(w,
            std::max<std::size_t>(static_cast<std::size_t>(w->bufferSize) + 2, static_cast<std::size_t>(length) + 3));
    // Fetched after Reserve, because a resize can move the heap block and leave an older pointer
    // dangling.
    char* text = Buffer(w);
    // The length plus one includes the terminating NUL in the move.
    std::memmove(text + q + 1, text + q, static_cast<std::size_t>(length - q) + 1);
    text[q] = ch;
    ++length;
    w->textChanged = TRUE;

    if (ch == '\n') {
        w->leftColumn = 0;
        // A new line changes the line count, so the whole table is rebuilt before the cursor goes
        // down; LastLine must already count the new line.
        BuildLineTable(w);
        w->cursorColumn = 0;
        if (w->cursorLine < LastLine(w)) {
            const s16 target = static_cast<s16>(w->cursorLine + 1);
            // Scrolls by hand just far enough to show the new line in the last row.
            if (target >= w->topLine + ClientHeight(w)) w->topLine = static_cast<s16>(target - ClientHeight(w) + 1);
            w->cursorLine = target;
        }
        SyncCursorRow(w);
        RepaintBox(w);
        return;
    }
    for (std::size_t n = static_cast<std::size_t>(w->cursorLine) + 1; n < static_cast<std::size_t>(w->lineCount); ++n)
        ++w->lineOffsets[n];
    const std::size_t start = w->lineOffsets[static_cast<std::size_t>(w->cursorLine)];
    const std::size_t next =
        w->cursorLine + 1 < w->lineCount ? w->lineOffsets[static_cast<std::size_t>(w->cursorLine + 1)] : length;
    const std::size_t span = (IsMulti(w) && w->lineCount > 1) ? next - start : length;
    // The widest line can only grow here. It is stored as a signed 16-bit value, hence the cap.
    if (span > static_cast<u16>(w->widestLine)) w->widestLine = static_cast<s16>(std::min<std::size_t>(span, 0x7FFF));
    const s16 width = ClientWidth(w);
    if (w->cursorColumn - w->leftColumn == width - 1 && !(!IsMulti(w) && q == w->textLimit - 2))
        SendMessage(w, SCROLL_COLUMN, TRUE, 0);
    ++w->cursorColumn;
    DrawCursorLine(w);
    KeepColumnInView(w);
}

void DeleteAtCursor(Window* w) {
    if (HasBlock(w)) {
        SendMessage(w, COMMAND, ID_DELETETEXT, 0);
        RepaintBox(w);
        return;
    }
    const u16 q = CursorPosition(w), length = TextLength(w);
    if (q >= length) return;
    char* text = Buffer(w);
    if (IsMulti(w) && text[q] == '\n' && q + 1 == length) return;  // the last newline stays
    const char removed = text[q];
    // The count takes in the NUL: deleting 'b' from "abc" moves 'c' and the NUL, two bytes, to
    // position 1.
    std::memmove(text + q, text + q + 1, static_cast<std::size_t>(length - q));
    w->textChanged = TRUE;
    if (removed == '\n' || q + 1 == length) {  // lines joined, or a last line may be gone
        BuildLineTable(w);
        w->cursorLine = std::min(w->cursorLine, LastLine(w));
        RepaintBox(w);
        return;
    }
    // The line starts after the cursor's line move back by one, the reverse of what
    // InsertCharacter does.
    for (std::size_t n = static_cast<std::size_t>(w->cursorLine) + 1; n < static_cast<std::size_t>(w->lineCount); ++n)
        --w->lineOffsets[n];
    DrawCursorLine(w);
}

s16 TabWidth() {
    // At least 1, because the callers divide by it to find a tab stop.
    return std::max<s16>(Lib().Config.tabWidth, 1);
}

// Inserts at least one blank and goes on to the next tab stop: with width 4, column 5 takes three
// blanks to reach 8. The blanks are sent as keys, so they obey the same limits as typed ones.
void InsertTabBlanks(Window* w) {
    do {
        const u16 before = TextLength(w);
        SendKey(w, ' ');
        if (TextLength(w) == before && !HasBlock(w)) break;  // refused: the limit is reached
    } while (w->cursorColumn % TabWidth() != 0);
}

// Goes back at least one step: with width 4, column 5 goes to 4 and column 8 also to 4. From
// column 0 it continues at the end of the line above, and the very start of the text ends it.
void BackTab(Window* w) {
    do {
        if (w->cursorLine == 0 && w->cursorColumn == 0) break;
        if (!Step(w, KEY_LEFT)) break;
    } while (w->cursorColumn % TabWidth() != 0);
}

// Keys not consumed at all: they go on to the text box and the parent.
bool PassesOn(u16 key, s16 shift) {
    const LibraryState& s = Lib();
    if (s.Moving || s.Sizing || (shift & SHIFT_ALT)) return true;
    switch (key) {
        case KEY_ESC:
        case KEY_INS:
        case KEY_SHIFT_INS:
        case KEY_SHIFT_DEL: return true;
        default: break;
    }
    if (key >= KEY_F1 && key <= KEY_F10) return true;
    // Of the Ctrl combinations, the box keeps the six movement keys below and lets the others go
    // on.
    if (shift & SHIFT_CTRL) {
        switch (key) {
            case KEY_CTRL_PGUP:
            case KEY_CTRL_PGDN:
            case KEY_CTRL_LEFT:
            case KEY_CTRL_RIGHT:
            case KEY_CTRL_HOME:
            case KEY_CTRL_END: return false;
            default: return true;
        }
    }
    return false;
}

// Returns -1 for a key that the base class should still get, and 1 for one that is used up here,
// whether or not it changed anything.
s16 EditKey(Window* w, u16 key, s16 shift) {
    if (PassesOn(key, shift)) return -1;
    const bool multi = IsMulti(w);
    if (!multi && (key == KEY_ENTER || key == KEY_TAB || key == KEY_SHIFT_TAB)) {
        // In a one-line box these keys belong to the parent, so they are posted there and never
        // enter the text.
        if (w->parent) PostMessage(w->parent, KEY_PRESS, key, shift);
        return 1;
    }
    if (IsMovementKey(key) || key == KEY_SHIFT_TAB) {
        // Asked before the move, while the cursor still stands where a marking has to begin.
        const bool marks = multi && BeginShiftMarking(w, key, shift);
        if (key == KEY_SHIFT_TAB)
            BackTab(w);
        else
            MoveCursor(w, key);
        if (marks)
            ExtendBlockToCursor(w);
        else if (!Lib().marking.shiftMarking && HasBlock(w)) {
            // A movement outside a Shift marking drops the block that was there.
            ClearMarks(w);
            RepaintBox(w);
        }
        PlaceCaretAtCursor(w);
        return 1;
    }
    const bool editing =
        key == KEY_BACKSPACE || key == KEY_DEL || key == KEY_ENTER || key == KEY_TAB || (key >= 32 && key <= 255);
    if (!editing) return 1;  // other control codes and extended keys are swallowed
    // Tested after the movement keys, so a read-only box can still be moved through and marked.
    if (w->attributes & READ_ONLY) {
        SoundBeep();
        return 1;
    }
    switch (key) {
        case KEY_BACKSPACE:
            // Backspace is a step left and a delete. At the very start the step would not move,
            // and the delete would take the character under the cursor instead.
            if (w->cursorLine != 0 || w->cursorColumn != 0) {
                SendKey(w, KEY_LEFT);
                SendKey(w, KEY_DEL);
            }
            break;
        case KEY_DEL: DeleteAtCursor(w); break;
        case KEY_ENTER: InsertCharacter(w, '\n'); break;
        case KEY_TAB: InsertTabBlanks(w); break;
        default: InsertCharacter(w, static_cast<char>(key)); break;
    }
    PlaceCaretAtCursor(w);
    return 1;
}

// ---- the mouse

s16 Click(Window* w, Param p1, Param p2) {
    LibraryState& s = Lib();
    if (s.marking.shiftMarking) return 1;
    if (s.Moving || s.Sizing) return CallBaseHandler(EDITBOX, w, LEFT_DOWN, p1, p2);
    const s16 x = static_cast<s16>(p1), y = static_cast<s16>(p2);
    const Rect client = GetClientRect(w);
    if (!IsMulti(w)) {
        if (!InsideRect(x, y, client)) return CallBaseHandler(EDITBOX, w, LEFT_DOWN, p1, p2);
        const s16 col = static_cast<s16>(x - client.left);
        // A click beyond the text leaves the cursor alone: with "abc\n" column 3 is accepted and
        // column 5 is not. A marked block also keeps the cursor where it is.
        if (!HasBlock(w) && TextLength(w) > w->leftColumn + col)
            w->cursorColumn = std::min<s16>(static_cast<s16>(w->leftColumn + col), LineSpan(w, 0));
        PlaceCaretAtCursor(w);
        return 1;
    }
    // While a marking runs, a press counts as part of it and does not set the cursor anew.
    if (s.marking.marking) return MarkingEdgeScroll(w, x, y);
    if (!InsideRect(x, y, client)) return CallBaseHandler(EDITBOX, w, LEFT_DOWN, p1, p2);
    const s16 col = static_cast<s16>(x - client.left), row = static_cast<s16>(y - client.top);
    if (HasBlock(w)) {
        ClearMarks(w);
        RepaintBox(w);
    }
    if (w->lineCount == 0) {
        w->cursorRow = w->cursorLine = w->cursorColumn = 0;
        PlaceCaretAtCursor(w);
        return 1;
    }
    // A click below the last line is used up without moving the cursor, though it has already
    // cleared the block.
    if (w->topLine + row > w->lineCount - 1) return 1;
    s16 t = std::min<s16>(static_cast<s16>(w->leftColumn + col), LineSpan(w, static_cast<s16>(w->topLine + row)));
    // The clicked line ends to the left of the view. The view returns to column 0, and the cursor
    // goes to the line's start.
    if (t < w->leftColumn) {
        KeyHome(w);
        t = 0;
    }
    s.marking.pressPending = TRUE;
    s.marking.box = w;
    // Worked out after a possible KeyHome, so it is relative to the view as it is now.
    s.marking.pressColumn = static_cast<s16>(t - w->leftColumn);
    s.marking.pressRow = row;
    w->cursorRow = row;
    w->cursorLine = static_cast<s16>(w->topLine + row);
    w->cursorColumn = t;
    PlaceCaretAtCursor(w);
    return 1;
}

// ---- messages that keep the cursor in step with the view

s16 ScrollLineMessage(Window* w, Param down) {
    if (!IsMulti(w)) return 0;
    const s16 result = CallBaseHandler(EDITBOX, w, SCROLL_LINE, down, 0);
    if (result) {
        const s16 clientH = ClientHeight(w);
        if (w->cursorLine < w->topLine) {
            w->cursorLine = std::min<s16>(w->topLine, LastLine(w));
            ColumnFix(w);
        } else if (w->cursorLine >= w->topLine + clientH) {
            w->cursorLine = static_cast<s16>(std::max(0, w->topLine + clientH - 1));
            ColumnFix(w);
        }
        SyncCursorRow(w);
        PlaceCaretAtCursor(w);
    }
    return result;
}

s16 ScrollColumnMessage(Window* w, Param right) {
    // The cursor is at the left edge and at the end of its line. Scrolling on would leave it
    // outside the view with no character to move to, so the message is refused.
    if (right && w->cursorColumn == w->leftColumn && ByteAt(w, CursorPosition(w)) == '\n') return 0;
    const s16 result = CallBaseHandler(EDITBOX, w, SCROLL_COLUMN, right, 0);
    if (result) {
        if (w->cursorColumn < w->leftColumn)
            w->cursorColumn = std::min<s16>(static_cast<s16>(w->cursorColumn + 1), LineSpan(w, w->cursorLine));
        else if (w->cursorColumn - w->leftColumn >= ClientWidth(w))
            w->cursorColumn = static_cast<s16>(w->cursorColumn - 1);
        PlaceCaretAtCursor(w);
    }
    return result;
}

s16 ScrollPageMessage(Window* w, Param down) {
    if (!IsMulti(w)) return 0;
    const s16 row = w->cursorRow;  // the repaint places the caret from the old cursor
    const s16 result = CallBaseHandler(EDITBOX, w, SCROLL_PAGE, down, 0);
    w->cursorLine = static_cast<s16>(std::clamp<int>(w->topLine + row, 0, LastLine(w)));
    SyncCursorRow(w);
    ColumnFix(w);
    PlaceCaretAtCursor(w);
    return result;
}

s16 ScrollSidePageMessage(Window* w, Param right) {
    const s16 result = CallBaseHandler(EDITBOX, w, SCROLL_SIDEPAGE, right, 0);
    // Going right, the cursor is pulled to the new left edge unless its line ends earlier; going
    // left, it is held at the right edge.
    if (right)
        w->cursorColumn = std::min(std::max(w->cursorColumn, w->leftColumn), LineSpan(w, w->cursorLine));
    else
        w->cursorColumn = std::min<s16>(w->cursorColumn, static_cast<s16>(w->leftColumn + ClientWidth(w) - 1));
    PlaceCaretAtCursor(w);
    return result;
}

s16 ResizeMessage(Window* w, Param p1, Param p2) {
    const s16 result = CallBaseHandler(EDITBOX, w, RESIZE, p1, p2);
    w->cursorColumn = std::min<s16>(w->cursorColumn, static_cast<s16>(w->leftColumn + ClientWidth(w) - 1));
    w->cursorRow = std::clamp<s16>(w->cursorRow, 0, static_cast<s16>(std::max(0, ClientHeight(w) - 1)));
    w->cursorLine = static_cast<s16>(std::min<int>(w->topLine + w->cursorRow, LastLine(w)));
    // Needed again, since a short text may have cut the line below what the row asked for.
    SyncCursorRow(w);
    w->cursorColumn = std::clamp<s16>(w->cursorColumn, 0, LineSpan(w, w->cursorLine));
    PlaceCaretAtCursor(w);
    return result;
}

// The caret at client cell x, y; the cursor follows it, kept inside the text.
s16 PlaceCaret(Window* w, Param p1, Param p2) {
    const s16 x = static_cast<s16>(p1), y = static_cast<s16>(p2);
    const s16 line = static_cast<s16>(std::clamp<int>(w->topLine + y, 0, LastLine(w)));
    const s16 column = static_cast<s16>(std::clamp<int>(w->leftColumn + x, 0, LineSpan(w, line)));
    w->cursorLine = line;
    w->cursorColumn = column;
    SyncCursorRow(w);
    const s16 cx = static_cast<s16>(column - w->leftColumn), cy = w->cursorRow;
    // The caret is shared by the windows, so a box without the focus updates its cursor but
    // neither shows nor hides it.
    if (w == Lib().FocusWindow) {
        const bool inView = cx >= 0 && cy >= 0 && cx < ClientWidth(w) && cy < ClientHeight(w);
        if (inView && IsCellVisible(w, static_cast<s16>(cx + SideInset(w)), static_cast<s16>(cy + TopInset(w))))
            SendMessage(nullptr, SHOW_CARET, Lib().marking.marking ? FALSE : TRUE, 0);
        else
            SendMessage(nullptr, HIDE_CARET, 0, 0);
    }
    // The request was clamped: asking for x = 10 on a line of 3 characters in an unscrolled view
    // gives column 3. The result 0 says so, while 1 means the caret is exactly where it was asked
    // for.
    if (cx != x || cy != y) {
        // The message system places the hardware cursor where the cursor really is.
        if (w == Lib().FocusWindow)
            SetCursorPosition(static_cast<s16>(w->rect.left + SideInset(w) + cx),
                              static_cast<s16>(w->rect.top + TopInset(w) + cy));
        return 0;
    }
    return 1;
}

void AllocateEmpty(Window* w) {
    w->textBuffer.assign(IsMulti(w) ? MULTI_LINE_START : ONE_LINE_START, '\0');
    w->hasText = true;
    w->lineCount = w->cursorLine = w->cursorColumn = w->cursorRow = 0;
    w->leftColumn = w->topLine = w->widestLine = 0;
    w->textChanged = FALSE;
}

s16 AppendLine(Window* w, Param p1, Param p2) {
    const char* text = FromParam<const char>(p1);
    const std::size_t length = text ? std::strlen(text) : 0;
    if (length + w->bufferSize > w->textLimit || length + 1 + TextLength(w) > w->textLimit) return 0;
    const s16 result = CallBaseHandler(EDITBOX, w, APPEND_LINE, p1, p2);
    if (result && !IsMulti(w)) {
        w->cursorLine = 0;
        w->cursorRow = static_cast<s16>(-w->topLine);
        w->cursorColumn = LineSpan(w, 0);
        const s16 width = ClientWidth(w);
        if (w->cursorColumn - w->leftColumn >= width) w->leftColumn = static_cast<s16>(w->cursorColumn - width + 1);
        // The whole line is marked and the cursor put at its end, so the first character typed
        // replaces the given text. For an empty line the marks are all 0, which means no block.
        w->markBeginLine = w->markBeginColumn = w->markEndLine = 0;
        w->markEndColumn = w->cursorColumn;
        PlaceCaretAtCursor(w);
    }
    return result;
}

// Gives the first line only, cut to p2 characters. The NUL comes on top, so the buffer needs p2 +
// 1 bytes: "abcdefg" with p2 = 5 fills six.
s16 FetchText(Window* w, Param p1, Param p2) {
    char* out = FromParam<char>(p1);
    if (!w->hasText || out == nullptr || p2 < 0) return 0;
    const std::string_view first = TextLine(w, 0);
    const std::size_t n = std::min<std::size_t>(first.size(), static_cast<std::size_t>(p2));
    if (n > 0) std::memcpy(out, first.data(), n);
    out[n] = '\0';
    return 1;
}

s16 SetTextLimit(Window* w, Param p1) {
    if (p1 < 0 || p1 + 1 >= EDIT_LIMIT_CEILING) return 0;
    // One more than asked, for the newline that typing adds: a limit of 10 allows ten characters
    // and their '\n'.
    const u16 limit = static_cast<u16>(p1 + 1);
    w->textLimit = limit;
    // A limit below the current size cuts the text. The new end gets its NULs before the table is
    // rebuilt, and the cursor and marks are corrected after that, since they may point into the
    // part cut off.
    if (w->bufferSize > limit) {
        w->textBuffer.resize(static_cast<std::size_t>(limit) + 2, '\0');
        w->bufferSize = limit;
        Buffer(w)[limit] = '\0';
        Buffer(w)[limit + 1] = '\0';
        BuildLineTable(w);
        w->cursorLine = std::min(w->cursorLine, LastLine(w));
        w->cursorColumn = std::min(w->cursorColumn, LineSpan(w, w->cursorLine));
        if (HasBlock(w)) ClearMarks(w);
    }
    return 1;
}

}  // namespace

// ---- positions shared with the block code, the clipboard and the editor

u16 TextPosition(const Window* w, s16 line, s16 column) {
    if (w->lineCount <= 0 || line < 0) return 0;
    line = std::min<s16>(line, static_cast<s16>(w->lineCount - 1));
    const u16 start = w->lineOffsets[static_cast<std::size_t>(line)];
    return static_cast<u16>(start + std::clamp<s16>(column, 0, LineSpan(w, line)));
}

u16 CursorPosition(const Window* w) {
    return TextPosition(w, w->cursorLine, w->cursorColumn);
}

s16 LineSpan(const Window* w, s16 line) {
    if (line < 0 || line >= w->lineCount) return 0;
    return static_cast<s16>(TextLine(w, line).size());
}

// Differs from LineSpan for a last line without a newline, where it gives 0. The test is whether
// text still follows the end of the line.
s16 LineLengthToNewline(const Window* w, s16 line) {
    if (line < 0 || line >= w->lineCount) return 0;
    const std::string_view text = TextLine(w, line);
    const u16 end = static_cast<u16>(text.data() - TextOf(w) + text.size());
    return end < TextLength(w) ? static_cast<s16>(text.size()) : 0;
}

// All four marks at 0 mean that there is no block. Equal ends elsewhere, such as column 3 to
// column 3, still count as one.
bool HasBlock(const Window* w) {
    return w->markBeginLine || w->markBeginColumn || w->markEndLine || w->markEndColumn;
}

// Does not repaint; callers that need the marking gone from the screen call RepaintBox as well.
void ClearMarks(Window* w) {
    w->markBeginLine = w->markBeginColumn = w->markEndLine = w->markEndColumn = 0;
}

void PutBlockInOrder(Window* w) {
    if (w->markBeginLine > w->markEndLine) {
        std::swap(w->markBeginLine, w->markEndLine);
        std::swap(w->markBeginColumn, w->markEndColumn);
    }
    if (w->markBeginLine == w->markEndLine && w->markEndColumn < w->markBeginColumn)
        std::swap(w->markBeginColumn, w->markEndColumn);
}

// The message takes client cells, so the view's origin is subtracted; its handler may then correct
// the cursor.
void PlaceCaretAtCursor(Window* w) {
    SendMessage(w, PLACE_CARET, w->cursorColumn - w->leftColumn, w->cursorLine - w->topLine);
}

void RepaintBox(Window* w) {
    SendMessage(w, PAINT_CLIENT, 0, 0);
}

s16 EditBoxHandler(Window* w, u16 message, Param p1, Param p2) {
    switch (message) {
        case CREATED: {
            const s16 result = CallBaseHandler(EDITBOX, w, message, p1, p2);
            // The limits are set before CLEAR_LINES, which gives the box its first zeroed buffer.
            w->textLimit = EDIT_TEXT_LIMIT;
            w->bufferSize = IsMulti(w) ? MULTI_LINE_SIZE : ONE_LINE_SIZE;
            w->insertMode = TRUE;
            w->wordWrap = FALSE;
            SendMessage(w, CLEAR_LINES, 0, 0);
            return result;
        }
        case CLOSE: {
            SendMessage(nullptr, HIDE_CARET, 0, 0);
            w->undoBuffer.clear();
            w->undoBuffer.shrink_to_fit();
            w->undoLength = 0;
            EditMarking& m = Lib().marking;
            // A stale pointer here could equal the address of a later box, which would then seem
            // to own the old marking.
            if (m.box == w) m = EditMarking{};
            // The base closes the window: its record, with the buffer the clearing made, is freed.
            return CallBaseHandler(EDITBOX, w, message, p1, p2);
        }
        case CLEAR_LINES: {
            const s16 result = CallBaseHandler(EDITBOX, w, message, p1, p2);
            // Runs after the base class has cleared the box, so an edit box always leaves here
            // with a writable buffer.
            AllocateEmpty(w);
            return result;
        }
        case REPLACE_TEXT: {
            const char* text = FromParam<const char>(p1);
            // Text that is too long is refused whole, and the old text stays.
            if (text && std::strlen(text) > w->textLimit) return 0;
            const s16 result = CallBaseHandler(EDITBOX, w, message, p1, p2);
            // Text set by the program does not count as a change by the user, whatever the base
            // class did to the flag.
            w->textChanged = FALSE;
            return result;
        }
        case APPEND_LINE: return AppendLine(w, p1, p2);
        case FETCH_TEXT: return FetchText(w, p1, p2);
        case TEXT_LIMIT: return SetTextLimit(w, p1);
        case PLACE_CARET: return PlaceCaret(w, p1, p2);
        case FOCUS: {
            if (!p1) SendMessage(nullptr, HIDE_CARET, 0, 0);
            const s16 result = CallBaseHandler(EDITBOX, w, message, p1, p2);
            // The caret is placed after the base class has handled the focus, because PlaceCaret
            // shows it only for the window that FocusWindow names.
            if (p1) PlaceCaretAtCursor(w);
            return result;
        }
        case PAINT_CLIENT:
        case MOVE_TO: {
            const s16 result = CallBaseHandler(EDITBOX, w, message, p1, p2);
            // A repaint therefore also clamps the cursor to the text. Code that needs the old
            // cursor must save it before repainting.
            PlaceCaretAtCursor(w);
            return result;
        }
        case RESIZE: return ResizeMessage(w, p1, p2);
        case SCROLL_LINE: return ScrollLineMessage(w, p1);
        case SCROLL_COLUMN: return ScrollColumnMessage(w, p1);
        case SCROLL_PAGE: return ScrollPageMessage(w, p1);
        case SCROLL_SIDEPAGE: return ScrollSidePageMessage(w, p1);
        case KEY_PRESS: {
            const s16 result = EditKey(w, static_cast<u16>(p1), static_cast<s16>(p2));
            // A negative result means the key was not used, so it goes on to the base class below;
            // block commands follow the same rule.
            if (result >= 0) return result;
            break;
        }
        case LEFT_DOWN: return Click(w, p1, p2);
        case MOUSE_MOVE: return EditMouseMove(w, p1, p2);
        case BUTTON_UP: return EditButtonUp(w, p1, p2);
        case SHIFT_STATE: return EditShiftState(w, p1, p2);
        case COMMAND: {
            const s16 result = EditBlockCommand(w, p1);
            if (result >= 0) return result;
            break;
        }
        default: break;
    }
    return CallBaseHandler(EDITBOX, w, message, p1, p2);
}

}  // namespace textwin
