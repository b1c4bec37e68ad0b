// The run commands and the statement hook on a real window tree: stepping with the current
// line marked, breakpoint stops and their box, the break key, Step over, the refusal to go
// on after an edit, the error box, and the breakpoint commands painting their lines.
#include "run_fixture.h"

#include "breakpoint_commands.h"
#include "context_switch.h"
#include "errors.h"
#include "keys.h"
#include "machine.h"
#include "message_system.h"
#include "messages.h"
#include "normal.h"
#include "output_screen.h"
#include "run_control.h"
#include "settings.h"
#include "source_lines.h"
#include "watch_window.h"
#include "workbench_host.h"

namespace veskor::workbench::testing {
namespace {

using namespace textwin;

constexpr Key kStep{KEY_F7}, kStepOver{KEY_F8}, kRun{KEY_F9}, kStop{KEY_F4}, kEnter{KEY_ENTER};

bool Shows(const std::string& screen, std::string_view text) {
    return screen.find(text) != std::string::npos;
}

// The program adds 0 and 1, so a run to the end returns 1. Tests that start it expect 1 for a
// finished run and 0 for one that was stopped or refused.
const char* const kLoop =
    "int main()\n"                   // 1
    "{\n"                            // 2
    "    int i, s;\n"                // 3
    "    s = 0;\n"                   // 4
    "    for (i = 0; i < 2; i++)\n"  // 5
    "        s = s + i;\n"           // 6
    "    return s;\n"                // 7
    "}\n";                           // 8

// Checks and scripts are laid down before Start, because Start comes back after the run has ended.
// Each Check is the look at one stop, and the Script after it holds the keys that answer that
// stop.
TEST_F(RunTest, StepStopsOnEachNewLineWithTheCurrentLineMarked) {
    std::vector<s16> stops;
    s16 previous = 0;
    // Twelve pairs are queued for eight expected stops, so a run that stopped too often would add
    // lines to the list and fail the comparison.
    for (int i = 0; i < 12; ++i) {
        Check([&] {
            const s16 line = Wb().control.StepLine();
            stops.push_back(line);
            EXPECT_EQ(LineAttribute(line), Colour(SELECTED_COLOR)) << "line " << line;
            // Zero means that there was no earlier stop. A second stop on the same line is left
            // out, since that line rightly has the mark.
            if (previous != 0 && previous != line) {
                EXPECT_EQ(LineAttribute(previous), Colour(STANDARD_COLOR)) << "line " << previous << " keeps its mark";
            }
            // The editor counts its lines from 0, while the stops are counted from 1.
            EXPECT_EQ(editor_->cursorLine, line - 1) << "the caret is on the paused line";
            EXPECT_FALSE(InProgramContext()) << "a pause is in the workbench's context";
            previous = line;
        });
        Script({kStep});
    }
    EXPECT_EQ(Start(kLoop, true), 1);
    // The body's line and the loop's line alternate; the second statement of a line that
    // was already stopped at runs on.
    EXPECT_EQ(stops, (std::vector<s16>{1, 4, 5, 6, 5, 6, 5, 7}));
    EXPECT_FALSE(Wb().control.Paused());
}

TEST_F(RunTest, AStepRightAfterARunAtFullSpeedStopsAtEachLine) {
    // The run before ends between two looks at the keyboard, with statements left that it
    // would have let pass unasked; the stepped run starts afresh.
    EXPECT_EQ(Start(kLoop, false), 1);
    // The first run was given no checks and no keys, so what is recorded here belongs to the
    // stepped run alone.
    std::vector<s16> stops;
    for (int i = 0; i < 8; ++i) {
        Check([&] { stops.push_back(Wb().control.StepLine()); });
        Script({kStep});
    }
    EXPECT_EQ(Start(kLoop, true), 1);
    EXPECT_EQ(stops, (std::vector<s16>{1, 4, 5, 6, 5, 6, 5, 7}));
}

TEST_F(RunTest, StepOverRunsTheCallsOfTheLineWithoutStoppingInThem) {
    const char* program =
        "int twice(int n)\n"   // 1
        "{\n"                  // 2
        "    n = n * 2;\n"     // 3
        "    return n;\n"      // 4
        "}\n"                  // 5
        "int main()\n"         // 6
        "{\n"                  // 7
        "    int a;\n"         // 8
        "    a = twice(3);\n"  // 9
        "    a = twice(a);\n"  // 10
        "    return a;\n"      // 11
        "}\n";                 // 12
    std::vector<s16> stops;
    // One function serves all the stops, so the order of the recorded lines is the proof of where
    // each key led.
    const auto record = [&] { stops.push_back(Wb().control.StepLine()); };
    // Step into main, over line 9, then step into the call on line 10 and on to its end.
    Check(record);
    Script({kStep});
    Check(record);
    Script({kStepOver});
    for (int i = 0; i < 6; ++i) {
        Check(record);
        Script({kStep});
    }
    // The calls return 6 and then 12, so the call that was stepped over did run.
    EXPECT_EQ(Start(program, true), 12);
    EXPECT_EQ(stops, (std::vector<s16>{6, 9, 10, 1, 3, 4, 11}));
}

TEST_F(RunTest, ABreakpointStopsARunWithItsBoxAndRunGoesOnToTheNext) {
    Load(kLoop);
    editor_->cursorLine = 5;  // line 6
    ToggleBreakpoint();
    int stops = 0;
    Check([&] {
        EXPECT_TRUE(Shows(ScreenText(), "Breakpoint"));
        ++stops;
    });
    Script({kEnter});
    Check([&] {
        EXPECT_EQ(Wb().control.StepLine(), 6);
        // The line is both a breakpoint and the current line, and it is painted in a colour of its
        // own for that, not in either of the two plain ones.
        EXPECT_EQ(LineAttribute(6), HighlightOnSelected()) << "a breakpoint that is the current line";
    });
    Script({kRun});
    Check([&] { ++stops; });
    Script({kEnter});
    // Toggling on the paused line clears its breakpoint: the line is the current line only.
    Check([&] {
        ToggleBreakpoint();
        EXPECT_EQ(Wb().breakpoints.Count(), 0);
        EXPECT_EQ(LineAttribute(6), Colour(SELECTED_COLOR));
    });
    Script({kRun});
    EXPECT_EQ(Start(kLoop, false), 1);
    // This counts boxes, not pauses.
    EXPECT_EQ(stops, 2);
}

TEST_F(RunTest, ARunAtFullSpeedStillStopsAtTheFirstStatementDue) {
    // Each stop is due thousands of statements into the run, many looks at the keyboard
    // apart, and only once: a stop that comes late comes not at all.
    const std::string loop =
        "int getch(void);\n"                // 1
        "int scanf(char *f, ...);\n"        // 2
        "int main()\n"                      // 3
        "{\n"                               // 4
        "    int i, s;\n"                   // 5
        "    s = 0;\n"                      // 6
        "    for (i = 0; i < 3000; i++)\n"  // 7
        "        if (i == 2500)\n"          // 8
        "            s = s + i;\n"          // 9
        "    if (s > 0)\n"                  // 10
        "        READ\n"                    // 11
        "    s = s + 1;\n"                  // 12
        "    return s;\n"                   // 13
        "}\n";                              // 14
    // One run of the loop program. The breakpoint cases and the break key cases share the same two
    // stages, the box and then the pause, and differ in what brings them about.
    struct Case {
        const char* what;
        s16 breakpoint;  // 0 none
        const char* read;
        bool breakKeyRead;  // the read meets the break key
        const char* box;
        s16 stopLine;
    } cases[] = {
        {"a breakpoint inside the loop", 9, "getch();", false, "Breakpoint", 9},
        {"the break key read by getch", 0, "getch();", true, "program interrupted", 12},
        {"the break key in a line read by scanf", 0, "scanf(\"%d\", &i);", true, "program interrupted", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The breakpoint set by the first case would otherwise stop the later cases inside the
        // loop, before their read.
        Wb().breakpoints.DeleteAll();
        if (c.breakpoint != 0) Wb().breakpoints.Set(c.breakpoint);
        if (c.breakKeyRead) Script({Key{kBreakKey, platform::SHIFT_CTRL}});
        Check([&] { EXPECT_TRUE(Shows(ScreenText(), c.box)) << ScreenText(); });
        Script({kEnter});
        Check([&] { EXPECT_EQ(Wb().control.StepLine(), c.stopLine); });
        Script({kStop});
        std::string program = loop;
        program.replace(program.find("READ"), 4, c.read);
        EXPECT_EQ(Start(program, false), 0);
        // An empty list proves that the box and the pause both came. A run that missed its stop
        // would leave its checks behind.
        EXPECT_TRUE(checks_.empty());
    }
}

TEST_F(RunTest, TheBreakKeyInterruptsARunningProgramAndOnlyThen) {
    const char* endless =
        "int main()\n"
        "{\n"
        "    int i;\n"
        "    i = 0;\n"
        "    while (1)\n"
        "        i = i + 1;\n"
        "    return 0;\n"
        "}\n";
    // In the workbench's context the break key is an ordinary key.
    backend_.PushKey(kBreakKey, platform::SHIFT_CTRL);
    machine_.Poll();
    EXPECT_FALSE(TakeBreakKey());
    EXPECT_TRUE(machine_.IsKeyReady());
    // The key that was not taken is still queued and must go, or the run below would start with
    // it.
    machine_.FlushKeys();

    Check([&] {
        EXPECT_TRUE(Shows(ScreenText(), "program interrupted"));
        // The break is turned off at the first box, so that the program is interrupted once and
        // the keys that follow answer the box and the pause.
        backend_.breakWhileRunning = false;
    });
    Script({kEnter});
    Check([&] {
        const s16 line = Wb().control.StepLine();
        EXPECT_TRUE(line == 5 || line == 6) << "stopped in the loop, not on line " << line;
        EXPECT_EQ(LineAttribute(line), Colour(SELECTED_COLOR));
    });
    Script({kStop});
    backend_.breakWhileRunning = true;
    EXPECT_EQ(Start(endless, false), 0);
    EXPECT_EQ(ProgramInterpreter().errorNumber, 0) << "a stopped run ends without an error";
    EXPECT_FALSE(machine_.IsKeyReady()) << "the break key was taken";
}

TEST_F(RunTest, TheBreakKeyEndsAStepThatDoesNotComeBack) {
    const char* program =
        "int spin()\n"                // 1
        "{\n"                         // 2
        "    int i;\n"                // 3
        "    i = 0;\n"                // 4
        "    while (1) i = i + 1;\n"  // 5
        "    return i;\n"             // 6
        "}\n"                         // 7
        "int main()\n"                // 8
        "{\n"                         // 9
        "    spin();\n"               // 10
        "    return 0;\n"             // 11
        "}\n";                        // 12
    struct Case {
        const char* what;
        std::vector<Key> keys;  // from the first stop, each but the last a step to a stop
        s16 brokenAt;
    } cases[] = {
        {"a step into a loop that never leaves its line", {kStep, kStep, kStep, kStep, kStep}, 5},
        {"a step over a call that never returns", {kStep, kStepOver}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty check takes the place of a stop at which there is nothing to look at, so that
        // the later checks meet the right stops.
        Check([] {});
        // The last key is left out here because it leads to no stop of its own; the break has to
        // be arranged first.
        for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) {
            Script({c.keys[i]});
            Check([] {});
        }
        // The last step runs on and on; the user breaks in.
        Check([&] { backend_.breakWhileRunning = true, backend_.readsBeforeBreak = 0; });
        Script({c.keys.back()});
        Check([&] {
            backend_.breakWhileRunning = false;
            EXPECT_TRUE(Shows(ScreenText(), "program interrupted"));
        });
        Script({kEnter});
        Check([&] {
            EXPECT_EQ(Wb().control.StepLine(), c.brokenAt);
            EXPECT_EQ(LineAttribute(c.brokenAt), Colour(SELECTED_COLOR));
        });
        Script({kStop});
        // A program stopped at its pause gives 0.
        EXPECT_EQ(Start(program, true), 0);
        EXPECT_TRUE(checks_.empty());
        // The interrupted step over must not leave its depth behind, where the next run would meet
        // it.
        EXPECT_EQ(ProgramInterpreter().flags.StepOverDepth, 0);
    }
}

// The break key is put behind an ordinary key, so taking it means finding it further back in the
// queue without disturbing what was typed before.
TEST_F(RunTest, TheBreakKeyIsTakenOnlyWhereItMeansSomething) {
    struct Case {
        const char* what;
        bool programContext, evaluating, taken;
    } cases[] = {
        {"editing", false, false, false},
        {"a program running", true, false, true},
        {"an evaluation calling into the paused program", false, true, true},
    };
    for (const Case& c : cases) {
        // The editing case leaves its break key in the queue, so each case begins by emptying it.
        machine_.FlushKeys();
        backend_.PushKey('a');
        backend_.PushKey(kBreakKey, platform::SHIFT_CTRL);
        if (c.programContext) SwitchToProgram();
        if (c.evaluating) Wb().control.BeginEvaluation();
        EXPECT_EQ(TakeBreakKey(), c.taken) << c.what;
        if (c.evaluating) Wb().control.EndEvaluation();
        // The workbench's context is restored before the keys are read, and the evaluation is
        // ended first, so no case hands its state to the next.
        SwitchToIde();
        EXPECT_EQ(machine_.ReadKey().code, 'a') << c.what << ": the key typed before it stays";
        // Once a has been read, a key remains exactly when the break key was not taken.
        EXPECT_EQ(machine_.IsKeyReady(), !c.taken) << c.what;
    }
}

TEST_F(RunTest, ASteppedRunEndingOnAnErrorShowsOnlyTheErrorBox) {
    Load("int main()\n{\n    int z;\n    z = 0;\n    return 5 / z;\n}\n");
    std::vector<s16> stops;
    for (int i = 0; i < 3; ++i) {
        Check([&] { stops.push_back(Wb().control.StepLine()); });
        Script({kStep});
    }
    Check([&] {
        EXPECT_TRUE(Shows(ScreenText(), "divide by 0"));
        EXPECT_TRUE(IsWindowVisible(app_));
    });
    Script({kEnter});
    StepProgram();
    EXPECT_EQ(stops, (std::vector<s16>{1, 4, 5}));
    EXPECT_TRUE(checks_.empty());
    // The error box used up the last scripted key. A further box would have needed a key that is
    // not there.
    EXPECT_TRUE(backend_.script.empty()) << "no exit-code box waited for a key";
    EXPECT_EQ(editor_->cursorLine, 4);
    EXPECT_FALSE(Wb().control.Paused());
}

// The end of a run has two stages: the prompt on the output screen with the workbench hidden, then
// the exit code box over the visible workbench. Each takes one key, and the order of the checks
// fixes the order of the stages.
TEST_F(RunTest, ARunEndsWithThePromptOnTheOutputScreenThenTheExitCode) {
    Load("int main()\n{\n    return 3;\n}\n");
    Check([&] {
        EXPECT_FALSE(IsWindowVisible(app_)) << "the output screen is up";
        EXPECT_TRUE(Shows(ScreenText(), "Press any key to return to Veskor..."));
    });
    Script({Key{' '}});
    Check([&] {
        EXPECT_TRUE(IsWindowVisible(app_));
        EXPECT_TRUE(Shows(ScreenText(), "Program terminated: code 3"));
        EXPECT_FALSE(Shows(ScreenText(), "Press any key")) << "the workbench is over the output screen";
    });
    Script({kEnter});
    RunProgram();
    EXPECT_TRUE(checks_.empty());
    EXPECT_FALSE(Shows(ScreenText(), "Program terminated"));
    // The prompt was blanked on the output screen, which keeps what the run wrote.
    ShowOutputScreen();
    EXPECT_FALSE(Shows(ScreenText(), "Press any key"));
    // The workbench is shown again, so the test ends on the screen it started from.
    ShowIdeScreen();
}

TEST_F(RunTest, WatchLinesShowValuesAtAPauseAndLoseThemWhenTheRunEnds) {
    Load(kLoop);
    StoreWatch("s");
    RefreshWatches();
    EXPECT_TRUE(Shows(ScreenText(), "s ??")) << "no run yet";
    editor_->cursorLine = 6;  // line 7
    ToggleBreakpoint();
    Check([&] { EXPECT_TRUE(Shows(ScreenText(), "Breakpoint")); });
    Script({kEnter});
    Check([&] { EXPECT_TRUE(Shows(ScreenText(), "int s=1")); });
    Script({kRun});
    // This stands for the prompt on the output screen, which has to be answered before the exit
    // code box can appear.
    Check([] {});
    Script({Key{' '}});  // the return prompt
    Check([&] {
        EXPECT_TRUE(Shows(ScreenText(), "Program terminated: code 1"));
        // The value has to be gone while the exit code box is still up, not only after the command
        // has returned.
        EXPECT_TRUE(Shows(ScreenText(), "s ??")) << "the ended run's value is not shown";
        EXPECT_FALSE(Shows(ScreenText(), "int s=1"));
    });
    Script({kEnter});
    RunProgram();
    EXPECT_TRUE(checks_.empty());
}

TEST_F(RunTest, AnEditWhilePausedIsRefusedAndTheRunStartsAgainOnTheNewText) {
    Load(kLoop);
    editor_->textChanged = 1;  // edited before the run: still so afterwards
    Check([] {});
    Script({Key{KEY_END}, Key{' '}});  // typed into the editor while paused
    Script({kRun});
    Check([&] { EXPECT_TRUE(Shows(ScreenText(), kSourceChanged)); });
    Script({kEnter});
    // The refused run ends without its exit code; the kept key starts a new run, which
    // runs to its end: the prompt, then the exit code.
    Script({Key{' '}});
    Check([&] { EXPECT_TRUE(Shows(ScreenText(), "Program terminated: code 1")); });
    Script({kEnter});
    // The command covers the first run and its refusal. The new run comes from the kept key, which
    // is delivered when events are dispatched.
    StepProgram();
    // The number of rounds is limited so that a key that was never posted makes the test fail and
    // not hang.
    for (int i = 0; i < 20 && !checks_.empty(); ++i) DispatchEvents();
    EXPECT_TRUE(checks_.empty());
    EXPECT_FALSE(Wb().control.Paused());
    EXPECT_EQ(editor_->textChanged, 1);
}

TEST_F(RunTest, AnEditWhilePausedRefusesToGoOnAndKeepsTheKey) {
    Check([] {});
    Script({Key{'x'}});                        // typed into the editor while paused
    // Clearing the flag imitates a save. The refusal must still come, so it cannot rest on this
    // flag: the running program no longer matches the text either way.
    Check([&] { editor_->textChanged = 0; });  // and saved
    Script({kRun});
    Check([&] { EXPECT_TRUE(Shows(ScreenText(), kSourceChanged)); });
    Script({kEnter});
    EXPECT_EQ(Start(kLoop, true), 0) << "the refused program was stopped";
    EXPECT_FALSE(Wb().control.Paused());
    // The queue is emptied first, so the one message counted below is the posted key.
    DiscardQueuedMessages();
    EXPECT_TRUE(PostPendingKey());
    ASSERT_EQ(QueuedMessageCount(), 1);
    const QueuedMessage m = TakeQueuedMessage();
    EXPECT_EQ(m.window, editor_);
    EXPECT_EQ(m.message, KEY_PRESS);
    EXPECT_EQ(m.p1, KEY_F9) << "the same command starts again on the new text";
    EXPECT_FALSE(PostPendingKey()) << "the key is posted once";
}

// Both cases end in the same box, but the first error has a line in the program and the second
// arises before any statement runs. The caret moves for the first and stays for the second.
TEST_F(RunTest, TheErrorBoxBeepsAndPutsTheCaretOnTheFailingLine) {
    const char* failing =
        "int main()\n"
        "{\n"
        "    int z;\n"
        "    z = 0;\n"
        "    return 5 / z;\n"
        "}\n";
    struct Case {
        const char* what;
        const char* commandText;
        std::int16_t error;
        const char* text;
        s16 caretLine;  // 0-based; the redirection errors leave the cursor where it was
    } cases[] = {
        {"an error in the program", "", interp::kDivideByZero, "divide by 0", 4},
        {"an input file that cannot be opened", "</nonexistent/in.txt", interp::kStdinRedirectionError,
         "stdin redirection file error", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int beeps = backend_.BeepCount();
        Load(failing);
        Wb().commandText = c.commandText;
        Check([&] {
            const std::string screen = ScreenText();
            EXPECT_TRUE(Shows(screen, " Error "));
            EXPECT_TRUE(Shows(screen, c.text));
            EXPECT_EQ(backend_.BeepCount(), beeps + 1);
            EXPECT_TRUE(IsWindowVisible(app_)) << "the box stands over the workbench";
        });
        Script({kEnter});
        RunProgram();
        EXPECT_TRUE(checks_.empty());
        // The error number is cleared by the time the command returns, so the next command does
        // not start with an old error.
        EXPECT_EQ(ProgramInterpreter().errorNumber, 0);
        EXPECT_EQ(editor_->cursorLine, c.caretLine);
    }
}

TEST_F(RunTest, BreakpointLinesArePaintedAsTheyAreSetMovedAndCleared) {
    std::string text;
    for (int i = 1; i <= 14; ++i) text += "line " + std::to_string(i) + "\n";
    Load(text);
    const auto setAt = [&](s16 line) {
        editor_->cursorLine = static_cast<s16>(line - 1);
        ToggleBreakpoint();
    };
    // The list is compared in ascending order, and then all 14 lines are checked, so a line that
    // kept its colour after its breakpoint moved away is noticed too.
    const auto expectBreakpoints = [&](std::vector<s16> lines) {
        EXPECT_EQ(Wb().breakpoints.Lines(), lines);
        for (s16 line = 1; line <= 14; ++line) {
            const bool set = std::find(lines.begin(), lines.end(), line) != lines.end();
            EXPECT_EQ(LineAttribute(line), set ? Colour(HIGHLIGHT_COLOR) : Colour(STANDARD_COLOR)) << "line " << line;
        }
    };
    setAt(3), setAt(5), setAt(9);
    expectBreakpoints({3, 5, 9});
    ShiftBreakpointsDown(5, 1);  // Enter at the start of line 5
    expectBreakpoints({3, 6, 10});
    ShiftBreakpointsUp(4, 3);  // a block of three line ends from line 4 removed
    expectBreakpoints({3, 7});
    setAt(7);  // F2 again clears it
    expectBreakpoints({3});
    // A second breakpoint is set so that clearing them all has more than one line to repaint.
    setAt(12);
    DeleteAllBreakpoints();
    expectBreakpoints({});
}

TEST_F(RunTest, ATwentySixthBreakpointIsRefusedWithItsBox) {
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "x\n";
    Load(text);
    for (s16 line = 0; line < 25; ++line) {
        editor_->cursorLine = line;
        ToggleBreakpoint();
    }
    // The box opens inside the toggle below, so its check and its key must be queued before that
    // call.
    Check([&] { EXPECT_TRUE(Shows(ScreenText(), "Too many breakpoints")); });
    Script({kEnter});
    editor_->cursorLine = 26;
    ToggleBreakpoint();
    EXPECT_TRUE(checks_.empty());
    EXPECT_EQ(Wb().breakpoints.Count(), 25);
    EXPECT_FALSE(Wb().breakpoints.IsBreakpoint(27));
}

TEST_F(RunTest, FormatSourceLineShowsTheTextFromTheLeftColumnPaddedToTheWidth) {
    SetTabStopWidth(4);
    Load("\tab\nabcdefgh\n\nlast");
    const std::size_t width = static_cast<std::size_t>(ClientWidth(editor_));
    // With tab stops every four columns, a tab at the start of a line becomes four cells: one 0x8C
    // and three 0x89. The text ab therefore begins in column 4.
    const std::string fill = "\x8C\x89\x89\x89";
    struct Case {
        s16 line, leftColumn;
        std::string start;
    } cases[] = {
        {1, 0, fill + "ab"}, {2, 0, "abcdefgh"}, {2, 3, "defgh"}, {2, 20, ""},
        {3, 0, ""},          {4, 0, "last"},     {9, 0, ""},  // beyond the text: blank
    };
    for (const Case& c : cases) {
        editor_->leftColumn = c.leftColumn;
        const std::string line = FormatSourceLine(c.line);
        // The result has the window's width in every case. From column 3 "abcdefgh" gives "defgh"
        // and blanks, and column 20, past the end of the text, gives blanks alone.
        EXPECT_EQ(line, c.start + std::string(width - c.start.size(), ' '))
            << "line " << c.line << " from " << c.leftColumn;
    }
}

TEST_F(RunTest, ScrollToLineCentresALineOutOfView) {
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "l\n";
    Load(text);
    const s16 rows = ClientHeight(editor_);
    struct Case {
        s16 top, line, expectedTop;
    } cases[] = {
        {0, 5, 0},                                 // in view: nothing moves
        {0, 60, static_cast<s16>(60 - rows / 2)},  // below the view
        {50, 3, 0},                                // above, never before the first line
        {10, 11, 10},
        {10, static_cast<s16>(10 + rows), 10},  // the first and last visible lines
        {10, static_cast<s16>(11 + rows), static_cast<s16>(11 + rows - rows / 2)},
    };
    for (const Case& c : cases) {
        editor_->topLine = c.top;
        ScrollToLine(c.line);
        EXPECT_EQ(editor_->topLine, c.expectedTop) << "line " << c.line << " from top " << c.top;
        EXPECT_TRUE(IsLineVisible(c.line));
    }
}

}  // namespace
}  // namespace veskor::workbench::testing
