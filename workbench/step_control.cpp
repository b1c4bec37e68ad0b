// Run commands and the statement hook's decision.
#include "step_control.h"

namespace veskor::workbench {

// Keeps the debugger's flags and decides before each statement whether the program runs on or
// pauses. Run, Step and StepOver set flags and tell the caller whether to start a run, which
// BeginRun and EndRun then bracket. OnStatement asks Decide, which uses up break and step-over
// requests and records the line paused at. Methods that change the flags behind runsOn_ end with
// Refresh, or its quick answer goes stale.
bool StepControl::Run() {
    stopRequest_ = false;
    const bool paused = stepping_;
    if (paused) {
        pauseActive_ = false;
        stepping_ = false;
    } else {
        runStepped_ = false;
    }
    Refresh();
    return !paused;
}

bool StepControl::Step() {
    if (stepping_) {
        // Ends the pause loop but leaves stepping_ set, so the next new line pauses again.
        pauseActive_ = false;
        return false;
    }
    stepping_ = true;
    stopRequest_ = false;
    // Lines count from 1, so 0 differs from any of them and the first one reached pauses.
    stepLine_ = 0;
    runStepped_ = true;
    Refresh();
    return true;
}

bool StepControl::StepOver() {
    stepOverPending_ = true;
    Refresh();
    return Step();
}

std::int16_t StepControl::Stop() {
    stopRequest_ = true;
    stepping_ = false;
    startupPassed_ = false;
    pauseActive_ = false;
    stepOverPending_ = false;
    const std::int16_t line = stepLine_;
    stepLine_ = 0;
    Refresh();
    return line;
}

bool StepControl::RefuseChangedSource(bool textChanged, std::uint16_t key) {
    if (!stepping_ || !textChanged) return false;
    // Stop leaves pendingKey_ alone; a key kept here also keeps EndRun from asking for the return
    // prompt.
    Stop();
    pendingKey_ = key;
    return true;
}

std::uint16_t StepControl::TakePendingKey() {
    const std::uint16_t key = pendingKey_;
    pendingKey_ = 0;
    return key;
}

void StepControl::ProgramBreak() {
    // Stepping() is false during an evaluation, so a break is recorded then even in a stepped
    // program.
    if (!Stepping()) breakRequest_ = true;
    Refresh();
}

void StepControl::UserBreak() {
    breakRequest_ = true;
    if (evaluating_ == 0) stepOverPending_ = false;
    Refresh();
}

void StepControl::BeginRun() {
    startupPassed_ = false;
    breakRequest_ = false;
    pauseActive_ = false;
    Refresh();
}

RunEnd StepControl::EndRun(std::int16_t errorNumber) {
    RunEnd end;
    // Worked out before the resets below, which clear flags it reads.
    end.promptReturn =
        !runStepped_ && !stepping_ && errorNumber == 0 && !exitPending_ && !stopRequest_ && pendingKey_ == 0;
    stepping_ = false;
    stepLine_ = 0;
    stepOverPending_ = false;
    stopRequest_ = false;
    breakRequest_ = false;
    pauseActive_ = false;
    startupPassed_ = false;
    Refresh();
    return end;
}

HookDecision StepControl::OnStatement(const BreakpointTable& breakpoints, std::int16_t file, std::int16_t line) {
    const HookDecision d = Decide(breakpoints, file, line);
    Refresh();
    return d;
}

HookDecision StepControl::Decide(const BreakpointTable& breakpoints, std::int16_t file, std::int16_t line) {
    HookDecision d;
    if (evaluating_ > 0) {
        // Inside an evaluated call nothing stops; the user's break ends that evaluation only.
        if (breakRequest_) {
            breakRequest_ = false;
            d.interruptEvaluation = true;
        }
        return d;
    }
    if (stepOverPending_) {
        stepOverPending_ = false;
        stepping_ = true;
        d.showIdeScreen = true;
    }
    // The start-up statement that calls main never stops.
    if (!startupPassed_) {
        startupPassed_ = true;
        return d;
    }
    if (!breakRequest_ && !stepping_ && breakpoints.Count() == 0) return d;
    // A break request outlives statements of other files and takes effect at the next one in file
    // 0.
    if (file != 0) return d;
    if (stepping_) {
        // The rest of a line runs on without a stop, unless the user broke in.
        if (line == stepLine_ && !breakRequest_) return d;
        d.previousLine = stepLine_;
        stepLine_ = line;
        d.pause = breakRequest_ ? PauseReason::Interrupted : PauseReason::Step;
        d.showIdeScreen = d.showIdeScreen || breakRequest_;
        // Cleared last, since the pause reason and the screen choice above read it.
        breakRequest_ = false;
        d.line = line;
        return d;
    }
    if (!breakRequest_ && !breakpoints.IsBreakpoint(line)) return d;
    d.pause = breakRequest_ ? PauseReason::Interrupted : PauseReason::Breakpoint;
    breakRequest_ = false;
    stepLine_ = line;
    // From here the run counts as stepped: later lines pause until Run or Stop clears this.
    stepping_ = true;
    d.line = line;
    d.showIdeScreen = true;
    return d;
}

}  // namespace veskor::workbench
