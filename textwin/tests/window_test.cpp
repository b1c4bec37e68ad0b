// Window creation, frames, titles, shadows, colour markup, clipping and overlap testing,
// and the screen saved under a window.
#include "config.h"
#include "fixture.h"
#include "rect.h"
#include "state.h"
#include "video.h"

namespace textwin::testing {
namespace {

// The tests put windows at known places and compare screen cells, so the expected columns and rows
// follow from each window's left, top, height and width.
class WindowTest : public LibraryTest {
protected:
    // Fills the screen with a pattern every cell of which differs.
    void PaintPattern() {
        // The colours run from 1 to 7, so a shadow's attribute 8 cannot be mistaken for the
        // pattern. Cell (30, 7) gets colour 37 % 7 + 1 = 3 and letter 97 % 26 = 19, a 'T'.
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 80; ++x)
                machine_.Video().Write(x, y, static_cast<u16>(((x + y) % 7 + 1) << 8 | ('A' + (x * 3 + y) % 26)));
    }
};

TEST_F(WindowTest, PlacementOfNewWindows) {
    // A left or top of -1 centres the window and a height or width of -1 takes the whole screen.
    // The centred case has top (25 - 5) / 2 = 10, and its left is held at 0 because 81 columns do
    // not fit into 80.
    const struct {
        const char* what;
        s16 left, top, height, width;
        bool withParent;
        u16 extra;
        s16 expectLeft, expectTop;
    } cases[] = {
        {"centred and wider than the screen", -1, -1, 5, 81, false, 0, 0, 10},
        {"full screen", 0, 0, -1, -1, false, 0, 0, 0},
        {"left of the parent's client area", 2, 3, 3, 10, true, 0, 11, 6},
        {"far right keeps its left", 70, 8, 3, 20, true, 0, 70, 8},
        {"unclipped keeps its place", 2, 3, 3, 10, true, UNCLIPPED, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The parent's frame starts at (10, 5), so its client area starts at (11, 6). A clipped
        // child asked for at (2, 3) is moved there; one at column 70, beyond the parent's right
        // edge, is not pulled back.
        Window* parent = c.withParent ? MakeWindow(10, 5, 10, 40) : nullptr;
        Window* w = CreateWindow(NORMAL, nullptr, c.left, c.top, c.height, c.width, nullptr, parent, nullptr, c.extra);
        EXPECT_EQ(w->rect.left, c.expectLeft);
        EXPECT_EQ(w->rect.top, c.expectTop);
        EXPECT_EQ(w->width, c.width == -1 ? 80 : c.width);
        EXPECT_EQ(w->height, c.height == -1 ? 25 : c.height);
        // The right edge is inclusive: 81 columns from 0 end at column 80.
        EXPECT_EQ(w->rect.right, w->rect.left + w->width - 1);
        // A new window starts with its restored place equal to its present one.
        EXPECT_EQ(w->restoredRect, w->rect);
        EXPECT_EQ(w->parent, parent);
        if (parent) {
            EXPECT_EQ(parent->lastChild, w);
        }
    }
}

TEST_F(WindowTest, ClassAttributesAndHandlersAreInherited) {
    Window* w = CreateWindow(POPDOWNMENU, nullptr, 0, 0, 3, 10, nullptr, nullptr, nullptr, 0);
    // The window was created with no attributes of its own, so all three come from its class or
    // the classes below it.
    EXPECT_EQ(w->attributes & (WITH_BORDER | UNCLIPPED | SAVES_UNDER), WITH_BORDER | UNCLIPPED | SAVES_UNDER);
    EXPECT_TRUE(ClassDerivesFrom(w, LISTBOX));
    EXPECT_TRUE(ClassDerivesFrom(w, TEXTBOX));
    EXPECT_FALSE(ClassDerivesFrom(w, EDITBOX));
    Window* e = CreateWindow(ERRORBOX, "t", 0, 0, 3, 10, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(e->handler, nullptr);  // a class without a handler of its own
    EXPECT_TRUE(e->attributes & (WITH_TITLE | DRAGGABLE));
    // With no handler in its own class the call must go on to the base classes; the window's own
    // top left corner is a hit.
    EXPECT_EQ(CallClassHandler(e, HIT_TEST, e->rect.left, e->rect.top), TRUE);  // reaches NormalHandler
}

TEST_F(WindowTest, ClassMarkedForParentColoursWithoutParentKeepsTheMark) {
    Window* lone = CreateWindow(TEXT, nullptr, 0, 0, 1, 5, nullptr, nullptr, nullptr, 0);
    // 0xFF is the mark for taking the parent's colours. With no parent there is nothing to put in
    // its place, so it stays.
    EXPECT_EQ(lone->colors[0].fg, 0xFF);
    Window* dialog = CreateWindow(DIALOG, nullptr, 0, 0, 10, 30, nullptr, nullptr, nullptr, 0);
    Window* label = CreateWindow(TEXT, nullptr, 2, 2, 1, 5, nullptr, dialog, nullptr, 0);
    // The same class under a dialog gets real colours at creation, 7 on 1.
    EXPECT_EQ(label->colors[0].fg, 0x07);
    EXPECT_EQ(label->colors[0].bg, 0x01);
}

TEST_F(WindowTest, FrameGlyphsFollowTheFocus) {
    // Five rows and twenty columns from (10, 5) put the right edge at column 29 and the bottom at
    // row 9. The frame is single lines without the focus and double lines with it.
    Window* w = MakeWindow(10, 5, 5, 20);
    EXPECT_EQ(Char(10, 5), 0xDA);
    EXPECT_EQ(Char(29, 5), 0xBF);
    EXPECT_EQ(Char(10, 9), 0xC0);
    EXPECT_EQ(Char(29, 9), 0xD9);
    EXPECT_EQ(Char(15, 5), 0xC4);
    EXPECT_EQ(Char(10, 7), 0xB3);
    EXPECT_EQ(Attr(10, 5), 0x07);  // NORMAL frame colours
    // The focus change alone must redraw the frame; no SHOW or paint message is sent in between.
    SendMessage(w, FOCUS, TRUE, 0);
    EXPECT_EQ(Char(10, 5), 0xC9);
    EXPECT_EQ(Char(29, 9), 0xBC);
    EXPECT_EQ(Char(15, 9), 0xCD);
    EXPECT_EQ(Char(29, 6), 0xBA);
}

TEST_F(WindowTest, TitleIsCentredAndCutAndTheControlBoxStandsAtColumnTwo) {
    Window* w = MakeWindow(0, 0, 4, 12, nullptr, WITH_CONTROL_BOX, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Row(0, 1, 10),
              "A\xF0"
              "CDEFGHIJ");  // cut to width - 2; the control box goes over it
    SetWindowTitle(w, "Hi");
    EXPECT_EQ(Row(0, 1, 10), " \xF0  Hi    ");
    EXPECT_EQ(Attr(5, 0), 0x30);  // title-bar standard colours
    SendMessage(w, FOCUS, TRUE, 0);
    EXPECT_EQ(Attr(5, 0), 0x3F);  // title-bar highlight colours while focused
    Window* tiny = MakeWindow(30, 0, 3, 2, nullptr, 0, "Long");
    EXPECT_EQ(Char(30, 0), 0xDA);
    EXPECT_EQ(Char(31, 0), 0xBF);
    (void)tiny;
}

TEST_F(WindowTest, PaintTitleAnsweredWithZeroLeavesTheTitleRowAlone) {
    PaintPattern();
    // Created without VISIBLE, so that the answer below is in place before the first paint.
    Window* w = CreateWindow(NORMAL, "Title", 10, 5, 5, 20, nullptr, nullptr, RecordingHandler, WITH_BORDER);
    // An answer of 0 to PAINT_TITLE tells the frame drawing to leave the title row out; the
    // corners are still drawn.
    TheRecorder().answers[{w, PAINT_TITLE}] = 0;
    const std::string before = Row(5, 11, 28);
    SendMessage(w, SHOW, 0, 0);
    EXPECT_EQ(Row(5, 11, 28), before);
    EXPECT_EQ(Char(10, 5), 0xDA);
    EXPECT_EQ(Char(10, 9), 0xC0);
}

TEST_F(WindowTest, FrameRepaintOfTheRightColumnOnly) {
    Window* w = MakeWindow(10, 5, 5, 20);
    // Dots over the whole window make every cell that DrawBorder writes stand out.
    for (int y = 5; y <= 9; ++y)
        for (int x = 10; x <= 29; ++x) machine_.Video().Write(x, y, 0x0700 | '.');
    // The rectangle counts from the window's own corner, so column 19 is screen column 29, the
    // right edge, and rows 0 to 4 are its full height.
    Rect r{19, 0, 19, 4};
    DrawBorder(w, &r);
    EXPECT_EQ(Char(29, 5), 0xBF);
    EXPECT_EQ(Char(29, 7), 0xB3);
    EXPECT_EQ(Char(29, 9), 0xD9);
    EXPECT_EQ(Row(9, 10, 28), std::string(19, '.'));  // no bottom line
    EXPECT_EQ(Char(10, 7), '.');
}

TEST_F(WindowTest, ShadowDarkensTheCellsRightAndBelowInColourModeOnly) {
    for (u8 mode : {DISPLAY_COLOR, DISPLAY_MONO}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Each mode starts from a fresh library, so the mode and the pattern have to be set after
        // this.
        Restart();
        Lib().Config.displayMode = mode;
        PaintPattern();
        // Taken before the window appears: the shadow replaces the colour but keeps the letter, so
        // the low byte must survive. The window covers columns 10 to 29 and rows 5 to 9, which
        // puts its shadow in column 30 and row 10.
        const u16 right = Cell(30, 7), below = Cell(15, 10), corner = Cell(30, 10), outside = Cell(10, 10);
        const u16 top = Cell(30, 5);
        Window* w = MakeWindow(10, 5, 5, 20, nullptr, SHADOWED);
        if (mode == DISPLAY_COLOR) {
            EXPECT_EQ(Cell(30, 7), 0x0800 | (right & 0xFF));
            EXPECT_EQ(Cell(15, 10), 0x0800 | (below & 0xFF));
            EXPECT_EQ(Cell(30, 10), 0x0800 | (corner & 0xFF));
            EXPECT_EQ(Cell(30, 5), top);  // the shadow starts one row down
        } else {
            EXPECT_EQ(Cell(30, 7), right);
            EXPECT_EQ(Cell(15, 10), below);
        }
        EXPECT_EQ(Cell(10, 10), outside);  // column 0 of the shadow row stays
        // The covered area includes the shadow's column and row in both modes, even where the
        // shadow is not drawn.
        EXPECT_EQ(ScreenUnderRect(w), (Rect{10, 5, 30, 10}));
    }
}

TEST_F(WindowTest, MarkupChangesColoursAndTabBytesShowAsBlanks) {
    Window* w = MakeWindow(0, 0, 5, 40);
    Lib().TextForeground = 7;
    Lib().TextBackground = 0;
    WindowPutString(w,
                    "ab\xAE\x8E\x81"
                    "cd\xAF"
                    "e",
                    1, 1);
    EXPECT_EQ(Row(1, 1, 5), "abcde");
    EXPECT_EQ(Attr(1, 1), 0x07);
    EXPECT_EQ(Attr(3, 1), 0x1E);
    EXPECT_EQ(Attr(4, 1), 0x1E);
    EXPECT_EQ(Attr(5, 1), 0x07);
    EXPECT_EQ(Char(6, 1), ' ');  // nothing beyond the five cells (client was blank)
    EXPECT_EQ(Lib().TextForeground, 7);
    WindowPutString(w, "x\x8C\x89\x89\x89y", 1, 2);
    EXPECT_EQ(Row(2, 1, 6), "x    y");
    EXPECT_EQ(VisibleLength("ab\xAE\x8E\x81"
                            "cd\xAF"
                            "e"),
              5);
}

TEST_F(WindowTest, RunsAreClippedToTheParentsClientAreaAndTheScreen) {
    Window* parent = MakeWindow(10, 5, 6, 20);
    Window* child = CreateWindow(NORMAL, nullptr, 11, 6, 2, 18, nullptr, parent, nullptr, VISIBLE | UNCLIPPED);
    // A run from two columns left of the parent's client area to two columns right of it.
    Window* clipped = CreateWindow(NORMAL, nullptr, 11, 7, 1, 18, nullptr, parent, nullptr, VISIBLE);
    (void)child;
    // Marks on the parent's frame, one column outside its client area on each side, show whether
    // the run spills over.
    machine_.Video().Write(10, 7, 0x0700 | '#');
    machine_.Video().Write(29, 7, 0x0700 | '#');
    // Column -2 of the child is screen column 9. The first two characters fall left of the client
    // area, so column 11 shows '2', and the run ends at column 28 with its twentieth character,
    // '9'.
    WindowPutString(clipped, "0123456789012345678901", -2, 0);
    EXPECT_EQ(Char(10, 7), '#');
    EXPECT_EQ(Char(11, 7), '2');
    EXPECT_EQ(Char(28, 7), '9');
    EXPECT_EQ(Char(29, 7), '#');

    Window* edge = MakeWindow(70, 15, 3, 10);
    // Starts at screen column 75, so five of the sixteen characters fit before the right edge.
    WindowPutString(edge, "ABCDEFGHIJKLMNOP", 5, 1);
    EXPECT_EQ(Row(16, 75, 79), "ABCDE");
    // The first cell of the next row is where a write past column 79 would land if positions ran
    // on through screen memory.
    const u16 before = Cell(0, 17);
    WindowPutString(edge, "Z", 10, 1);  // at the screen's right edge: nothing, no wrap
    EXPECT_EQ(Cell(0, 17), before);

    // Only the parent is hidden; the child keeps its own VISIBLE flag, so its output has to be
    // stopped by looking at the ancestors.
    SendMessage(parent, HIDE, 0, 0);
    const u16 under = Cell(12, 7);
    WindowPutString(clipped, "zz", 1, 0);
    EXPECT_EQ(Cell(12, 7), under);  // a hidden parent hides its children's output
}

TEST_F(WindowTest, OverlapTestingKeepsWhatLaterSiblingsAndTheirShadowsCover) {
    MakeMainWindow();
    Window* low = MakeWindow(10, 5, 8, 30);
    // Covers columns 20 to 29 and rows 6 to 8, and with the shadow the rectangle reaches column 30
    // and row 9.
    Window* high = MakeWindow(20, 6, 3, 10, nullptr, SHADOWED);
    (void)high;
    Lib().TextForeground = 7;
    {
        // The setting ends with the enclosing block, so the last write of this test is made
        // without it.
        OverlapTestingScope on(true);
        WindowPutString(low, "abcdefghijklmnopqrstuvwxyz", 1, 2);  // row 7 crosses high
        WindowPutString(low, "abcdefghijklmnopqrstuvwxyz", 1, 4);  // row 9: high's shadow row
    }
    EXPECT_EQ(Row(7, 11, 19), "abcdefghi");
    EXPECT_EQ(Char(20, 7), 0xB3);  // high's left frame column
    // The run starts at screen column 11, so column 31, the first one past the covered area, gets
    // the character at index 20, a 'u'.
    EXPECT_EQ(Char(31, 7), 'u');
    EXPECT_EQ(Attr(30, 7), 0x08);  // the shadow column keeps its shadow
    EXPECT_EQ(Char(19, 9), 'i');
    // The shadow itself starts one column further right, so this cell is not darkened, yet the run
    // must skip it.
    EXPECT_EQ(Char(20, 9), ' ');  // the shadow's whole rectangle counts as covered
    EXPECT_EQ(Attr(21, 9), 0x08);
    EXPECT_EQ(Char(31, 9), 'u');
    // Without overlap testing the write goes over the sibling.
    WindowPutString(low, "ZZZZZZZZZZZZZZZ", 1, 2);
    EXPECT_EQ(Char(22, 7), 'Z');
}

TEST_F(WindowTest, ScreenUnderASavesUnderWindowComesBackCellForCell) {
    PaintPattern();
    // A full copy of the screen, so the final comparison covers every cell, including those under
    // the shadow.
    const veskor::platform::CellBuffer before = machine_.Video();
    Window* w = MakeWindow(10, 5, 8, 30, nullptr, SAVES_UNDER | SHADOWED, "Saved");
    // A child drawn over the saved area must vanish with its parent: closing the outer window has
    // to leave no live window behind.
    Window* inner = MakeWindow(12, 7, 3, 10, w);
    (void)inner;
    // Makes sure the windows did change the screen, or the comparison after the close would prove
    // nothing.
    EXPECT_NE(machine_.Video(), before);
    SendMessage(w, CLOSE, 0, 0);
    EXPECT_EQ(machine_.Video(), before);
    EXPECT_EQ(Lib().liveWindows.size(), 0u);
}

TEST_F(WindowTest, FillClientAreaStaysInsideTheFrame) {
    Window* w = MakeWindow(10, 5, 5, 20);
    Lib().Config.colorTable = ColorScheme;
    FillClientArea(w, nullptr, 'x');
    EXPECT_EQ(Row(6, 11, 28), std::string(18, 'x'));
    EXPECT_EQ(Char(10, 6), 0xB3);
    EXPECT_EQ(Char(29, 6), 0xB3);
    EXPECT_EQ(Char(15, 9), 0xC4);
    SendMessage(w, HIDE, 0, 0);
    // A hidden window answers 0 and writes nothing, so the 'x' from the earlier fill is still on
    // the screen.
    EXPECT_EQ(FillClientArea(w, nullptr, 'y'), 0);
    EXPECT_EQ(Char(15, 6), 'x');
}

TEST_F(WindowTest, ScrollBarsReplaceTheFrameWhenAMouseIsPresent) {
    Window* w = CreateWindow(NORMAL, nullptr, 10, 5, 8, 20, nullptr, nullptr, nullptr,
                             WITH_BORDER | WITH_VSCROLL | WITH_HSCROLL);
    // Set before SHOW, so the first painting already uses them. The window spans rows 5 to 12 and
    // columns 10 to 29.
    w->vThumb = 3;
    w->hThumb = 5;
    SendMessage(w, SHOW, 0, 0);
    EXPECT_EQ(Char(29, 6), 0x1E);
    EXPECT_EQ(Char(29, 11), 0x1F);
    // The arrows stand at rows 6 and 11. Thumb 3 is three rows below the upper arrow, at row 9; in
    // the same way thumb 5 is at column 11 + 5 = 16.
    EXPECT_EQ(Char(29, 9), 0xB2);
    EXPECT_EQ(Char(29, 7), 0xB0);
    EXPECT_EQ(Char(11, 12), 0x11);
    EXPECT_EQ(Char(28, 12), 0x10);
    EXPECT_EQ(Char(12, 12), 0xB0);
    EXPECT_EQ(Char(16, 12), 0xB2);
    // Without a mouse a new window loses both scroll bar attributes at creation, so its right edge
    // at column 59 is plain frame.
    backend_.SetMouse(false);
    Window* plain = MakeWindow(40, 5, 8, 20, nullptr, WITH_VSCROLL | WITH_HSCROLL);
    EXPECT_EQ(plain->attributes & (WITH_VSCROLL | WITH_HSCROLL), 0);
    EXPECT_EQ(Char(59, 6), 0xB3);
}

TEST_F(WindowTest, ClientLinesAreCutToTheClientWidthAndPadded) {
    Window* w = MakeWindow(10, 5, 5, 12);  // client width 10
    const struct {
        const char* text;
        s16 x;
        s16 pad;
        const char* expected;  // columns 11..20 of row 6
    } cases[] = {
        {"abcdefghijklmnop", 1, FALSE, "abcdefghij"},  // window column 1 is the client's first
        {"ab", 1, TRUE, "ab        "},
        {"a\xAE\x8E\x81"
         "bcdefghijklm",
         1, FALSE, "abcdefghij"},  // markup takes no cell
        {"xyz", 4, TRUE, "   xyz    "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FillClientArea(w, nullptr, ' ');
        UseStandardColors(w);
        WriteClientLine(w, c.text, c.x, 1, c.pad);
        EXPECT_EQ(Row(6, 11, 20), c.expected);
        EXPECT_EQ(Char(21, 6), 0xB3);  // the frame stays
    }
    FillClientArea(w, nullptr, ' ');
    PutClientChar(w, 'Q', 9, 2);
    PutClientChar(w, 'R', 10, 2);  // past the client width: nothing
    PutClientChar(w, 'S', 0, 3);   // past the client rows: nothing
    EXPECT_EQ(Char(20, 8), 'Q');
    EXPECT_EQ(Char(21, 8), 0xB3);
    EXPECT_EQ(Char(11, 9), 0xC4);
    const char text[] = "0123456789ABC";
    PutClientLine(w, text, 5, 0);
    EXPECT_EQ(Row(6, 16, 20), "01234");
    EXPECT_STREQ(text, "0123456789ABC");
}

TEST_F(WindowTest, HitTestAndVisibleRectClipByAncestorsUpToAnUnclippedOne) {
    Window* main = MakeMainWindow();
    // An unclipped window ends the walk up the ancestors, so main does not limit the two windows
    // below. Its client area is columns 11 to 38 and rows 6 to 13.
    Window* box = MakeWindow(10, 5, 10, 30, nullptr, UNCLIPPED);
    Window* inner = MakeWindow(12, 7, 5, 40, box);
    Window* deep = MakeWindow(14, 8, 3, 60, inner);
    // Forty columns from 12 would reach column 51; the client area of box cuts them at 38.
    EXPECT_EQ(VisibleRect(inner), (Rect{12, 7, 38, 11}));  // cut by box's client area
    EXPECT_EQ(VisibleRect(deep), (Rect{14, 8, 38, 10}));
    EXPECT_EQ(SendMessage(inner, HIT_TEST, 30, 8), TRUE);
    // Column 45 lies within the window's own rectangle but outside its visible part, and only the
    // visible part can be hit.
    EXPECT_EQ(SendMessage(inner, HIT_TEST, 45, 8), FALSE);
    EXPECT_EQ(SendMessage(box, HIT_TEST, 10, 5), TRUE);
    EXPECT_EQ(TopLevelWindow(deep), box);  // the ancestor whose parent is the application window
    EXPECT_EQ(TopLevelWindow(main), main);
    // Null is a permitted argument and gives null back.
    EXPECT_EQ(TopLevelWindow(nullptr), nullptr);
}

TEST_F(WindowTest, ScrollScreenRectMovesOneLineAndBlanksTheVacatedOne) {
    Window* w = MakeWindow(10, 5, 6, 20);
    // Each client row is filled with its own row number, so a digit tells which row its cells came
    // from.
    for (int y = 6; y <= 9; ++y)
        for (int x = 11; x <= 28; ++x) machine_.Video().Write(x, y, static_cast<u16>(0x0700 | ('0' + y)));
    ScrollScreenRect(w, Rect{11, 6, 28, 6}, TRUE);  // one row: nothing
    EXPECT_EQ(Char(11, 6), '6');
    // TRUE moves the contents up: row 6 now shows the 7s, row 8 the 9s, and row 9 is blanked.
    ScrollScreenRect(w, Rect{11, 6, 28, 9}, TRUE);
    EXPECT_EQ(Row(6, 11, 13), "777");
    EXPECT_EQ(Char(11, 8), '9');
    EXPECT_EQ(Cell(11, 9), 0x0720);
    EXPECT_EQ(Char(10, 6), 0xB3);  // outside the rectangle nothing moves
    // FALSE moves them down again, so the 7s go from row 6 to row 7 and row 6 is blanked.
    ScrollScreenRect(w, Rect{11, 6, 28, 9}, FALSE);
    EXPECT_EQ(Cell(20, 6), 0x0720);
    EXPECT_EQ(Char(20, 7), '7');
}

TEST_F(WindowTest, ClientRelativeRectOfTheWholeWindow) {
    Window* framed = MakeWindow(10, 5, 5, 20);
    // The whole window is columns 0 to 19 and rows 0 to 4. An edge at 0 stays at 0, and the far
    // edges drop by one for the frame, to 18 and 3.
    EXPECT_EQ(ClientRelativeRect(framed, PaintRectOf(framed, nullptr)), (Rect{0, 0, 18, 3}));
    Window* shadowed = MakeWindow(40, 5, 5, 20, nullptr, SHADOWED);
    // The shadow adds one column and one row to the rectangle, so each far edge is one larger here
    // and still one larger after the conversion.
    EXPECT_EQ(PaintRectOf(shadowed, nullptr), (Rect{0, 0, 20, 5}));
    EXPECT_EQ(ClientRelativeRect(shadowed, PaintRectOf(shadowed, nullptr)), (Rect{0, 0, 19, 4}));
    Rect inner{5, 2, 9, 3};
    // A rectangle that starts inside the frame has its left and top moved by one, from (5, 2) to
    // (4, 1), while its right and bottom stay as they were.
    EXPECT_EQ(ClientRelativeRect(framed, inner), (Rect{4, 1, 9, 3}));
}

TEST_F(WindowTest, AScreenWiderThanTwoHundredColumnsIsDrawnToItsLastColumn) {
    backend_.Resize({250, 30});
    // The machine takes over the new size when polled, so this must come before any window that is
    // to fill the screen. The width is asserted next because every column below depends on it.
    machine_.Poll();
    ASSERT_EQ(machine_.Video().Width(), 250);
    Window* app = CreateWindow(APPLICATION, "Wide", 0, 0, -1, -1, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(app->width, 250);
    // The desktop fill is checked near the top, in the middle and on the last row, each time in
    // the last column.
    for (int y : {1, 15, 29}) EXPECT_EQ(Char(249, y), 0xB0) << "desktop row " << y;
    EXPECT_EQ(Attr(249, 0), Attr(0, 0)) << "the title row spans the screen";
    Window* w = MakeWindow(0, 2, 5, 250, app, 0, "Framed");
    EXPECT_EQ(Char(249, 2), 0xBF);
    EXPECT_EQ(Char(249, 6), 0xD9);
    EXPECT_EQ(Char(240, 6), 0xC4);
    std::string text;
    // The client area of a framed window 250 columns wide has 248, so the text fills it exactly,
    // and a buffer made for a narrower screen would show as a cut or damaged row.
    for (int i = 0; i < 248; ++i) text.push_back(static_cast<char>('a' + i % 26));
    UseStandardColors(w);
    WriteClientLine(w, text.c_str(), 1, 1, FALSE);
    EXPECT_EQ(Row(3, 1, 248), text);
    FillClientArea(w, nullptr, 'z');
    EXPECT_EQ(Row(4, 1, 248), std::string(248, 'z'));
    // The fill has to end one column before this, leaving the right frame intact.
    EXPECT_EQ(Char(249, 4), 0xB3);
}

}  // namespace
}  // namespace textwin::testing
