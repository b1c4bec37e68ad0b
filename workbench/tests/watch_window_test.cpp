// The watch window at a pause and outside a run: the lines of every kind of value, the rows
// it grows to and shrinks back from with the editor fitted above it, adding (Ins, Alt+W),
// deleting (Del) and hiding (F6), and the limit of 25 expressions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands.h"
#include "keys.h"
#include "main_menu.h"
#include "normal.h"
#include "paused_workbench.h"
#include "watch_window.h"
#include "window.h"

namespace veskor::workbench {
namespace {

using namespace textwin;
using testing::Key;
using testing::LineOf;

// The watched program. RunTo and LineOf find lines by the two marker comments, so these must stay
// in step with the tests. A pause comes before its line has run: i is still 5 at "pause", 6 at
// "next", and 12 when printf writes it.
const std::string kProgram = std::string(testing::kDeclarations) +
                             "struct pt { int x; int y; };\n"
                             "int twice(int a) { return a * 2; }\n"
                             "int fails(int a) { return 10 / a; }\n"
                             "int main() {\n"
                             "    int i = 5; unsigned char uc = 200; long l = 70000; double d = 2.5;\n"
                             "    int a[3]; char s[10]; int *p; int *np; struct pt pt; int (*fp)();\n"
                             "    a[0] = 1; a[1] = 2; a[2] = 3; strcpy(s, \"hello\");\n"
                             "    p = &i; np = 0; pt.x = 3; pt.y = 4; fp = twice;\n"
                             "    i = i + 1; /* pause */\n"
                             "    i = i * 2; /* next */\n"
                             "    printf(\"%d\\n\", i);\n"
                             "    return 0;\n"
                             "}\n";

struct WatchCase {
    const char* text;
    const char* line;
};
const std::vector<WatchCase> kWatches = {
    {"i", "int i=5"},
    {"uc", "unsigned char uc=200 (0xc8)"},
    {"l", "long l=70000"},
    {"d", "float d=2.5"},
    {"a", "int a[3]=1,2,3"},
    {"s", "char s[10]=\"hello\""},
    {"p", "int *p->5"},
    {"np", "int *np=NULL"},
    {"pt", "struct pt pt"},
    {"fp", "int (*fp)()"},
    {"fails(0)", "fails(0) ??"},
};

class WatchWindow : public testing::PausedWorkbench {
protected:
    // The keys are queued first because AddWatch opens the box and reads them before it returns.
    // Keys that a test scripts ahead of Add reach the box before the text.
    void Add(const std::string& text) {
        Type(text);
        Script({Key{KEY_ENTER}});
        AddWatch();
    }
    // Takes the command's two steps in order: the check mark in the menu flips first, then the
    // window is toggled.
    void ToggleF6() {
        ToggleCommandCheck(&MainMenu(), ID_WATCH);
        ToggleWatchWindow();
    }
    // The lines inside the frame: the height less the top and the bottom border.
    s16 Rows() const { return Wb().watchWnd->height - 2; }
};

TEST_F(WatchWindow, EveryKindOfValueShowsItsLineAtAPause) {
    // Added before the run: nothing is evaluated yet.
    for (const WatchCase& c : kWatches) StoreWatch(c.text);
    RefreshWatches();
    std::vector<std::string> before, atPause;
    for (const WatchCase& c : kWatches) before.push_back(std::string(c.text) + " ??");
    EXPECT_EQ(WatchLines(), before);

    std::vector<std::string> expected;
    for (const WatchCase& c : kWatches) expected.push_back(c.line);
    // The callback runs while the program is paused, so the lines are copied there and compared
    // after the run has ended.
    const std::int16_t result = RunTo(kProgram, "/* pause */", [&](interp::Interpreter&) {
        atPause = WatchLines();
        // The first line on the screen, inside the window's frame.
        EXPECT_EQ(Row(Wb().watchWnd->rect.top + 1, 1, 7), "int i=5");
        // Lets the program run on to its end, so that RunTo can return main's 0 and printf has
        // written its output.
        Wb().control.Run();
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(atPause, expected);
    // The call that failed inside the watch left the run as it was.
    EXPECT_EQ(host_->Output(), "12\n");
    EXPECT_EQ(Wb().interp->errorNumber, 0);
    UpdateWatches();
    EXPECT_EQ(WatchLines(), before);
}

TEST_F(WatchWindow, AWatchWithAFailingCallLeavesTheProgramToStepOn) {
    StoreWatch("fails(0)");
    StoreWatch("i");
    RefreshWatches();
    std::vector<std::vector<std::string>> seen;
    std::vector<std::int16_t> lines;
    // Step makes the program pause again at the next line, so the callback runs once for each
    // pause and appends one entry to both vectors.
    RunTo(kProgram, "/* pause */", [&](interp::Interpreter& in) {
        seen.push_back(WatchLines());
        lines.push_back(in.ctx.Curline);
        Wb().control.Step();
    });
    // Guards the indexing below: the marked line, the one after it and at least one more pause.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(lines[0], LineOf(kProgram, "/* pause */"));
    EXPECT_EQ(lines[1], LineOf(kProgram, "/* next */"));
    EXPECT_EQ(seen[0], (std::vector<std::string>{"fails(0) ??", "int i=5"}));
    // The step has run i = i + 1, so the second pause shows 6, and the failing call before it in
    // the list has not stopped that update.
    EXPECT_EQ(seen[1], (std::vector<std::string>{"fails(0) ??", "int i=6"}));
    EXPECT_EQ(host_->Output(), "12\n");
}

TEST_F(WatchWindow, RowsGrowToFiveAndShrinkBackWithTheEditorFitted) {
    // The application window ends at row 24 with its status bar: the watch window's frame
    // ends on row 23 and the editor just above the watch window's top.
    const std::vector<s16> rowsAfterAdding = {2, 2, 3, 4, 5, 5, 5};
    for (std::size_t n = 0; n < rowsAfterAdding.size(); ++n) {
        SCOPED_TRACE(n + 1);
        Add("v" + std::to_string(n));
        ASSERT_NE(Wb().watchWnd, nullptr);
        EXPECT_EQ(Rows(), rowsAfterAdding[n]);
        EXPECT_EQ(Wb().watchWnd->rect.bottom, 23);
        EXPECT_EQ(Wb().watchWnd->rect.top, 23 - rowsAfterAdding[n] - 1);
        EXPECT_EQ(Wb().editWnd->rect.bottom, 24 - rowsAfterAdding[n] - 3);
        // The box and the window it brings up must not keep the focus, or typing would no longer
        // go to the editor.
        EXPECT_EQ(FocusedWindow(), Wb().editWnd);
    }
    // Deleting shrinks the window only once it holds fewer lines than rows.
    const std::vector<s16> rowsAfterDeleting = {5, 5, 4, 3, 2, 2, 2};
    for (std::size_t n = 0; n < rowsAfterDeleting.size(); ++n) {
        SCOPED_TRACE(n);
        SendMessage(Wb().watchWnd, KEY_PRESS, KEY_DEL, 0);
        EXPECT_EQ(Wb().watches.expressions.size(), rowsAfterAdding.size() - n - 1);
        EXPECT_EQ(Rows(), rowsAfterDeleting[n]);
        EXPECT_EQ(Wb().watchWnd->rect.bottom, 23);
        EXPECT_EQ(Wb().editWnd->rect.bottom, 24 - rowsAfterDeleting[n] - 3);
    }
    EXPECT_TRUE(WatchLines().empty());
}

TEST_F(WatchWindow, DelOnAnEmptyListDoesNothing) {
    ToggleF6();
    ASSERT_NE(Wb().watchWnd, nullptr);
    // The key counts as handled even when there is nothing to delete.
    EXPECT_EQ(SendMessage(Wb().watchWnd, KEY_PRESS, KEY_DEL, 0), TRUE);
    EXPECT_TRUE(Wb().watches.expressions.empty());
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Wb().editWnd->rect.bottom, 19);
}

TEST_F(WatchWindow, DeletingTheSelectedLine) {
    struct Case {
        s16 selected;
        std::vector<std::string> left;
        s16 selectedAfter;
    };
    // After a deletion the selection goes up one line, but not above the first: 2 becomes 1, 1
    // becomes 0, and 0 stays 0.
    for (const Case& c : {Case{2, {"a ??", "b ??"}, 1}, Case{0, {"b ??", "c ??"}, 0}, Case{1, {"a ??", "c ??"}, 0}}) {
        SCOPED_TRACE(c.selected);
        // Each case starts from a fresh list of three, since the case before has deleted a line.
        ClearWatches();
        for (const char* text : {"a", "b", "c"}) StoreWatch(text);
        RefreshWatches();
        SendMessage(Wb().watchWnd, SET_SELECTION, c.selected, 0);
        SendMessage(Wb().watchWnd, KEY_PRESS, KEY_DEL, 0);
        EXPECT_EQ(WatchLines(), c.left);
        EXPECT_EQ(SendMessage(Wb().watchWnd, QUERY_SELECTION, 0, 0), c.selectedAfter);
    }
    // The last line left: deleting it leaves no selection to move.
    ClearWatches();
    StoreWatch("only");
    RefreshWatches();
    SendMessage(Wb().watchWnd, KEY_PRESS, KEY_DEL, 0);
    EXPECT_TRUE(WatchLines().empty());
}

TEST_F(WatchWindow, F6TwiceHidesTheWindowAndGivesTheEditorItsHeightBack) {
    Add("i");
    Add("j");
    Add("k");
    ASSERT_TRUE(IsWindowVisible(Wb().watchWnd));
    EXPECT_TRUE(IsCommandChecked(&MainMenu(), ID_WATCH));
    EXPECT_EQ(Wb().editWnd->rect.bottom, 18);
    ToggleF6();
    EXPECT_FALSE(IsWindowVisible(Wb().watchWnd));
    EXPECT_EQ(Wb().editWnd->rect.bottom, 23);
    EXPECT_EQ(FocusedWindow(), Wb().editWnd);
    // The editor is drawn again where the window was.
    EXPECT_NE(Row(21, 1, 3), "k ?");
    // Hiding keeps the window and its expressions, so the second F6 must bring back the same
    // object rather than create another.
    Window* const same = Wb().watchWnd;
    ToggleF6();
    EXPECT_EQ(Wb().watchWnd, same);
    EXPECT_TRUE(IsWindowVisible(Wb().watchWnd));
    EXPECT_EQ(Wb().editWnd->rect.bottom, 18);
    EXPECT_EQ(WatchLines(), (std::vector<std::string>{"i ??", "j ??", "k ??"}));
    EXPECT_EQ(Row(Wb().watchWnd->rect.top, 0, 79).find("Watch Variables") != std::string::npos, true);
}

TEST_F(WatchWindow, AddingWhileHiddenShowsTheWindowAndKeepsTheEditorFocused) {
    // The first toggle brings the window up and the second hides it, so Add meets a window that
    // exists but is not visible.
    ToggleF6();
    ToggleF6();
    ASSERT_FALSE(IsWindowVisible(Wb().watchWnd));
    Add("x");
    EXPECT_TRUE(IsWindowVisible(Wb().watchWnd));
    EXPECT_TRUE(IsCommandChecked(&MainMenu(), ID_WATCH));
    EXPECT_EQ(FocusedWindow(), Wb().editWnd);
    EXPECT_EQ(WatchLines(), std::vector<std::string>{"x ??"});
}

TEST_F(WatchWindow, TheAddBoxOffersTheLastTextAndCancelAddsNothing) {
    Add("count");
    // The box starts with "count": End and two more letters make a new text.
    Script({Key{KEY_END}});
    Add("er");
    // Esc closes the box without storing the text, and "counter" stays the last text, which the
    // next box offers.
    Script({Key{KEY_ESC}});
    AddWatch();
    // A blank text watches nothing.
    Script({Key{KEY_END}});
    // Seven backspaces, one for each letter of "counter", empty the box before the two blanks are
    // typed.
    Script(std::vector<Key>(7, Key{KEY_BACKSPACE}));
    Add("  ");
    EXPECT_EQ(WatchLines(), (std::vector<std::string>{"count ??", "counter ??"}));
}

TEST_F(WatchWindow, InsInTheWindowAddsAndTheTwentySixthIsRefused) {
    ToggleF6();
    Type("first");
    Script({Key{KEY_ENTER}});
    SendMessage(Wb().watchWnd, KEY_PRESS, KEY_INS, 0);
    EXPECT_EQ(WatchLines(), std::vector<std::string>{"first ??"});
    // "first" and these 24 make the 25 expressions that the list can hold.
    for (int n = 1; n < 25; ++n) StoreWatch("w" + std::to_string(n));
    EXPECT_EQ(Rows(), 5);
    std::string box;
    // Queued ahead of the Enter, so the screen is read while the message box is still up. The
    // lambda fills box only when AddWatch below waits for a key.
    Look([&] {
        for (int y = 0; y < 25; ++y) box += Row(y, 0, 79);
    });
    Script({Key{KEY_ENTER}});
    AddWatch();
    EXPECT_NE(box.find("Too many watch variables"), std::string::npos);
    EXPECT_NE(box.find("Error"), std::string::npos);
    EXPECT_EQ(Wb().watches.expressions.size(), 25u);
    // The refusal has taken exactly the keys that were queued: the one Enter closed the message.
    EXPECT_TRUE(backend_.script.empty());
}

TEST_F(WatchWindow, ClearingReturnsToTwoRows) {
    for (const char* text : {"a", "b", "c", "d"}) Add(text);
    EXPECT_EQ(Rows(), 4);
    // Clearing a visible window leaves it on the screen at its smallest size, so the editor ends
    // on row 19 and not on 23.
    ClearWatches();
    EXPECT_TRUE(Wb().watches.expressions.empty());
    EXPECT_TRUE(WatchLines().empty());
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Wb().watchWnd->rect.bottom, 23);
    EXPECT_EQ(Wb().editWnd->rect.bottom, 19);
    EXPECT_EQ(FocusedWindow(), Wb().editWnd);
    // A hidden window is cleared too, and leaves the editor its full height.
    for (const char* text : {"a", "b", "c"}) Add(text);
    ToggleF6();
    ClearWatches();
    EXPECT_EQ(Wb().editWnd->rect.bottom, 23);
    // The size was reset while the window was hidden, so it comes back with 2 rows and not with
    // the 3 it had.
    ToggleF6();
    EXPECT_EQ(Rows(), 2);
    EXPECT_TRUE(WatchLines().empty());
}

}  // namespace
}  // namespace veskor::workbench
