// The TEXTBOX class: the line rule and the line table, appending, inserting and removing lines
// with the size limit, scrolling and its limits, the thumbs, and lines drawn with a block.
#include <string>

#include "fixture.h"
#include "keys.h"
#include "messages.h"
#include "state.h"
#include "textbox.h"
#include "video.h"

namespace textwin::testing {
namespace {

class TextBoxTest : public LibraryTest {
protected:
    // A bordered box with the given client height; not focused unless asked.
    Window* MakeBox(s16 clientRows = 20, s16 clientColumns = 30, u16 extra = 0) {
        return CreateWindow(TEXTBOX, nullptr, 2, 1, static_cast<s16>(clientRows + 2),
                            static_cast<s16>(clientColumns + 2), nullptr, nullptr, nullptr,
                            static_cast<u16>(WITH_BORDER | VISIBLE | extra));
    }
    static std::string Text(const Window* w) { return TextOf(w); }
    void Lines(Window* w, int n) {
        for (int i = 0; i < n; ++i) SendMessage(w, APPEND_LINE, ToParam(std::to_string(i).c_str()), 0);
    }
};

TEST_F(TextBoxTest, TheLineRule) {
    struct Case {
        const char* text;
        s16 lines;
        s16 widest;
    };
    const Case cases[] = {{"", 0, 0},   {"abc", 1, 3},    {"abc\n", 1, 3},
                          {"\n", 1, 0}, {"a\n\nb", 3, 1}, {"ab\ncdef\n\n", 3, 4}};
    Window* w = MakeBox();
    for (const auto& c : cases) {
        SendMessage(w, REPLACE_TEXT, ToParam(c.text), 0);
        EXPECT_EQ(w->lineCount, c.lines) << c.text;
        EXPECT_EQ(w->widestLine, c.widest) << c.text;
    }
}

TEST_F(TextBoxTest, AppendInsertAndRemoveLines) {
    Window* w = MakeBox();
    EXPECT_EQ(SendMessage(w, APPEND_LINE, ToParam("a"), 0), TRUE);
    // The box adds the '\n' itself; the caller passes the bare text.
    EXPECT_EQ(Text(w), "a\n");
    EXPECT_EQ(w->lineCount, 1);
    EXPECT_EQ(w->widestLine, 1);
    SendMessage(w, APPEND_LINE, ToParam("b"), 0);
    // The last parameter is the index the new line will have, so 0 puts it in front of "a".
    SendMessage(w, INSERT_LINE, ToParam("x"), 0);
    EXPECT_EQ(Text(w), "x\na\nb\n");
    SendMessage(w, REMOVE_LINE, 1, 0);
    EXPECT_EQ(Text(w), "x\nb\n");
    SendMessage(w, REMOVE_LINE, 1, 0);
    EXPECT_EQ(Text(w), "x\n");
    // An index equal to the line count is accepted and puts the line after the last one.
    SendMessage(w, INSERT_LINE, ToParam("end"), 1);
    EXPECT_EQ(Text(w), "x\nend\n");
    SendMessage(w, CLEAR_LINES, 0, 0);
    EXPECT_EQ(w->lineCount, 0);
    EXPECT_EQ(Text(w), "");
}

TEST_F(TextBoxTest, TheSizeLimitRefusesAndKeepsTheText) {
    Window* w = MakeBox();
    const std::string tooLong(65521, 'x');
    EXPECT_EQ(SendMessage(w, APPEND_LINE, ToParam(tooLong.c_str()), 0), FALSE);
    EXPECT_EQ(w->lineCount, 0);
    const std::string big(64999, 'y');  // with its '\n': 65000 bytes
    ASSERT_EQ(SendMessage(w, APPEND_LINE, ToParam(big.c_str()), 0), TRUE);
    const std::string more(600, 'z');
    EXPECT_EQ(SendMessage(w, APPEND_LINE, ToParam(more.c_str()), 0), FALSE);
    SendMessage(w, INSERT_LINE, ToParam(more.c_str()), 0);  // refused: nothing changes
    EXPECT_EQ(TextLength(w), 65000);
    const std::string fits(520, 'f');  // exactly 65520 in total
    EXPECT_EQ(SendMessage(w, APPEND_LINE, ToParam(fits.c_str()), 0), TRUE);
    EXPECT_EQ(TextLength(w), 65521);
    EXPECT_EQ(w->lineCount, 2);
}

TEST_F(TextBoxTest, ScrollingStopsAtItsLimits) {
    Window* w = MakeBox(20, 30);
    Lines(w, 100);
    w->topLine = 75;
    SendMessage(w, SCROLL_PAGE, TRUE, 0);
    EXPECT_EQ(w->topLine, 80);
    SendMessage(w, SCROLL_PAGE, TRUE, 0);
    EXPECT_EQ(w->topLine, 80);
    EXPECT_EQ(SendMessage(w, SCROLL_LINE, TRUE, 0), 0);
    SendMessage(w, SCROLL_ENDS, TRUE, 0);
    EXPECT_EQ(w->topLine, 0);
    EXPECT_EQ(SendMessage(w, SCROLL_LINE, FALSE, 0), 0);
    SendMessage(w, SCROLL_PAGE, FALSE, 0);
    EXPECT_EQ(w->topLine, 0);

    Window* narrow = MakeBox(5, 10);
    SendMessage(narrow, REPLACE_TEXT, ToParam("0123456789abc\nshort"), 0);
    int steps = 0;
    while (SendMessage(narrow, SCROLL_COLUMN, TRUE, 0)) ++steps;
    EXPECT_EQ(steps, 4);  // the column just past the widest line is the last one shown
    EXPECT_EQ(narrow->leftColumn, 4);
    Window* wide = MakeBox(5, 30);
    SendMessage(wide, REPLACE_TEXT, ToParam("narrow"), 0);
    SendMessage(wide, SCROLL_SIDEPAGE, TRUE, 0);
    EXPECT_EQ(wide->leftColumn, 0);
}

TEST_F(TextBoxTest, AKeyThatScrollsNothingGoesOnToTheBase) {
    Window* app = MakeMainWindow();
    Window* w = CreateWindow(TEXTBOX, nullptr, 2, 1, 10, 20, nullptr, app, RecordingHandler, WITH_BORDER | VISIBLE);
    SendMessage(w, APPEND_LINE, ToParam("only"), 0);
    // Creating the box and appending the line send messages too; clearing the log leaves only what
    // follows the key.
    TheRecorder().log.clear();
    // The box has 8 client rows and one line, so the down key finds nothing to scroll.
    SendMessage(w, KEY_PRESS, KEY_DOWN, 0);
    Drain();
    // NORMAL hands a key it does not use to the parent.
    EXPECT_GE(TheRecorder().Count(w, KEY_PRESS), 1);
    EXPECT_EQ(w->topLine, 0);
}

TEST_F(TextBoxTest, ThumbPositions) {
    struct Case {
        s16 track, hidden, offset;
        bool endInView;
        s16 thumb;
    };
    const Case cases[] = {
        {18, 80, 0, false, 1}, {18, 80, 40, false, 11}, {18, 80, 80, true, 18}, {18, 5, 3, false, 2},
        {18, 5, 5, true, 18},  {18, 0, 0, true, 1},     {0, 10, 3, false, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OffsetToThumb(c.track, c.hidden, c.offset, c.endInView), c.thumb) << c.hidden << " " << c.offset;
    EXPECT_EQ(ThumbToOffset(18, 80, 11, 20, 100), 40);
    EXPECT_EQ(ThumbToOffset(18, 80, 18, 20, 100), 80);
    EXPECT_EQ(ThumbToOffset(18, 80, 0, 20, 100), 0);
    EXPECT_EQ(ThumbToOffset(18, -5, 7, 30, 25), 0);  // nothing hidden: stays at 0
}

TEST_F(TextBoxTest, DraggingTheThumbScrolls) {
    Window* w = MakeBox(20, 30, WITH_VSCROLL);
    Lines(w, 100);
    SendMessage(w, PAINT_CLIENT, 0, 0);
    ASSERT_EQ(w->vThumb, 1);
    const s16 x = w->rect.right;
    SendMessage(w, LEFT_DOWN, x, static_cast<s16>(w->rect.top + 2));  // the thumb's cell
    EXPECT_EQ(Lib().VThumbDragging, TRUE);
    SendMessage(w, MOUSE_MOVE, x, static_cast<s16>(w->rect.top + 12));
    EXPECT_EQ(w->vThumb, 11);
    EXPECT_EQ(Char(x, w->rect.top + 12), 0xB2);
    EXPECT_EQ(Char(x, w->rect.top + 2), 0xB0);
    SendMessage(w, BUTTON_UP, x, static_cast<s16>(w->rect.top + 12));
    EXPECT_EQ(w->topLine, 40);
    EXPECT_EQ(Lib().VThumbDragging, FALSE);
    // The arrows scroll by a line, the track by a page.
    SendMessage(w, LEFT_DOWN, x, static_cast<s16>(w->rect.top + 20));
    EXPECT_EQ(w->topLine, 41);
    SendMessage(w, LEFT_DOWN, x, static_cast<s16>(w->rect.top + 19));
    EXPECT_EQ(w->topLine, 61);
}

TEST_F(TextBoxTest, ABlockIsDrawnInTheSelectedColours) {
    Window* w = MakeBox(6, 20);
    SendMessage(w, REPLACE_TEXT, ToParam("line zero\nline one\nline two\nline three\n\nline five"), 0);
    const u8 plain = static_cast<u8>(MakeAttribute(w->colors[STANDARD_COLOR].fg, w->colors[STANDARD_COLOR].bg));
    const u8 selected = static_cast<u8>(MakeAttribute(w->colors[SELECTED_COLOR].fg, w->colors[SELECTED_COLOR].bg));
    ASSERT_NE(plain, selected);
    // Row y of the client area, as 'p' plain and 's' selected for its first n cells.
    auto marks = [&](int row, int n) {
        std::string out;
        for (int x = 0; x < n; ++x) out += Attr(w->rect.left + 1 + x, w->rect.top + 1 + row) == selected ? 's' : 'p';
        return out;
    };
    for (bool swapped : {false, true}) {
        w->markBeginLine = swapped ? 4 : 2, w->markBeginColumn = swapped ? 0 : 5;
        w->markEndLine = swapped ? 2 : 4, w->markEndColumn = swapped ? 5 : 0;
        SendMessage(w, PAINT_CLIENT, 0, 0);
        EXPECT_EQ(marks(2, 10), "pppppssspp");
        EXPECT_EQ(marks(3, 12),
                  "ssssssssssp"
                  "p");
        EXPECT_EQ(marks(4, 3), "spp");  // an empty line inside the block: one selected cell
        EXPECT_EQ(marks(1, 10), "pppppppppp");
    }
    // Scrolled right: the visible part of the block keeps its colours.
    SendMessage(w, REPLACE_TEXT, ToParam("0123456789abcdefghijklmnop"), 0);
    w->markBeginLine = 0, w->markBeginColumn = 4, w->markEndLine = 0, w->markEndColumn = 12;
    w->leftColumn = 10;
    SendMessage(w, PAINT_CLIENT, 0, 0);
    EXPECT_EQ(marks(0, 5),
              "sspp"
              "p");
    EXPECT_EQ(Char(w->rect.left + 1, w->rect.top + 1), 'a');
}

// A line is as wide as it is drawn: colour markup takes no column, so a box exactly as wide as
// the shown text scrolls only to the column just past it.
TEST_F(TextBoxTest, TheWidestLineIsMeasuredAsShown) {
    const struct {
        const char* name;
        const char* text;
        s16 widest;
    } cases[] = {
        {"plain", "0123456789\nab", 10},
        {"one keyword",
         "01\xAE\x8F\x81"
         "2345\xAF"
         "6789",
         10},
        {"two keywords on the second line",
         "short\n\xAE\x8F\x81"
         "ab\xAF"
         "cdef\xAE\x8F\x81"
         "ghij\xAF",
         10},
        {"a reset byte without a switch is drawn as a glyph", "012345678\xAF", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool appended : {false, true}) {
            Window* w = MakeBox(5, 10);
            if (appended) {
                std::string text = c.text;
                for (std::size_t at = 0, nl; at <= text.size(); at = nl + 1) {
                    nl = text.find('\n', at);
                    if (nl == std::string::npos) nl = text.size();
                    SendMessage(w, APPEND_LINE, ToParam(text.substr(at, nl - at).c_str()), 0);
                }
            } else {
                SendMessage(w, REPLACE_TEXT, ToParam(c.text), 0);
            }
            EXPECT_EQ(w->widestLine, c.widest) << (appended ? "appended" : "replaced");
            int steps = 0;
            while (SendMessage(w, SCROLL_COLUMN, TRUE, 0) && steps < 20) ++steps;
            EXPECT_EQ(steps, 1);
        }
    }
}

TEST_F(TextBoxTest, ColourMarkupInTheTextTakesNoColumn) {
    Window* w = MakeBox(3, 20);
    SendMessage(w, REPLACE_TEXT,
                ToParam("ab\xAE\x8F\x81"
                        "cd\xAF"
                        "ef"),
                0);
    const u8 plain = static_cast<u8>(MakeAttribute(w->colors[STANDARD_COLOR].fg, w->colors[STANDARD_COLOR].bg));
    // Scrolled into the coloured part: the switch is repeated in front of the first cell shown.
    for (s16 left : {0, 1, 3}) {
        w->leftColumn = left;
        SendMessage(w, PAINT_CLIENT, 0, 0);
        std::string shown, colours;
        for (int x = 0; x < 6 - left; ++x) {
            shown += static_cast<char>(Char(w->rect.left + 1 + x, w->rect.top + 1));
            colours += Attr(w->rect.left + 1 + x, w->rect.top + 1) == plain  ? 'p'
                       : Attr(w->rect.left + 1 + x, w->rect.top + 1) == 0x1F ? 'c'
                                                                             : '?';
        }
        EXPECT_EQ(shown, std::string("abcdef").substr(static_cast<std::size_t>(left))) << left;
        EXPECT_EQ(colours, std::string("ppccpp").substr(static_cast<std::size_t>(left))) << left;
    }
}

}  // namespace
}  // namespace textwin::testing
