// Blocks of the EDITBOX class: Shift marking (also across the Shift releases a terminal makes
// between keys), mouse marking with edge scrolling, delete, clear and undelete, the paragraph
// reformat; and the clipboard's copy, paste and free.
#include "clipboard.h"
#include "edit_fixture.h"
#include "state.h"

namespace textwin::testing {
namespace {

using EditBlocksTest = EditTest;

const char* const Lines = "line0\nline1\nline2\nline3\nline4\nline5\n";

TEST_F(EditBlocksTest, ShiftUpMarksAndACapitalReplacesTheBlock) {
    Window* w = MakeEdit();
    Load(w, Lines);
    Cursor(w, 5, 3);
    Key(w, KEY_UP, SHIFT_LEFT);
    EXPECT_TRUE(w->markBeginLine == 5 && w->markBeginColumn == 3 && w->markEndLine == 4 && w->markEndColumn == 3);
    Key(w, 'X', SHIFT_LEFT);  // Shift still held
    EXPECT_EQ(Text(w), "line0\nline1\nline2\nline3\nlinXe5\n");
    EXPECT_TRUE(w->cursorLine == 4 && w->cursorColumn == 4);
    SendMessage(w, SHIFT_STATE, 0, 0);
    Cursor(w, 0, 0);
    Key(w, KEY_RIGHT, SHIFT_LEFT);
    Key(w, KEY_RIGHT, SHIFT_LEFT);
    SendMessage(w, SHIFT_STATE, 0, 0);
    EXPECT_TRUE(w->markBeginColumn == 0 && w->markEndColumn == 2);
}

// A terminal reports Shift with each key only: the marking ends between two Shift+Right and
// the next one takes the block up again from the end where the cursor stands.
TEST_F(EditBlocksTest, ShiftMarkingGoesOnAcrossShiftReleases) {
    Window* w = MakeEdit();
    Load(w, Lines);
    Cursor(w, 1, 2);
    for (int i = 0; i < 3; ++i) {
        Key(w, KEY_RIGHT, SHIFT_LEFT);
        SendMessage(w, SHIFT_STATE, 0, 0);
    }
    EXPECT_TRUE(w->markBeginLine == 1 && w->markBeginColumn == 2 && w->markEndLine == 1 && w->markEndColumn == 5);
    for (int i = 0; i < 4; ++i) {
        Key(w, KEY_LEFT, SHIFT_LEFT);
        SendMessage(w, SHIFT_STATE, 0, 0);
    }
    EXPECT_TRUE(w->markBeginColumn == 1 && w->markEndColumn == 2) << w->markBeginColumn << " " << w->markEndColumn;
    Key(w, KEY_LEFT);  // a plain move drops the block
    EXPECT_FALSE(HasBlock(w));
    Key(w, KEY_RIGHT, SHIFT_LEFT);  // and a new marking starts at the cursor
    EXPECT_TRUE(w->markBeginColumn == 0 && w->markEndColumn == 1);
}

TEST_F(EditBlocksTest, DeleteAndUndeleteRestoreTheText) {
    Window* w = MakeEdit();
    Load(w, Lines);
    Mark(w, 3, 1, 1, 2);  // given back to front
    SendMessage(w, COMMAND, ID_DELETETEXT, 0);
    EXPECT_EQ(Text(w), "line0\nliine3\nline4\nline5\n");
    EXPECT_TRUE(w->cursorLine == 1 && w->cursorColumn == 2);
    EXPECT_FALSE(HasBlock(w));
    SendMessage(w, COMMAND, ID_UNDELETE, 0);
    EXPECT_EQ(Text(w), Lines);
    EXPECT_TRUE(w->cursorLine == 1 && w->cursorColumn == 2);
    SendMessage(w, COMMAND, ID_UNDELETE, 0);  // the second does nothing
    EXPECT_EQ(Text(w), Lines);
    Mark(w, 2, 4, 2, 4);  // an empty block
    SendMessage(w, COMMAND, ID_DELETETEXT, 0);
    EXPECT_TRUE(w->undoBuffer.empty());
    SendMessage(w, COMMAND, ID_UNDELETE, 0);
    EXPECT_EQ(Text(w), Lines);
}

TEST_F(EditBlocksTest, ClearBlockKeepsTheNewlines) {
    Window* w = MakeEdit();
    Load(w, Lines);
    Mark(w, 1, 2, 3, 1);
    SendMessage(w, COMMAND, ID_CLEARBLOCK, 0);
    EXPECT_EQ(Text(w), "line0\nli\n\nine3\nline4\nline5\n");
    SendMessage(w, COMMAND, ID_UNDELETE, 0);
    EXPECT_EQ(Text(w), "line0\nline1\nline2\nl\n\nine3\nline4\nline5\n");
    EXPECT_EQ(w->lineCount, 8);
}

// An undelete that does not fit keeps its block for later (the text it would lose is the
// user's).
TEST_F(EditBlocksTest, ARefusedUndeleteKeepsItsText) {
    Window* w = MakeEdit();
    SendMessage(w, TEXT_LIMIT, 20, 0);
    Load(w, "abcdefghij\n");
    Mark(w, 0, 0, 0, 5);
    SendMessage(w, COMMAND, ID_DELETETEXT, 0);
    Type(w, "1234567890123");
    EXPECT_EQ(Text(w), "1234567890123fghij\n");
    SendMessage(w, COMMAND, ID_UNDELETE, 0);
    EXPECT_EQ(backend_.BeepCount(), 1);
    EXPECT_EQ(std::string(w->undoBuffer.begin(), w->undoBuffer.end()), "abcde");
    Mark(w, 0, 0, 0, 9);
    SendMessage(w, COMMAND, ID_DELETETEXT, 0);  // replaces the undo buffer
    EXPECT_EQ(std::string(w->undoBuffer.begin(), w->undoBuffer.end()), "123456789");
}

TEST_F(EditBlocksTest, ReformatFillsTheParagraphToTheWidth) {
    struct Case {
        const char* text;
        s16 line;
        const char* result;
    };
    const Case cases[] = {
        {"aaaa\nbbbb cccc\ndd\n\nnext\n", 0, "aaaa bbbb\ncccc dd\n\nnext\n"},
        {"x\naaaa\nbbbb cccc\ndd\n", 1, "x\naaaa bbbb\ncccc dd\n"},
        {"averyveryverylongword and more\n", 0, "averyveryverylongword\nand more\n"},
        {"\nabc\n", 0, "\nabc\n"},  // a blank line: the cursor goes down only
    };
    for (const Case& c : cases) {
        Restart();
        Window* w = MakeEdit(EDITBOX, MULTI_LINE, 10, 10);
        Load(w, c.text);
        Cursor(w, c.line, 2);
        SendMessage(w, COMMAND, ID_REFORMAT, 0);
        EXPECT_EQ(Text(w), c.result) << c.text;
        EXPECT_TRUE(Sound(w)) << c.text;
    }
}

TEST_F(EditBlocksTest, DraggingMarksAndTheFrameScrolls) {
    Window* w = MakeEdit(EDITBOX, MULTI_LINE, 4, 20);
    std::string text;
    for (int i = 0; i < 10; ++i) text += "line" + std::to_string(i) + "\n";
    Load(w, text);
    Click(w, 1, 1);
    auto [x, y] = Point(w, 3, 2);
    SendMessage(w, MOUSE_MOVE, x, y);
    EXPECT_TRUE(w->markBeginLine == 1 && w->markBeginColumn == 1 && w->markEndLine == 2 && w->markEndColumn == 3);
    EXPECT_TRUE(Lib().marking.marking);
    // The held button on the bottom frame row scrolls and takes the block along.
    SendMessage(w, LEFT_DOWN, x, w->rect.bottom);
    SendMessage(w, LEFT_DOWN, x, w->rect.bottom);
    EXPECT_EQ(w->topLine, 2);
    EXPECT_EQ(w->markEndLine, 5);
    SendMessage(w, BUTTON_UP, x, y);
    EXPECT_FALSE(Lib().marking.marking);
    EXPECT_TRUE(w->markBeginLine == 1 && w->markEndLine == 5);

    // Below the last line the block keeps its end on the last row reached inside the text.
    Restart();
    w = MakeEdit(EDITBOX, MULTI_LINE, 8, 20);
    Load(w, "ab\ncd\nef\n");
    Click(w, 0, 0);
    std::tie(x, y) = Point(w, 1, 2);
    SendMessage(w, MOUSE_MOVE, x, y);
    std::tie(x, y) = Point(w, 1, 6);
    SendMessage(w, MOUSE_MOVE, x, y);
    SendMessage(w, BUTTON_UP, x, y);
    EXPECT_TRUE(w->markEndLine == 2 && w->markEndColumn == 1);
}

TEST_F(EditBlocksTest, TheClipboardCopiesAndPastesBetweenBoxes) {
    Window* a = MakeEdit();
    Load(a, Lines);
    Mark(a, 1, 0, 3, 0);
    CopyBlockToClipboard(a);
    EXPECT_EQ(Text(a), Lines);
    EXPECT_TRUE(HasBlock(a));
    EXPECT_EQ(std::string(ClipboardText(), ClipboardSize()), "line1\nline2\n");
    Window* b = MakeEdit();
    Load(b, "top\nbottom\n");
    Cursor(b, 1, 0);
    EXPECT_EQ(PasteIntoEditBox(b, ClipboardText(), ClipboardSize()), TRUE);
    EXPECT_EQ(Text(b), "top\nline1\nline2\nbottom\n");
    EXPECT_TRUE(b->cursorLine == 1 && b->cursorColumn == 0);
    EXPECT_TRUE(Sound(b));

    ClearMarks(a);
    CopyBlockToClipboard(a);  // no block: the clipboard keeps what it holds
    EXPECT_EQ(ClipboardSize(), 12);
    FreeClipboard();
    EXPECT_EQ(ClipboardText(), nullptr);
    EXPECT_EQ(ClipboardSize(), 12);
    EXPECT_EQ(PasteIntoEditBox(b, ClipboardText(), ClipboardSize()), FALSE);

    Window* small = MakeEdit();
    SendMessage(small, TEXT_LIMIT, 8, 0);
    Type(small, "abcdefg");  // with its '\n': 8 bytes
    EXPECT_EQ(PasteIntoEditBox(small, "xy", 2), FALSE);
    EXPECT_EQ(PasteIntoEditBox(small, "x", 1), TRUE);
    EXPECT_EQ(PasteIntoEditBox(small, "a\0b", 3), FALSE);  // a NUL would cut the text
}

}  // namespace
}  // namespace textwin::testing
