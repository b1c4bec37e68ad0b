// The EDITBOX class: the text limit and the buffer's growth, the keys of one-line and multi-line
// boxes, words, the click, read-only boxes, large texts, and a random command sequence after
// which the cursor, the block and the line table must always be sound.
#include <random>

#include "edit_fixture.h"
#include "state.h"

namespace textwin::testing {
namespace {

using EditBoxTest = EditTest;

// TEXT_LIMIT counts the text without its closing '\n'. With a limit of 8, the eight letters a to h
// go in and make 9 bytes with the newline; the ninth letter is refused with one beep.
TEST_F(EditBoxTest, TheTextLimitRefusesWithABeepAndKeepsTheText) {
    Window* w = MakeEdit(EDITBOX, 0, 1, 20);
    EXPECT_EQ(SendMessage(w, TEXT_LIMIT, 8, 0), 1);
    Type(w, "abcdefghi");
    EXPECT_EQ(Text(w), "abcdefgh\n");
    EXPECT_EQ(backend_.BeepCount(), 1);
    // 64999 is refused with 0 and 64998 is taken. The field textLimit stores one more than the
    // message gave, because it counts the '\n' too, so it reads 64999 after the second call.
    EXPECT_EQ(SendMessage(w, TEXT_LIMIT, 64999, 0), 0);
    EXPECT_EQ(SendMessage(w, TEXT_LIMIT, 64998, 0), 1);
    EXPECT_EQ(w->textLimit, 64999);
}

// bufferSize goes up only when the text with its '\n' no longer fits. 1 + 62 letters + '\n' is
// exactly 64 bytes and needs no growth; one more letter makes 65 and brings the next step, 128.
TEST_F(EditBoxTest, TheBufferGrowsInStepsOf64) {
    Window* w = MakeEdit();
    EXPECT_EQ(w->bufferSize, 0);
    Key(w, 'a');
    EXPECT_EQ(w->bufferSize, 64);
    Type(w, std::string(62, 'b'));  // 'a', 62 b and the '\n' fill 64 bytes
    EXPECT_EQ(w->bufferSize, 64);
    Key(w, 'c');
    EXPECT_EQ(w->bufferSize, 128);
    EXPECT_EQ(TextLength(w), 65);
    EXPECT_TRUE(Sound(w));
}

TEST_F(EditBoxTest, AOneLineBoxHandsEnterAndTabsToItsParent) {
    Window* parent = MakeWindow(0, 0, 10, 40);
    // Created directly and not through MakeEdit, so that the box gets the recorded window as its
    // parent.
    Window* w = CreateWindow(EDITBOX, nullptr, 2, 2, 1, 20, nullptr, parent, nullptr, VISIBLE);
    SendMessage(w, FOCUS, TRUE, 0);
    Type(w, "ab");
    for (u16 key : {KEY_ENTER, KEY_TAB, KEY_SHIFT_TAB}) Key(w, key);
    Key(w, KEY_UP);
    Drain();
    EXPECT_EQ(Text(w), "ab\n");
    EXPECT_EQ(w->cursorColumn, 2);
    std::vector<Param> keys;
    // Only the parent's key presses are collected, in order of arrival. The exact comparison below
    // also proves that KEY_UP, sent after the other three, was not handed on.
    for (const Received& r : TheRecorder().log)
        if (r.window == parent && r.message == KEY_PRESS) keys.push_back(r.p1);
    EXPECT_EQ(keys, (std::vector<Param>{KEY_ENTER, KEY_TAB, KEY_SHIFT_TAB}));
    Key(w, KEY_RIGHT);  // the cursor stays in its line
    Key(w, KEY_RIGHT);
    EXPECT_EQ(w->cursorColumn, 2);
}

TEST_F(EditBoxTest, DelKeepsTheLastNewlineAndJoinsLines) {
    Window* w = MakeEdit();
    Load(w, "ab\ncd\n");
    Cursor(w, 1, 2);
    Key(w, KEY_DEL);
    EXPECT_EQ(Text(w), "ab\ncd\n");
    Cursor(w, 0, 2);
    Key(w, KEY_DEL);
    EXPECT_EQ(Text(w), "abcd\n");
    EXPECT_EQ(w->lineCount, 1);
    EXPECT_TRUE(w->textChanged);
}

TEST_F(EditBoxTest, TabFillsToTheNextStopWithBlanks) {
    Window* w = MakeEdit();
    Lib().Config.tabWidth = 4;
    Load(w, "abcde\nabcd\n");
    // Blanks run up to the next multiple of tabWidth: from column 5 to 8 is three. Column 4 is
    // itself a stop, so the second Tab puts in a full four, also ending at 8.
    Cursor(w, 0, 5);
    Key(w, KEY_TAB);
    Cursor(w, 1, 4);
    Key(w, KEY_TAB);
    EXPECT_EQ(Text(w), "abcde   \nabcd    \n");
    EXPECT_EQ(w->cursorColumn, 8);
    // Shift+Tab only moves the cursor, back to the stop before it: 6 goes to 4.
    Cursor(w, 0, 6);
    Key(w, KEY_SHIFT_TAB);
    EXPECT_EQ(w->cursorColumn, 4);
}

TEST_F(EditBoxTest, WordMovesStopAtWordStarts) {
    Window* w = MakeEdit();
    Load(w, "abc  def\nxy\n");
    // From inside "abc" the move right skips the rest of the word and both blanks, to the 'd' in
    // column 5. The move left skips them again and stops at column 0.
    Cursor(w, 0, 1);
    Key(w, KEY_CTRL_RIGHT, SHIFT_CTRL);
    EXPECT_EQ(w->cursorColumn, 5);
    Key(w, KEY_CTRL_LEFT, SHIFT_CTRL);
    EXPECT_EQ(w->cursorColumn, 0);
    Cursor(w, 1, 1);
    Key(w, KEY_CTRL_RIGHT, SHIFT_CTRL);  // the end of the text stops it
    EXPECT_EQ(w->cursorColumn, 2);
    Cursor(w, 0, 0);
    Key(w, KEY_CTRL_LEFT, SHIFT_CTRL);  // and so does the start
    EXPECT_TRUE(w->cursorLine == 0 && w->cursorColumn == 0);
}

TEST_F(EditBoxTest, BackspaceAtALineStartJoinsItToTheLineAbove) {
    Window* w = MakeEdit();
    Load(w, "one\ntwo\nthree\nfour\n");
    // The cursor ends where the two lines meet, at column 5, the length of "three". At the very
    // start of the text there is no line above, so the second Backspace must change nothing.
    Cursor(w, 3, 0);
    Key(w, KEY_BACKSPACE);
    EXPECT_EQ(Text(w), "one\ntwo\nthreefour\n");
    EXPECT_EQ(w->cursorLine, 2);
    EXPECT_EQ(w->cursorColumn, 5);
    Cursor(w, 0, 0);
    Key(w, KEY_BACKSPACE);
    EXPECT_EQ(Text(w), "one\ntwo\nthreefour\n");
}

TEST_F(EditBoxTest, MovementKeysOfAMultiLineBox) {
    Window* w = MakeEdit(EDITBOX, MULTI_LINE, 5, 20);
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\n";
    Load(w, text);
    Key(w, KEY_END);
    EXPECT_EQ(w->cursorColumn, 6);
    Key(w, KEY_RIGHT);
    EXPECT_TRUE(w->cursorLine == 1 && w->cursorColumn == 0);
    Key(w, KEY_LEFT);
    EXPECT_TRUE(w->cursorLine == 0 && w->cursorColumn == 6);
    for (int i = 0; i < 6; ++i) Key(w, KEY_DOWN);
    EXPECT_EQ(w->cursorLine, 6);
    EXPECT_EQ(w->topLine, 2);
    EXPECT_EQ(w->cursorRow, 4);
    // A page moves topLine and cursorLine by the same five rows, 2 to 7 and 6 to 11, so the cursor
    // keeps its row.
    Key(w, KEY_PGDN);
    EXPECT_EQ(w->topLine, 7);
    EXPECT_EQ(w->cursorLine, 11);
    Key(w, KEY_CTRL_END, SHIFT_CTRL);
    EXPECT_EQ(w->cursorLine, 29);
    EXPECT_EQ(w->cursorColumn, 7);
    EXPECT_EQ(w->topLine, 25);
    Key(w, KEY_CTRL_HOME, SHIFT_CTRL);
    EXPECT_TRUE(w->cursorLine == 0 && w->cursorColumn == 0 && w->topLine == 0);
    EXPECT_TRUE(Sound(w));
}

TEST_F(EditBoxTest, ClicksPlaceTheCursorInsideTheText) {
    Window* w = MakeEdit(EDITBOX, MULTI_LINE, 5, 20);
    Load(w, "short\nlonger line\nx\n");
    // Column 15 lies past the end of "short" and is pulled back to 5, the column of its '\n'.
    Click(w, 15, 0);
    EXPECT_TRUE(w->cursorLine == 0 && w->cursorColumn == 5);
    // A press can start mouse marking, so each click is released before the next one; otherwise
    // the next press would act on a marking still in progress.
    SendMessage(w, BUTTON_UP, 0, 0);
    Click(w, 3, 1);
    EXPECT_TRUE(w->cursorLine == 1 && w->cursorColumn == 3);
    SendMessage(w, BUTTON_UP, 0, 0);
    Click(w, 2, 4);  // below the last line
    EXPECT_TRUE(w->cursorLine == 1 && w->cursorColumn == 3);
    SendMessage(w, BUTTON_UP, 0, 0);
    w->topLine = 2;
    Click(w, 0, 1);
    EXPECT_TRUE(w->cursorLine == 1 && w->cursorColumn == 3);
    SendMessage(w, BUTTON_UP, 0, 0);
}

TEST_F(EditBoxTest, AppendedTextInAOneLineBoxIsMarkedAndTypingReplacesIt) {
    Window* w = MakeEdit(EDITBOX, 0, 1, 20);
    SendMessage(w, APPEND_LINE, ToParam("hello"), 0);
    EXPECT_EQ(w->cursorColumn, 5);
    EXPECT_TRUE(w->markBeginColumn == 0 && w->markEndColumn == 5);
    Key(w, 'x');
    EXPECT_EQ(Text(w), "x\n");
    char out[8] = {};
    // Fetching at most 7 bytes into the zeroed array of 8 leaves a NUL at the end in any case. The
    // closing '\n' of the text is not part of what is fetched.
    SendMessage(w, FETCH_TEXT, ToParam(out), 7);
    EXPECT_STREQ(out, "x");
}

TEST_F(EditBoxTest, AReadOnlyBoxBeepsAtEditsAndStillMoves) {
    Window* w = MakeEdit(EDITBOX, MULTI_LINE | READ_ONLY);
    Load(w, "abc\ndef\n");
    Type(w, "x");
    for (u16 key : {KEY_DEL, KEY_BACKSPACE, KEY_ENTER, KEY_TAB}) Key(w, key);
    Mark(w, 0, 0, 1, 1);
    for (s16 id : {ID_DELETETEXT, ID_CLEARBLOCK, ID_REFORMAT}) SendMessage(w, COMMAND, id, 0);
    EXPECT_EQ(Text(w), "abc\ndef\n");
    // One beep for each refused edit: the typed x, four keys and three commands make 8. Marking
    // and moving are not edits and add none.
    EXPECT_EQ(backend_.BeepCount(), 8);
    Key(w, KEY_DOWN);
    EXPECT_EQ(w->cursorLine, 1);
}

// A text of 65,000 bytes in 20,000 lines: every key works at its end and the limit holds.
TEST_F(EditBoxTest, ALargeTextEditsWithoutOverflow) {
    Window* w = MakeEdit(EDITBOX, MULTI_LINE, 20, 60);
    std::string text;
    for (int i = 0; i < 15000; ++i) text += "abc\n";
    for (int i = 0; i < 5000; ++i) text += "\n";
    // 15000 lines of 4 bytes and 5000 of one byte: 60000 + 5000.
    ASSERT_EQ(text.size(), 65000u);
    Load(w, text);
    ASSERT_EQ(w->lineCount, 20000);
    Key(w, KEY_CTRL_END, SHIFT_CTRL);
    EXPECT_EQ(w->cursorLine, 19999);
    // Only one more byte fits. The x goes in before the last '\n' and makes 65001; y and z are
    // refused with a beep each.
    Type(w, "xyz");
    EXPECT_EQ(TextLength(w), 65001);
    EXPECT_EQ(backend_.BeepCount(), 2);
    EXPECT_EQ(Text(w).substr(64990), std::string(9, '\n') + "x\n");
    Key(w, KEY_ENTER);  // refused too: nothing lost
    EXPECT_EQ(TextLength(w), 65001);
    // The first Backspace takes the x out, and the second, at the start of an empty line one page
    // up, removes a newline: 65001 - 2 = 64999.
    Key(w, KEY_BACKSPACE);
    Key(w, KEY_PGUP);
    Key(w, KEY_BACKSPACE);
    EXPECT_EQ(TextLength(w), 64999);
    Key(w, KEY_CTRL_HOME, SHIFT_CTRL);
    // The block takes 60000 bytes from the first 15000 lines and 4990 newlines after them, 64990
    // in all. That is far beyond the 32767 an s16 can hold, so a length kept in one would fail
    // here.
    Mark(w, 0, 0, 19990, 0);
    SendMessage(w, COMMAND, ID_DELETETEXT, 0);
    EXPECT_EQ(w->undoBuffer.size(), 64990u);
    SendMessage(w, COMMAND, ID_UNDELETE, 0);
    EXPECT_EQ(TextLength(w), 64999);
    EXPECT_TRUE(Sound(w));
}

// Random commands of every kind on random texts, in every kind of edit box: after each one the
// cursor and the block are inside the text and the line table matches it.
TEST_F(EditBoxTest, RandomCommandsKeepTheCursorAndTheBlockInsideTheText) {
    const u16 keys[] = {KEY_HOME,      KEY_END,      KEY_LEFT,      KEY_RIGHT,     KEY_UP,        KEY_DOWN,
                        KEY_PGUP,      KEY_PGDN,     KEY_CTRL_PGUP, KEY_CTRL_PGDN, KEY_CTRL_LEFT, KEY_CTRL_RIGHT,
                        KEY_CTRL_HOME, KEY_CTRL_END, KEY_BACKSPACE, KEY_DEL,       KEY_ENTER,     KEY_TAB,
                        KEY_SHIFT_TAB, 'a',          ' ',           0x8C,          0x89,          0xAE,
                        0x7F,          'z'};
    // The seed is fixed, so a failure comes back on the next run. All rounds draw from this one
    // generator: an added, removed or reordered draw changes every later round, and a single round
    // cannot be repeated without those before it.
    std::mt19937 random(14);
    for (const s16 classId : {EDITBOX, EDITOR}) {
        for (const u16 attributes : {u16(MULTI_LINE), u16(0), u16(MULTI_LINE | READ_ONLY)}) {
            // Leaves five combinations: three for EDITBOX and the two multi-line ones for EDITOR.
            if (classId == EDITOR && !(attributes & MULTI_LINE)) continue;
            for (int round = 0; round < 150; ++round) {
                Restart();
                Window* w = MakeEdit(classId, static_cast<u16>(attributes | WITH_VSCROLL | WITH_HSCROLL), 6, 12);
                std::string text;
                const int lines = static_cast<int>(random() % 30);
                for (int i = 0; i < lines; ++i) {
                    const int length = static_cast<int>(random() % 25);
                    // The literal holds eight characters, matching the % 8. The escape \x89 ends
                    // before the 'x', which is not a hex digit; a letter from a to f there would
                    // be swallowed by it.
                    for (int j = 0; j < length; ++j) text += "ab \t\x8c\x89xy"[random() % 8];
                    if (i + 1 < lines || random() % 2) text += '\n';
                }
                Load(w, text);
                // In about a third of the rounds the limit lies zero to nine bytes above the text,
                // so that insertions are soon refused in the middle of a sequence.
                if (random() % 3 == 0) SendMessage(w, TEXT_LIMIT, static_cast<Param>(TextLength(w) + random() % 10), 0);
                u16 lastKey = 0;
                for (int step = 0; step < 300; ++step) {
                    const int kind = static_cast<int>(random() % 12);
                    // Columns run from -2 to 13 and rows from -2 to 7 around a box of 6 rows and
                    // 12 columns, so the mouse also hits the frame and points outside. The cast
                    // comes before the subtraction because random() is unsigned and would wrap
                    // below zero.
                    const auto [x, y] =
                        Point(w, static_cast<s16>(random() % 16) - 2, static_cast<s16>(random() % 10) - 2);
                    switch (kind) {
                        case 0:
                        case 1:
                        case 2:
                        case 3: {
                            const s16 shift = random() % 3 == 0 ? SHIFT_LEFT : 0;
                            lastKey = keys[random() % std::size(keys)];
                            Key(w, lastKey, shift);
                            break;
                        }
                        case 4: SendMessage(w, SHIFT_STATE, 0, 0); break;
                        case 5:
                            SendMessage(
                                w, COMMAND,
                                std::array{ID_DELETETEXT, ID_CLEARBLOCK, ID_UNDELETE, ID_REFORMAT}[random() % 4], 0);
                            break;
                        // Press, move and release are drawn independently: a move may come without
                        // a press, and a press may follow another without a release.
                        case 6: SendMessage(w, LEFT_DOWN, x, y); break;
                        case 7: SendMessage(w, MOUSE_MOVE, x, y); break;
                        case 8: SendMessage(w, BUTTON_UP, x, y); break;
                        case 9:
                            SendMessage(
                                w, std::array{SCROLL_LINE, SCROLL_COLUMN, SCROLL_PAGE, SCROLL_SIDEPAGE}[random() % 4],
                                random() % 2, 0);
                            break;
                        case 10:
                            SendMessage(w, PLACE_CARET, static_cast<Param>(random() % 20) - 4,
                                        static_cast<Param>(random() % 12) - 3);
                            break;
                        case 11: {
                            // A text without lines is possible, and the remainder by a lineCount
                            // of 0 would be undefined.
                            if (w->lineCount == 0) break;
                            const auto l1 = static_cast<s16>(random() % w->lineCount),
                                       l2 = static_cast<s16>(random() % w->lineCount);
                            // The + 1 lets a column fall on the end of the line too. The second
                            // end may lie before the first, so blocks given back to front are
                            // covered.
                            Mark(w, l1, static_cast<s16>(random() % (LineSpan(w, l1) + 1)), l2,
                                 static_cast<s16>(random() % (LineSpan(w, l2) + 1)));
                            break;
                        }
                    }
                    // ASSERT ends the test at the first unsound state, as later steps would only
                    // report its consequences. lastKey is the latest key sent and belongs to this
                    // step only when kind is 0 to 3.
                    ASSERT_TRUE(Sound(w)) << "class " << classId << " attributes " << attributes << " round " << round
                                          << " step " << step << " kind " << kind << " key " << lastKey;
                }
            }
        }
    }
}

}  // namespace
}  // namespace textwin::testing
