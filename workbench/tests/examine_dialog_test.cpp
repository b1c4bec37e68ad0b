// The Examine dialog over a paused program: a value shown, an assignment that the watch
// window and the rest of the run see, the Modify field closed to values that are no
// objects, and errors that leave the dialog open and the program as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands.h"
#include "dialog.h"
#include "examine_dialog.h"
#include "keys.h"
#include "paused_workbench.h"
#include "watch_window.h"
#include "window.h"

namespace veskor::workbench {
namespace {

using namespace textwin;
using testing::Key;

// Drives the Examine dialog with keys and callbacks queued in advance, because ExamineData returns
// only once the dialog has closed. RunExamining runs the C program to its marked line, lets the
// test queue its script and open the dialog there, then resumes the program and keeps its output.
// LookAtDialog queues a callback that records the dialog's state between keys. The program prints
// its variables after the pause, so the output tells whether an assignment took place; without one
// it is "3 20 1.5 4".
const std::string kProgram = std::string(testing::kDeclarations) +
                             "int count = 4;\n"
                             "int fails(int a) { return 10 / a; }\n"
                             "int bump() { count = count + 1; return count; }\n"
                             "int main() {\n"
                             "    int x = 3; int a[2]; double d = 1.5;\n"
                             "    a[0] = 10; a[1] = 20;\n"
                             "    x = x + 0; /* pause */\n"
                             "    printf(\"%d %d %g %d\\n\", x, a[1], d, count);\n"
                             "    return 0;\n"
                             "}\n";

class Examine : public testing::PausedWorkbench {
protected:
    // What the dialog shows while it is open.
    struct Seen {
        std::string value;
        bool modifyFocused = false;
        bool open = false;
        bool errorBox = false;  // an error box stands over the dialog
        std::string screen;     // every row, one after another
    };
    // The lambda runs later, while ExamineData plays the script, and writes through a reference,
    // so seen must outlive that call. If the dialog is closed by then, the fields other than open
    // keep what they held.
    void LookAtDialog(Seen& seen) {
        Look([&seen] {
            DialogTemplate& t = ExamineDB();
            const ControlSlot* value = FindControlSlot(&t, ID_VALUE, TEXT);
            const ControlSlot* modify = FindControlSlot(&t, ID_CHANGE, EDITBOX);
            seen.open = value != nullptr && value->window != nullptr;
            if (!seen.open) return;
            // An empty buffer has no terminated text to point at, so it counts as an empty string.
            // Of a filled one, only the part before the first newline is kept.
            const char* text = value->window->textBuffer.empty() ? "" : value->window->textBuffer.data();
            seen.value = std::string(text).substr(0, std::string(text).find('\n'));
            seen.modifyFocused = FocusedWindow() == modify->window;
            for (Window* w : LiveWindows())
                if (w->title && *w->title == "Error" && IsLiveWindow(w)) seen.errorBox = true;
            // The low byte of a cell is its character. The 25 rows of 80 make one string of 2000
            // characters, in which a message can be looked up with find.
            for (int y = 0; y < 25; ++y)
                for (int x = 0; x < 80; ++x)
                    seen.screen.push_back(static_cast<char>(platform::CurrentMachine().Video().Read(x, y) & 0xFF));
        });
    }
    void Enter() { Script({Key{KEY_ENTER}}); }

    std::string output;
    // The output is taken after the program has ended, so tests compare it once this has returned
    // and not inside atPause.
    void RunExamining(const std::function<void()>& atPause) {
        const std::int16_t result = RunTo(kProgram, "/* pause */", [&](interp::Interpreter&) {
            atPause();
            Wb().control.Run();
        });
        EXPECT_EQ(result, 0) << Wb().interp->errorMessage;
        output = host_->Output();
    }
};

TEST_F(Examine, ShowsAValueAndAssignsTheModifyText) {
    StoreWatch("x");
    RefreshWatches();
    Seen shown, afterError;
    std::vector<std::string> watchAfter;
    RunExamining([&] {
        Type("x");
        Enter();
        LookAtDialog(shown);
        // The focus has moved to the Modify field by now, so this text is the new value and not
        // more of the item.
        Type("5");
        Enter();
        ExamineData();
        watchAfter = WatchLines();
        EXPECT_TRUE(backend_.script.empty());
    });
    EXPECT_TRUE(shown.open);
    EXPECT_EQ(shown.value, "int x=3");
    EXPECT_TRUE(shown.modifyFocused);
    EXPECT_EQ(watchAfter, std::vector<std::string>{"int x=5"});
    // The marked statement x = x + 0 runs after the assignment and keeps its result, so 5 is
    // printed.
    EXPECT_EQ(output, "5 20 1.5 4\n");
}

TEST_F(Examine, AssignmentsConvertAndReachElementsAndGlobals) {
    struct Case {
        const char* item;
        const char* value;
        const char* shown;
    };
    // The third column is the value before the assignment. Afterwards a[1] is 10 * 3 = 30, d is 7
    // / 2.0 = 3.5 and count is 65, the code of 'A'.
    const std::vector<Case> cases = {
        {"a[1]", "a[0] * 3", "int a[1]=20"},
        {"d", "7 / 2.0", "float d=1.5"},
        {"count", "'A'", "int count=4"},
    };
    std::vector<std::string> shown;
    RunExamining([&] {
        for (const Case& c : cases) {
            Seen seen;
            Type(c.item);
            Enter();
            LookAtDialog(seen);
            Type(c.value);
            Enter();
            // Each case opens its own dialog at the same pause, so the output below carries all
            // three assignments together.
            ExamineData();
            shown.push_back(seen.value);
        }
    });
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(shown[i], cases[i].shown);
    EXPECT_EQ(output, "3 30 3.5 65\n");
}

TEST_F(Examine, ASecondOkWithoutAModifyTextClosesWithoutChange) {
    Seen shown;
    bool returned = false;
    RunExamining([&] {
        Type("x");
        Enter();
        LookAtDialog(shown);
        Enter();
        ExamineData();
        // Reached only if the second Enter closed the dialog, as ExamineData does not return
        // before.
        returned = true;
    });
    EXPECT_TRUE(returned);
    EXPECT_EQ(shown.value, "int x=3");
    EXPECT_EQ(output, "3 20 1.5 4\n");
}

TEST_F(Examine, OkWithAnEmptyItemClosesAtOnce) {
    RunExamining([&] {
        Enter();
        ExamineData();
        EXPECT_TRUE(backend_.script.empty());
        EXPECT_EQ(FindControlSlot(&ExamineDB(), ID_VALUE, TEXT)->window, nullptr);
    });
}

TEST_F(Examine, TheModifyFieldRefusesValuesThatAreNoObjects) {
    // A sum, a constant and the result of a call each have a value but no place to store one. The
    // program is run anew for each item, so the same output is expected every time.
    for (const char* item : {"(x+1)", "7", "fails(2)"}) {
        SCOPED_TRACE(item);
        Seen shown, hotKey, tab;
        RunExamining([&] {
            Type(item);
            Enter();
            LookAtDialog(shown);
            // Neither the hot key nor Tab enter the field.
            Script({textwin::testing::Alt('m')});
            LookAtDialog(hotKey);
            Script({Key{KEY_TAB}});
            LookAtDialog(tab);
            Script({Key{KEY_ESC}});
            ExamineData();
        });
        EXPECT_TRUE(shown.open);
        EXPECT_FALSE(shown.modifyFocused);
        EXPECT_TRUE(hotKey.open);
        EXPECT_FALSE(hotKey.modifyFocused);
        EXPECT_FALSE(tab.modifyFocused);
        EXPECT_EQ(output, "3 20 1.5 4\n");
    }
}

TEST_F(Examine, ChangingTheItemShowsTheNewValueInsteadOfAssigning) {
    Seen first, second;
    RunExamining([&] {
        Type("x");
        Enter();
        LookAtDialog(first);
        // Typed into the Modify field but not assigned, since the item changes before the next
        // Enter; x is still 3 in the output.
        Type("9");
        // Back to the item, which becomes a[0].
        Script({Key{KEY_SHIFT_TAB, SHIFT_LEFT}});
        Script(std::vector<Key>(3, Key{KEY_BACKSPACE}));
        Type("a[0]");
        Enter();
        LookAtDialog(second);
        Script({Key{KEY_ESC}});
        ExamineData();
    });
    EXPECT_EQ(first.value, "int x=3");
    EXPECT_EQ(second.value, "int a[0]=10");
    EXPECT_EQ(output, "3 20 1.5 4\n");
}

TEST_F(Examine, ErrorsKeepTheDialogOpenAndTheProgramWhereItWas) {
    struct Case {
        const char* item;
        const char* value;  // nullptr: the item's evaluation fails
        const char* message;
    };
    for (const Case& c : {Case{"nosuch", nullptr, "unknown identifier"}, Case{"fails(0)", nullptr, "divide by 0"},
                          Case{"a[1]", "fails(0)", "divide by 0"}, Case{"x", "nosuch + 1", "unknown identifier"},
                          Case{"x", "@", "lexical error"}}) {
        SCOPED_TRACE(std::string(c.item) + (c.value ? std::string(" = ") + c.value : ""));
        Seen shown, afterError;
        // The program's text in the editor, its cursor on the first line: an error of the
        // dialog leaves it there.
        SendMessage(Wb().editWnd, REPLACE_TEXT, ToParam(kProgram.c_str()), 0);
        SendMessage(Wb().editWnd, FOCUS, TRUE, 0);
        // Starts at a value other than 0, so the 0 expected below can come only from the pause
        // having been reached.
        std::int16_t errorAfter = -1;
        std::vector<std::int16_t> lines;
        const std::int16_t result = RunTo(kProgram, "/* pause */", [&](interp::Interpreter& in) {
            lines.push_back(in.ctx.Curline);
            // Only the first stop opens the dialog; later ones record their line and step on.
            if (lines.size() == 1) {
                Type(c.item);
                Enter();
                if (c.value != nullptr) {
                    LookAtDialog(shown);
                    Type(c.value);
                    Enter();
                }
                LookAtDialog(afterError);
                // Enter answers the error box; Esc then closes the dialog.
                Look([&] {
                    // Whether an error box is open is known only while the script plays, so these
                    // keys are added from a callback, after the look queued before it has filled
                    // afterError.
                    if (afterError.errorBox) Script({Key{KEY_ENTER}});
                    Script({Key{KEY_ESC}});
                });
                ExamineData();
                errorAfter = in.errorNumber;
            }
            // Stepped on from the pause.
            Wb().control.Step();
        });
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(afterError.open);
        EXPECT_TRUE(afterError.errorBox);
        EXPECT_NE(afterError.screen.find(c.message), std::string::npos);
        // A failed item leaves the value field empty, while a failed assignment leaves the value
        // that was shown before it.
        EXPECT_EQ(afterError.value, c.value != nullptr ? shown.value : "");
        EXPECT_EQ(errorAfter, 0);
        EXPECT_EQ(Wb().editWnd->cursorLine, 0);
        EXPECT_EQ(Wb().editWnd->topLine, 0);
        EXPECT_EQ(host_->Output(), "3 20 1.5 4\n");
        ASSERT_GE(lines.size(), 2u);
        // The step leads from the marked line to the printf on the next one, which shows that the
        // failed evaluation did not move the program's position.
        EXPECT_EQ(lines[1], lines[0] + 1);
    }
}

}  // namespace
}  // namespace veskor::workbench
