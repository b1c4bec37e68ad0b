// The debugger's run control without its windows: the flags the run commands set, and the
// decision the statement hook makes before every statement (run on, or pause for a step, a
// breakpoint or the user's break). The workbench shows what a decision asks for and runs
// its pause loop while PauseActive() holds.
#pragma once

#include <cstdint>
#include <utility>

#include "breakpoints.h"

namespace veskor::workbench {

enum class PauseReason : std::uint8_t { None, Step, Breakpoint, Interrupted };

struct HookDecision {
    PauseReason pause = PauseReason::None;  // None: the statement runs on
    std::int16_t line = 0;                  // the line paused at, 1-based
    std::int16_t previousLine = 0;          // the former current line, to lose its mark (0 none)
    bool showIdeScreen = false;             // the workbench screen comes back
    bool interruptEvaluation = false;       // the user's break inside an evaluated call: it fails with 59
};

struct RunEnd {
    bool promptReturn = false;  // a program run (not stepped) ended by itself: "Press any key"
};

class StepControl {
public:
    // The run commands. Each answers true when a new run is to be started, false when they
    // only released a paused program (Run: it goes on at full speed, output screen up).
    bool Run();
    bool Step();
    bool StepOver();
    // Ends a paused program at the hook's next answer; answers the current line, which loses
    // its mark (0 for none).
    std::int16_t Stop();
    // Run or Step on a paused program whose text was edited: the program is stopped and the
    // command's key kept to start it again on the new text. True when refused so.
    bool RefuseChangedSource(bool textChanged, std::uint16_t key);
    // The key kept by a refusal, once; 0 for none.
    std::uint16_t TakePendingKey();
    // The user's break key: a stop at the next statement of the edited file, unless the
    // program is being stepped.
    void ProgramBreak();
    // The break key seen by the statement hook's own look at the keyboard. Unlike the key read
    // by the program it also ends a stepped program's run between two pauses (a loop that
    // never leaves its line, a step over whose call does not return): the program pauses at
    // the next statement of the edited file.
    void UserBreak();
    // Exit on a paused program: it is stopped first, and the Exit is carried out once the run
    // has ended. Taking it clears it, so that an Exit called off then leaves nothing behind.
    void SetExitPending() { exitPending_ = true; }
    bool ExitPending() const { return exitPending_; }
    bool TakeExitPending() { return std::exchange(exitPending_, false); }

    // Bracket one run (after Run or Step answered true).
    void BeginRun();
    RunEnd EndRun(std::int16_t errorNumber);

    // The hook before a statement that starts on `line` of source file `file` (0 the edited
    // text). After a pause the workbench runs its loop; the hook then answers StopRequested().
    HookDecision OnStatement(const BreakpointTable& breakpoints, std::int16_t file, std::int16_t line);
    bool StopRequested() const { return stopRequest_; }
    // True when OnStatement would let any statement run on without a stop and nothing is to
    // be shown: a run at full speed with no breakpoint, no break and no evaluation under way.
    bool RunsOn(const BreakpointTable& breakpoints) const { return runsOn_ && breakpoints.Count() == 0; }
    void EnterPause() { pauseActive_ = true; }
    bool PauseActive() const { return pauseActive_; }

    // Watch and Examine evaluations: no step or breakpoint stops while they run, and a
    // break key pressed meanwhile concerns the evaluation only.
    void BeginEvaluation() {
        ++evaluating_;
        Refresh();
    }
    void EndEvaluation() {
        if (evaluating_ > 0 && --evaluating_ == 0) breakRequest_ = false;
        Refresh();
    }
    bool Evaluating() const { return evaluating_ > 0; }

    // What the interpreter and the console bracketing ask.
    bool Stepping() const { return stepping_ && evaluating_ == 0; }
    bool StepOverPending() const { return stepOverPending_ && evaluating_ == 0; }
    bool Paused() const { return stepping_; }
    std::int16_t StepLine() const { return stepLine_; }

private:
    HookDecision Decide(const BreakpointTable& breakpoints, std::int16_t file, std::int16_t line);
    // Every change of the flags below ends here, so that RunsOn reads one of them.
    void Refresh() {
        runsOn_ =
            !stepping_ && !breakRequest_ && !stopRequest_ && !stepOverPending_ && startupPassed_ && evaluating_ == 0;
    }

    bool runsOn_ = false;
    bool stepping_ = false;
    std::int16_t stepLine_ = 0;
    bool pauseActive_ = false;
    bool stepOverPending_ = false;
    bool stopRequest_ = false;
    bool breakRequest_ = false;
    bool exitPending_ = false;
    bool startupPassed_ = false;
    bool runStepped_ = false;  // the run was started by Step or Step over
    std::uint16_t pendingKey_ = 0;
    int evaluating_ = 0;
};

}  // namespace veskor::workbench
