// Stepping, stepping over, breakpoints, the user's break and Stop, on programs run through
// the run driver with the step control deciding at every statement.
#include <gtest/gtest.h>

#include <vector>

#include "paused_program.h"
#include "step_control.h"

namespace veskor::workbench {
namespace {

using testing::LineOf;
using testing::PausedProgram;
using Lines = std::vector<std::int16_t>;

const std::string kLoop =
    "int printf(char *f, ...);\n"      // 1
    "int sq(int x) {\n"                // 2
    "    int r = x * x;\n"             // 3
    "    return r;\n"                  // 4
    "}\n"                              // 5
    "int main() {\n"                   // 6
    "    int i; int t = 0;\n"          // 7
    "    for (i = 0; i < 2; i++) {\n"  // 8
    "        t += sq(i); t++;\n"       // 9
    "    }\n"                          // 10
    "    printf(\"%d\", t);\n"         // 11
    "    return t;\n"                  // 12
    "}\n";

Lines PausedLines(const PausedProgram& p) {
    Lines lines;
    for (const HookDecision& d : p.host.pauses) lines.push_back(d.line);
    return lines;
}

// Starts a run with the command and runs it to its end; answers the run's result.
std::int16_t RunWith(PausedProgram& p, bool (StepControl::*command)(), const std::string& program = kLoop) {
    EXPECT_TRUE((p.host.control.*command)());
    p.host.control.BeginRun();
    const std::int16_t result = p.Run(program);
    p.host.control.EndRun(p.in.errorNumber);
    return result;
}

TEST(StepControl, StepStopsAtEachNewLineOfTheEditedText) {
    PausedProgram p;  // every pause is stepped on
    EXPECT_EQ(RunWith(p, &StepControl::Step), 3);
    EXPECT_EQ(PausedLines(p), (Lines{6, 7, 8, 9, 2, 3, 4, 9, 8, 9, 2, 3, 4, 9, 8, 11, 12}));
    for (const HookDecision& d : p.host.pauses) EXPECT_EQ(d.pause, PauseReason::Step);
    // Each stop hands back the line marked before.
    EXPECT_EQ(p.host.pauses[1].previousLine, 6);
    EXPECT_EQ(p.host.Output(), "3");
    EXPECT_FALSE(p.host.control.Paused());
}

TEST(StepControl, StepOverRunsTheCallsOfALineWithoutStopping) {
    PausedProgram p;
    p.host.onPause = [&](interp::Interpreter&, const HookDecision&) { p.host.control.StepOver(); };
    EXPECT_EQ(RunWith(p, &StepControl::StepOver), 3);
    EXPECT_EQ(PausedLines(p), (Lines{6, 7, 8, 9, 8, 9, 8, 11, 12}));
    // Each completed step over brings the workbench screen back: the one that started the
    // run, and those from every stop but the last (its return ends the program).
    EXPECT_EQ(p.host.ideScreens, 9);
}

TEST(StepControl, ABreakpointStopsARunAndRunGoesOnAtFullSpeedToTheNext) {
    PausedProgram p;
    p.host.breakpoints.Set(3);
    p.host.breakpoints.Set(11);
    p.host.onPause = [&](interp::Interpreter&, const HookDecision&) { p.host.control.Run(); };
    EXPECT_EQ(RunWith(p, &StepControl::Run), 3);
    EXPECT_EQ(PausedLines(p), (Lines{3, 3, 11}));
    for (const HookDecision& d : p.host.pauses) {
        EXPECT_EQ(d.pause, PauseReason::Breakpoint);
        EXPECT_TRUE(d.showIdeScreen);
    }
}

TEST(StepControl, TheBreakKeyStopsARunAtTheNextStatement) {
    PausedProgram p;
    p.host.breakAfter = 6;
    std::vector<PauseReason> reasons;
    p.host.onPause = [&](interp::Interpreter&, const HookDecision& d) {
        reasons.push_back(d.pause);
        p.host.control.Run();
    };
    EXPECT_EQ(RunWith(p, &StepControl::Run), 3);
    EXPECT_EQ(reasons, std::vector<PauseReason>{PauseReason::Interrupted});
}

TEST(StepControl, StopWhilePausedEndsTheRunWithZero) {
    PausedProgram p;
    p.host.onPause = [&](interp::Interpreter&, const HookDecision& d) {
        if (d.line == 9) {
            EXPECT_EQ(p.host.control.Stop(), 9);
        }
    };
    EXPECT_EQ(RunWith(p, &StepControl::Step), 0);
    EXPECT_EQ(p.in.errorNumber, 0);
    EXPECT_EQ(PausedLines(p), (Lines{6, 7, 8, 9}));
    EXPECT_EQ(p.host.Output(), "");
}

TEST(StepControl, ARunEndingByItselfPromptsAndAStoppedOrSteppedOneDoesNot) {
    StepControl c;
    EXPECT_TRUE(c.Run());
    c.BeginRun();
    EXPECT_TRUE(c.EndRun(0).promptReturn);
    EXPECT_TRUE(c.Run());
    c.BeginRun();
    EXPECT_FALSE(c.EndRun(12).promptReturn);
    EXPECT_TRUE(c.Step());
    c.BeginRun();
    EXPECT_FALSE(c.EndRun(0).promptReturn);
}

TEST(StepControl, HookDecisionsOutsideTheEditedTextAndDuringEvaluations) {
    StepControl c;
    BreakpointTable bp;
    bp.Set(4);
    ASSERT_TRUE(c.Run());
    c.BeginRun();
    EXPECT_EQ(c.OnStatement(bp, 0, 1).pause, PauseReason::None);  // the start-up statement
    // Line 4 of an included file is no breakpoint; the break key waits for the edited text.
    EXPECT_EQ(c.OnStatement(bp, 1, 4).pause, PauseReason::None);
    c.ProgramBreak();
    EXPECT_EQ(c.OnStatement(bp, 2, 7).pause, PauseReason::None);
    EXPECT_EQ(c.OnStatement(bp, 0, 7).pause, PauseReason::Interrupted);
    EXPECT_TRUE(c.Paused());
    // While paused the break key is ignored; an evaluation sees no stops and is ended by it.
    c.ProgramBreak();
    c.BeginEvaluation();
    EXPECT_FALSE(c.Stepping());
    EXPECT_EQ(c.OnStatement(bp, 0, 4).pause, PauseReason::None);
    c.ProgramBreak();
    EXPECT_TRUE(c.OnStatement(bp, 0, 5).interruptEvaluation);
    EXPECT_FALSE(c.OnStatement(bp, 0, 5).interruptEvaluation);
    c.EndEvaluation();
    EXPECT_TRUE(c.Stepping());
    // A break that no statement of the evaluation saw does not outlive it.
    c.BeginEvaluation();
    c.ProgramBreak();
    c.EndEvaluation();
    c.Run();
    EXPECT_EQ(c.OnStatement(bp, 0, 9).pause, PauseReason::None);
}

TEST(StepControl, TheHooksBreakKeyStopsAStepOnItsOwnLineAndEndsAStepOver) {
    StepControl c;
    BreakpointTable bp;
    ASSERT_TRUE(c.Step());
    c.BeginRun();
    EXPECT_EQ(c.OnStatement(bp, 0, 1).pause, PauseReason::None);  // the start-up statement
    EXPECT_EQ(c.OnStatement(bp, 0, 5).pause, PauseReason::Step);
    c.Step();
    // The break key read by the program does nothing to a stepped program; the hook's does.
    c.ProgramBreak();
    EXPECT_EQ(c.OnStatement(bp, 0, 5).pause, PauseReason::None);
    c.UserBreak();
    const HookDecision d = c.OnStatement(bp, 0, 5);
    EXPECT_EQ(d.pause, PauseReason::Interrupted);
    EXPECT_EQ(d.line, 5);
    EXPECT_TRUE(d.showIdeScreen);
    EXPECT_EQ(c.OnStatement(bp, 0, 5).pause, PauseReason::None) << "once";
    // A step over is over at the break.
    c.StepOver();
    EXPECT_TRUE(c.StepOverPending());
    c.UserBreak();
    EXPECT_FALSE(c.StepOverPending());
    EXPECT_EQ(c.OnStatement(bp, 0, 2).pause, PauseReason::Interrupted);
}

TEST(StepControl, AnEditWhilePausedRefusesToGoOnAndKeepsTheKey) {
    StepControl c;
    BreakpointTable bp;
    ASSERT_TRUE(c.Step());
    c.BeginRun();
    c.OnStatement(bp, 0, 1);
    EXPECT_EQ(c.OnStatement(bp, 0, 2).pause, PauseReason::Step);
    EXPECT_FALSE(c.RefuseChangedSource(false, 0x10C3));
    EXPECT_TRUE(c.RefuseChangedSource(true, 0x10C3));
    EXPECT_TRUE(c.StopRequested());
    EXPECT_FALSE(c.EndRun(0).promptReturn);
    EXPECT_EQ(c.TakePendingKey(), 0x10C3);
    EXPECT_EQ(c.TakePendingKey(), 0);
}

// RunsOn lets the host pass over the decision; wherever it holds, the decision must be to
// run on with nothing shown and nothing changed. Each sequence drives the control through
// commands, statements and breaks, and the claim is checked after every one of them.
TEST(StepControl, RunsOnHoldsOnlyWhereNoStatementCouldStop) {
    enum class Op {
        Run,
        Step,
        StepOver,
        Stop,
        BeginRun,
        EndRun,
        Statement,
        ProgramBreak,
        UserBreak,
        Evaluate,
        Done,
        Breakpoint
    };
    struct Case {
        const char* what;
        std::vector<Op> ops;
        bool runsOnAtEnd;
    } cases[] = {
        {"a run past its start-up statement", {Op::Run, Op::BeginRun, Op::Statement, Op::Statement}, true},
        {"a run at its start-up statement", {Op::Run, Op::BeginRun}, false},
        {"the program's break key", {Op::Run, Op::BeginRun, Op::Statement, Op::ProgramBreak}, false},
        {"the hook's break key", {Op::Run, Op::BeginRun, Op::Statement, Op::UserBreak}, false},
        {"the break taken, paused", {Op::Run, Op::BeginRun, Op::Statement, Op::UserBreak, Op::Statement}, false},
        {"run on after a break",
         {Op::Run, Op::BeginRun, Op::Statement, Op::ProgramBreak, Op::Statement, Op::Run, Op::Statement},
         true},
        {"a breakpoint set", {Op::Run, Op::BeginRun, Op::Statement, Op::Breakpoint}, false},
        {"stepping", {Op::Step, Op::BeginRun, Op::Statement, Op::Statement}, false},
        {"a step over", {Op::Step, Op::BeginRun, Op::Statement, Op::Statement, Op::StepOver}, false},
        {"an evaluation", {Op::Run, Op::BeginRun, Op::Statement, Op::Evaluate}, false},
        {"an evaluation ended", {Op::Run, Op::BeginRun, Op::Statement, Op::Evaluate, Op::Done}, true},
        {"stopped while paused", {Op::Step, Op::BeginRun, Op::Statement, Op::Statement, Op::Stop}, false},
        {"a run ended", {Op::Run, Op::BeginRun, Op::Statement, Op::EndRun}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepControl control;
        BreakpointTable bp;
        for (const Op op : c.ops) {
            switch (op) {
                case Op::Run: control.Run(); break;
                case Op::Step: control.Step(); break;
                case Op::StepOver: control.StepOver(); break;
                case Op::Stop: control.Stop(); break;
                case Op::BeginRun: control.BeginRun(); break;
                case Op::EndRun: control.EndRun(0); break;
                case Op::Statement: control.OnStatement(bp, 0, 5); break;
                case Op::ProgramBreak: control.ProgramBreak(); break;
                case Op::UserBreak: control.UserBreak(); break;
                case Op::Evaluate: control.BeginEvaluation(); break;
                case Op::Done: control.EndEvaluation(); break;
                case Op::Breakpoint: bp.Set(6); break;
            }
            if (!control.RunsOn(bp)) continue;
            for (const std::int16_t line : {5, 6}) {
                StepControl probe = control;
                const HookDecision d = probe.OnStatement(bp, 0, line);
                EXPECT_EQ(d.pause, PauseReason::None) << "line " << line;
                EXPECT_FALSE(d.showIdeScreen || d.interruptEvaluation || probe.StopRequested());
                EXPECT_TRUE(probe.RunsOn(bp));
            }
        }
        EXPECT_EQ(control.RunsOn(bp), c.runsOnAtEnd);
    }
}

}  // namespace
}  // namespace veskor::workbench
