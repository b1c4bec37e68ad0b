// The EDITOR class: tabs laid out as fill runs and taken back, the cursor passing a run as one
// unit, Del and Backspace removing whole runs and re-filling the next one, tab widths changed on
// a loaded text, and the file's own bytes (0x80-0xFF, the fill and markup bytes, CR LF) kept
// byte for byte through loading, editing elsewhere and saving.
#include <random>

#include "edit_fixture.h"
#include "editor.h"
#include "state.h"
#include "video.h"

namespace textwin::testing {
namespace {

class EditorTest : public EditTest {
protected:
    Window* MakeEditor(s16 rows = 10, s16 columns = 40) { return MakeEdit(EDITOR, MULTI_LINE, rows, columns); }
    static std::string Bytes(std::initializer_list<int> bytes) {
        std::string s;
        for (int b : bytes) s += static_cast<char>(b);
        return s;
    }
};

TEST_F(EditorTest, TabsBecomeFillRunsAndComeBack) {
    Lib().Config.tabWidth = 4;
    Window* w = MakeEditor();
    EXPECT_EQ(SetTextWithTabFill(w, "\tx\tyz\n"), 1);
    EXPECT_EQ(Text(w), Bytes({0x8C, 0x89, 0x89, 0x89, 'x', 0x8C, 0x89, 0x89, 'y', 'z', '\n'}));
    EXPECT_EQ(EditorFileText(w), "\tx\tyz\n");
    RemoveTabFill(w);
    EXPECT_EQ(std::string(TextOf(w)), "\tx\tyz\n");
}

TEST_F(EditorTest, TheCursorPassesARunAsOneUnit) {
    Lib().Config.tabWidth = 4;
    Window* w = MakeEditor();
    Load(w, "\tab\nabcdef\n");
    Key(w, KEY_RIGHT);
    EXPECT_EQ(w->cursorColumn, 4);
    Key(w, KEY_LEFT);
    EXPECT_EQ(w->cursorColumn, 0);
    Cursor(w, 1, 2);
    Key(w, KEY_UP);  // column 2 lies inside the run: the cursor lands on its mark
    EXPECT_EQ(w->cursorColumn, 0);
    Cursor(w, 0, 4);
    Key(w, KEY_BACKSPACE);  // removes the whole run
    EXPECT_EQ(Text(w), "ab\nabcdef\n");
}

TEST_F(EditorTest, DeletingBeforeATabRefillsItAndTabInsertsARun) {
    Lib().Config.tabWidth = 4;
    Window* w = MakeEditor();
    Load(w, "ab\tx\n");
    Cursor(w, 0, 0);
    Key(w, KEY_DEL);
    EXPECT_EQ(Text(w), Bytes({'b', 0x8C, 0x89, 0x89, 'x', '\n'}));  // x stays at column 4
    Load(w, "abcde\n");
    Cursor(w, 0, 5);
    Key(w, KEY_TAB);
    EXPECT_EQ(Text(w), Bytes({'a', 'b', 'c', 'd', 'e', 0x8C, 0x89, 0x89, '\n'}));
    EXPECT_EQ(w->cursorColumn, 8);
    EXPECT_EQ(EditorFileText(w), "abcde\t\n");
}

TEST_F(EditorTest, ChangingTheTabWidthRelaysTheTextWithoutMarkingItChanged) {
    Lib().Config.tabWidth = 4;
    Window* w = MakeEditor(5, 30);
    Load(w, "a\tb\n\tc\n");
    Cursor(w, 1, 4);
    w->textChanged = FALSE;
    RemoveTabFill(w);
    Lib().Config.tabWidth = 8;
    ReloadEditorText(w);
    EXPECT_EQ(Text(w), Bytes({'a',  0x8C, 0x89, 0x89, 0x89, 0x89, 0x89, 0x89, 'b', '\n',
                              0x8C, 0x89, 0x89, 0x89, 0x89, 0x89, 0x89, 0x89, 'c', '\n'}));
    EXPECT_FALSE(w->textChanged);
    EXPECT_TRUE(w->cursorLine == 1 && w->cursorColumn == 0);
}

TEST_F(EditorTest, ATextLongerThanTheLimitIsRefused) {
    Lib().Config.tabWidth = 8;
    Window* w = MakeEditor();
    Load(w, "kept\n");
    SendMessage(w, TEXT_LIMIT, 20, 0);
    EXPECT_EQ(SendMessage(w, REPLACE_TEXT, ToParam("\t\t\tx\n"), 0), 0);
    EXPECT_EQ(Text(w), "kept\n");
    EXPECT_EQ(SetTextWithTabFill(w, std::string_view("a\0b\n", 4)), 0);  // a NUL cannot be held
}

// The fill and markup bytes of a file are held escaped: they never pass for tabs or colours,
// and what is typed of them is escaped too.
TEST_F(EditorTest, TheFilesOwnFillAndMarkupBytesStayText) {
    Lib().Config.tabWidth = 4;
    Window* w = MakeEditor(5, 30);
    const std::string file = Bytes({0x8C, 0x89, 'a', 0xAE, 0x8E, 0x81, 'b', 0xAF, 0x7F, '\t', 'c', '\r', '\n'});
    Load(w, file);
    EXPECT_EQ(EditorFileText(w), file);
    SendMessage(w, PAINT_CLIENT, 0, 0);
    const int y = w->rect.top + 1, x = w->rect.left + 1;
    const unsigned char standard = Attr(x + 20, y);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Attr(x + i, y), standard) << "column " << i;  // no colour switch
    EXPECT_EQ(Char(x, y), 0x7F);
    EXPECT_EQ(Char(x + 1, y), 'L');
    Key(w, KEY_RIGHT);
    EXPECT_EQ(w->cursorColumn, 2);  // an escape pair is one unit
    Key(w, KEY_DEL);
    EXPECT_EQ(EditorFileText(w), file.substr(0, 1) + file.substr(2));
    Key(w, 0xAE);
    Key(w, 0x8C);
    EXPECT_EQ(EditorFileText(w), file.substr(0, 1) + Bytes({0xAE, 0x8C}) + file.substr(2));
}

// Random files with tabs at random columns and every byte but NUL, for every tab width: loading,
// editing elsewhere, a change of tab width and saving give the file back byte for byte.
TEST_F(EditorTest, FileBytesSurviveLoadingEditingAndSaving) {
    std::mt19937 random(118);
    for (s16 width = 1; width <= 8; ++width) {
        for (int round = 0; round < 25; ++round) {
            Restart();
            Lib().Config.tabWidth = width;
            Window* w = MakeEditor(8, 30);
            std::string file = "first line\r\n";
            const int lines = static_cast<int>(random() % 40) + 1;
            for (int i = 0; i < lines; ++i) {
                const int length = static_cast<int>(random() % 50);
                for (int j = 0; j < length; ++j) {
                    const int pick = static_cast<int>(random() % 10);
                    if (pick == 0)
                        file += '\t';
                    else if (pick == 1)
                        file += "\x89\x8c\xae\xaf\x7f\r"[random() % 6];
                    else if (pick < 5)
                        file += static_cast<char>(0x80 + random() % 128);
                    else
                        file += static_cast<char>(1 + random() % 126);
                }
                if (i + 1 < lines || random() % 2) file += random() % 3 ? "\n" : "\r\n";
            }
            ASSERT_EQ(SetTextWithTabFill(w, file), 1);
            ASSERT_EQ(EditorFileText(w), file) << "width " << width;
            // Edit elsewhere: a new first line typed and taken out again, a word typed on line 0.
            Key(w, KEY_CTRL_HOME, SHIFT_CTRL);
            Type(w, "X\tY\n");
            ASSERT_EQ(EditorFileText(w), "X\tY\n" + file);
            Type(w, "ok");  // at the start of the old first line
            ASSERT_EQ(EditorFileText(w), "X\tY\nokfirst line\r\n" + file.substr(12));
            Key(w, KEY_HOME);
            Key(w, KEY_DEL);
            Key(w, KEY_DEL);
            Key(w, KEY_CTRL_HOME, SHIFT_CTRL);
            Key(w, KEY_END, SHIFT_LEFT);
            Key(w, KEY_RIGHT, SHIFT_LEFT);
            SendMessage(w, COMMAND, ID_DELETETEXT, 0);
            ASSERT_EQ(EditorFileText(w), file);
            // Another tab width, as the workbench changes it.
            RemoveTabFill(w);
            ASSERT_EQ(std::string(TextOf(w)), file);
            Lib().Config.tabWidth = static_cast<s16>(9 - width);
            ReloadEditorText(w);
            ASSERT_EQ(EditorFileText(w), file);
            ASSERT_TRUE(Sound(w));
        }
    }
}

TEST_F(EditorTest, ShiftRightMarksARunWhole) {
    Lib().Config.tabWidth = 4;
    Window* w = MakeEditor();
    Load(w, "{\n\treturn\n");
    Cursor(w, 1, 0);
    Key(w, KEY_RIGHT, SHIFT_LEFT);
    SendMessage(w, SHIFT_STATE, 0, 0);
    EXPECT_EQ(w->cursorColumn, 4);
    EXPECT_TRUE(w->markBeginLine == 1 && w->markBeginColumn == 0 && w->markEndLine == 1 && w->markEndColumn == 4)
        << w->markBeginLine << "," << w->markBeginColumn << " " << w->markEndLine << "," << w->markEndColumn;
}
// Through the event loop, with Shift released between the keys as a terminal does.
TEST_F(EditorTest, ShiftRightThroughTheEventLoop) {
    Lib().Config.tabWidth = 4;
    Window* w = MakeEditor();
    Load(w, "{\n\treturn\n");
    Cursor(w, 1, 0);
    backend_.PushKey(KEY_RIGHT, SHIFT_LEFT);
    Drain();
    backend_.PushKey(KEY_RIGHT, SHIFT_LEFT);
    Drain();
    EXPECT_EQ(w->cursorColumn, 5);
    EXPECT_TRUE(w->markBeginLine == 1 && w->markBeginColumn == 0 && w->markEndLine == 1 && w->markEndColumn == 5)
        << w->markBeginLine << "," << w->markBeginColumn << " " << w->markEndLine << "," << w->markEndColumn;
}

}  // namespace
}  // namespace textwin::testing
