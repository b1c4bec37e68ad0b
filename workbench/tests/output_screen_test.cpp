// The output screen and the workbench screen: one of them is up at a time, the output screen
// is kept in the application window's save-under copy between switches and runs, and the
// cursor of each comes back with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <unistd.h>

#include "bios.h"
#include "console.h"
#include "console_fixture.h"
#include "normal.h"

namespace veskor::workbench::testing {
namespace {

using veskor::platform::CellBuffer;

// Switches between the two screens and compares the video cells, the cursor and the stored program
// cursor with what was there before. SetUp draws the workbench and keeps a copy of its cells,
// which ExpectIdeScreen later holds against the live video. The tests switch directly, through the
// console bracket around a library call, or by running small C programs. What passes from one
// switch to the next lives in Wb(): the program's cursor, the step control and the flag that a
// run's output has started.
class OutputScreen : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        Wb().applWnd = MakeMainWindow();
        ASSERT_TRUE(IdeUp());
        // The workbench's caret somewhere in its window, in the insert shape.
        textwin::SetCursorPosition(33, 7);
        textwin::SetCursorShape(textwin::CURSOR_INSERT_SHAPE);
        // Copied after the window is drawn. The check below makes sure the copy differs from a
        // blank screen, since otherwise the later comparisons could not tell the two screens
        // apart.
        ide = machine_.Video();
        ASSERT_FALSE(ide == blank);
    }
    static std::pair<int, int> ProgramCursor() { return {Wb().programCursorX, Wb().programCursorY}; }
    bool IdeUp() const { return textwin::IsWindowVisible(Wb().applWnd) != 0; }
    // Expects the caret where SetUp put it, so a test that moves the caret while the workbench is
    // up cannot use this check.
    void ExpectIdeScreen() {
        EXPECT_TRUE(IdeUp());
        EXPECT_TRUE(machine_.Video() == ide) << "the workbench is not repainted whole";
        EXPECT_EQ(CursorAt(), std::make_pair(33, 7));
        EXPECT_EQ(machine_.CursorShape(), textwin::CURSOR_INSERT_SHAPE);
    }

    const CellBuffer blank{80, 25};
    CellBuffer ide{80, 25};
};

TEST_F(OutputScreen, AtStartItIsTheScreenUnderTheWorkbenchWithTheCursorAtTheTopLeft) {
    ShowOutputScreen();
    EXPECT_FALSE(IdeUp());
    EXPECT_TRUE(machine_.Video() == blank);
    EXPECT_EQ(CursorAt(), std::make_pair(0, 0));
    EXPECT_FALSE(machine_.Cursor().Hidden());
    EXPECT_FALSE(machine_.PointerShown());
    ShowIdeScreen();
    ExpectIdeScreen();
    EXPECT_TRUE(machine_.PointerShown());
}

TEST_F(OutputScreen, WhatTheProgramWroteIsKeptWhileTheWorkbenchIsUp) {
    ShowOutputScreen();
    Wb().console.WriteText("hello\nworld");
    ShowIdeScreen();
    ExpectIdeScreen();
    // The line end takes the cursor to column 0 of row 1 and the five letters of "world" take it
    // to column 5.
    EXPECT_EQ(ProgramCursor(), std::make_pair(5, 1));

    ShowOutputScreen();
    EXPECT_EQ(Line(0), "hello");
    EXPECT_EQ(Line(1), "world");
    EXPECT_EQ(CursorAt(), std::make_pair(5, 1));
    ShowIdeScreen();
    ExpectIdeScreen();
}

TEST_F(OutputScreen, SwitchingToTheScreenThatIsUpChangesNothing) {
    ShowIdeScreen();
    // The workbench was already up, so its caret at column 33 must not be stored as the program's
    // cursor.
    EXPECT_EQ(Wb().programCursorX, 0);
    ExpectIdeScreen();
    ShowOutputScreen();
    // Moves the cursor while the output screen is up. A second switch to the same screen must not
    // put back the stored (0, 0).
    textwin::SetCursorPosition(9, 9);
    ShowOutputScreen();
    EXPECT_EQ(CursorAt(), std::make_pair(9, 9));
    ShowIdeScreen();
    ExpectIdeScreen();
    EXPECT_EQ(ProgramCursor(), std::make_pair(9, 9));
}

TEST_F(OutputScreen, EachRunContinuesOnTheNextLineOfTheLastOnesOutput) {
    // The first console call of a run moves down a line even from the top left corner, which is
    // why row 0 stays empty below. The silent run adds no line, so the third run starts on row 2
    // and ends its "run" on row 3 at column 3.
    EXPECT_EQ(Run("int main() { printf(\"first run\"); return 0; }\n"), 0);
    ExpectIdeScreen();
    EXPECT_EQ(Run("int main() { return 0; }\n"), 0);  // no console call: the screen stays as it was
    EXPECT_EQ(Run("int main() { printf(\"second\\n\"); printf(\"run\"); return 0; }\n"), 0);
    ExpectIdeScreen();
    ShowOutputScreen();
    EXPECT_EQ(Line(0), "");
    EXPECT_EQ(Line(1), "first run");
    EXPECT_EQ(Line(2), "second");
    EXPECT_EQ(Line(3), "run");
    EXPECT_EQ(CursorAt(), std::make_pair(3, 3));
}

TEST_F(OutputScreen, AKeyTypedForTheProgramIsReadOnTheOutputScreen) {
    // Queued before the run, because scanf waits for the keys inside it. The echoed 7 follows the
    // prompt on row 1 and the Enter key ends that row, so 7 * 6 lands on row 2.
    Type("7\r");
    EXPECT_EQ(Run("int main() { int n; printf(\"n? \"); scanf(\"%d\", &n); printf(\"%d\", n * 6); return 0; }\n"), 0);
    ExpectIdeScreen();
    ShowOutputScreen();
    EXPECT_EQ(Line(1), "n? 7");
    EXPECT_EQ(Line(2), "42");
}

// The console bracket around one library call, by the debugger's state.
TEST_F(OutputScreen, ConsoleCallsSwitchScreensWhileSteppedOrEvaluating) {
    struct BracketCase {
        const char* name;
        void (*prepare)(StepControl&);
        bool ideDuringCall;
        bool ideAfterCall;
    };
    // At full speed the bracket leaves the workbench up. A step shows the output screen for the
    // call alone, while a step over leaves it up afterwards. An evaluation brings the workbench
    // back even inside a step over.
    const BracketCase cases[] = {
        {"a run at full speed", [](StepControl&) {}, true, true},
        {"a step", [](StepControl& c) { c.Step(); }, false, true},
        {"a step over", [](StepControl& c) { c.StepOver(); }, false, false},
        {"an evaluation while paused",
         [](StepControl& c) {
             c.Step();
             c.BeginEvaluation();
         },
         false, true},
        {"an evaluation in a step over",
         [](StepControl& c) {
             c.StepOver();
             c.BeginEvaluation();
         },
         false, true},
    };
    Wb().outputStarted = true;  // no fresh line: the run's output is under way
    for (const BracketCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new step control for each case, so that no step or evaluation carries over from the
        // one before.
        Wb().control = StepControl{};
        c.prepare(Wb().control);
        BeginConsoleIo();
        EXPECT_EQ(IdeUp(), c.ideDuringCall);
        // With the workbench still up, the text would land on its cells, so the full-speed case
        // writes nothing.
        if (!c.ideDuringCall) Wb().console.Write(c.name);
        EndConsoleIo();
        EXPECT_EQ(IdeUp(), c.ideAfterCall);
        // Needed after the step over, which leaves the output screen up; in the other cases the
        // workbench is already back.
        ShowIdeScreen();
        EXPECT_TRUE(machine_.Video() == ide) << "written over the workbench";
    }
    ShowOutputScreen();
    // The four names written stand without gaps: Write ends no line, and outputStarted keeps the
    // bracket from starting one. Together they take 71 of the 80 columns.
    EXPECT_EQ(Line(0), "a stepa step overan evaluation while pausedan evaluation in a step over");
}

// While stepping, a call switches screens only when it reaches the console.
TEST_F(OutputScreen, ASteppedCallOnARedirectedStreamKeepsTheWorkbench) {
    const std::string output = "/tmp/h-wbconsole-stepped-" + std::to_string(::getpid()) + ".txt";
    RunCommandLine line;
    line.outputName = output;
    ASSERT_EQ(Wb().redirection.Open(line), 0);
    Wb().control.Step();
    Type("\r");
    const auto& recorder = textwin::testing::TheRecorder();
    // Earlier hides may already be on record, so the difference is what counts. The one hide
    // expected is for getchar, as input is not redirected; both writes go to the file.
    const int hidesBefore = recorder.Count(Wb().applWnd, textwin::HIDE);
    EXPECT_EQ(Run("int main() { printf(\"to the file\"); fprintf(stdout, \"!\"); getchar(); return 0; }\n"), 0);
    Wb().redirection.Close();
    EXPECT_EQ(recorder.Count(Wb().applWnd, textwin::HIDE) - hidesBefore, 1);
    ExpectIdeScreen();
    std::remove(output.c_str());
}

TEST_F(OutputScreen, TheFirstConsoleCallOfARunStartsAFreshLine) {
    ShowOutputScreen();
    Wb().console.Write("prompt>");
    // The cursor stands after "prompt>", so this first bracket moves to row 1. The second finds
    // outputStarted set and lets "b" follow "a".
    BeginConsoleIo();
    Wb().console.Write("a");
    EndConsoleIo();
    BeginConsoleIo();
    Wb().console.Write("b");
    EndConsoleIo();
    EXPECT_EQ(Line(0), "prompt>");
    EXPECT_EQ(Line(1), "ab");
    EXPECT_TRUE(Wb().outputStarted);
}

TEST_F(OutputScreen, ViewShowsTheOutputScreenUntilAKey) {
    ShowOutputScreen();
    Wb().console.WriteText("old output");
    ShowIdeScreen();
    // Pushed beforehand, because ViewOutputScreen does not return until it has a key. It also
    // takes that key, so none is ready afterwards.
    backend_.PushKey('z');
    ViewOutputScreen();
    // What the terminal showed while the key was awaited.
    EXPECT_EQ(backend_.Presented().Read(0, 0), veskor::platform::MakeCell('o', 0x07));
    // The program's cursor stands just after the ten characters of "old output".
    EXPECT_EQ(backend_.PresentedCursor().column, 10);
    EXPECT_FALSE(machine_.IsKeyReady());
    EXPECT_TRUE(IdeUp());
    EXPECT_TRUE(machine_.Video() == ide);
    EXPECT_EQ(CursorAt(), std::make_pair(33, 7));
    EXPECT_FALSE(machine_.Cursor().Hidden());
}

}  // namespace
}  // namespace veskor::workbench::testing
