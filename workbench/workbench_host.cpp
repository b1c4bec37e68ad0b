// The workbench's host of the interpreter: the statement hook with its pause loop, the
// break key, the console, the program's commands and the busy indicator.
#include "workbench_host.h"

#include <utility>

#include "bios.h"
#include "busy_indicator.h"
#include "context_switch.h"
#include "command_interpreter.h"
#include "engine.h"
#include "errors.h"
#include "message_box.h"
#include "message_system.h"
#include "menus.h"
#include "output_screen.h"
#include "program_console.h"
#include "recovery_file.h"
#include "run_control.h"
#include "source_lines.h"
#include "watch_window.h"

namespace veskor::workbench {

namespace {

constexpr const char* kPauseTitle = "Veskor";
constexpr const char* kOkButton = "   OK   ";

// A stop at a breakpoint or after the user's break says why in a box.
void ShowStopBox(PauseReason reason) {
    const std::string text(reason == PauseReason::Interrupted ? interp::ErrorMessage(interp::kProgramInterrupted)
                                                              : std::string_view("Breakpoint"));
    textwin::ShowMessageDialog(nullptr, kPauseTitle, text.c_str(), 1, textwin::InfoDialogHandler, kOkButton, nullptr,
                               textwin::ID_OK, 0, textwin::TRUE);
}

// The pause, in the workbench's context from its box (if any) until it is released.
void Pause(PauseReason reason) {
    SwitchToIde();
    if (reason != PauseReason::Step) ShowStopBox(reason);
    StepLoop();
    SwitchToProgram();
}

}  // namespace

void StepLoop() {
    StepControl& control = Wb().control;
    control.EnterPause();
    UpdateWatches();
    while (control.PauseActive()) {
        KeepRecoveryCopy();
        if (textwin::DispatchEvents()) continue;
        // The message system stopped under the pause: nobody can release it any more.
        if (!textwin::MessagingStarted()) control.Stop();
        break;
    }
}

void ProgramHost::DispatchWhileBusy() {
    textwin::DispatchWhileBusy();
}

void ProgramHost::OpenBusyIndicator() {
    busy_ = workbench::OpenBusyIndicator();
}

void ProgramHost::CloseBusyIndicator() {
    if (busy_ != nullptr) textwin::SendMessage(busy_, textwin::CLOSE, 0, 0);
    busy_ = nullptr;
}

void ProgramHost::ShowOutputScreen() {
    workbench::ShowOutputScreen();
}

void ProgramHost::BeginConsoleIo() {
    workbench::BeginConsoleIo();
}

void ProgramHost::EndConsoleIo() {
    workbench::EndConsoleIo();
}

int ProgramHost::DebuggerHook(interp::Interpreter& in) {
    const int answer = DecideAtStatement(in);
    // A program running at full speed with nothing that could stop it goes on without the
    // hook until the next look at the keyboard.
    if (wb_.control.RunsOn(wb_.breakpoints)) statementsWithoutHook = std::exchange(untilPoll_, 0);
    return answer;
}

int ProgramHost::DecideAtStatement(interp::Interpreter& in) {
    WorkbenchState& wb = wb_;
    PollBreak();
    const HookDecision d = wb.control.OnStatement(wb.breakpoints, in.ctx.Curfile, in.ctx.Curline);
    if (d.interruptEvaluation) interp::RaiseError(interp::kProgramInterrupted);
    if (d.showIdeScreen) ShowIdeScreen();
    switch (d.pause) {
        case PauseReason::None: break;
        case PauseReason::Step:
        case PauseReason::Breakpoint:
        case PauseReason::Interrupted:
            // The former current line loses its mark; the new one scrolls into view.
            ShowIdeScreen();
            if (d.previousLine != 0 && d.previousLine != d.line) ShowSourceLine(d.previousLine);
            ShowSourceLine(d.line);
            PlaceCaretOnLine(d.line);
            Pause(d.pause);
            break;
    }
    return wb.control.StopRequested() ? 1 : 0;
}

bool ProgramHost::PollBreak() {
    if (untilPoll_ > 0) {
        --untilPoll_;
        return false;
    }
    untilPoll_ = kBreakPollInterval;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPoll_ < kBreakPollPeriod) return false;
    lastPoll_ = now;
    if (!TakeBreakKey()) return false;
    wb_.control.UserBreak();
    return true;
}

bool ProgramHost::Stepping() const {
    return wb_.control.Stepping();
}

bool ProgramHost::StepOverPending() const {
    return wb_.control.StepOverPending();
}

int ProgramHost::ReadConsoleKey() {
    return wb_.console.ReadKey();
}

void ProgramHost::WriteConsole(std::string_view text) {
    wb_.console.Write(text);
}

void ProgramHost::ClearScreen() {
    wb_.console.ClearScreen();
}

void ProgramHost::SetCursorPosition(int x, int y) {
    wb_.console.SetCursorPosition(x, y);
}

void ProgramHost::ProgramBreak() {
    workbench::ProgramBreak();
}

void ProgramHost::PromptReturn() {
    workbench::PromptReturn();
}

// The child gets the terminal in its normal mode; afterwards the screen as it was before is
// put back (the child's output stays on the terminal's own screen).
int ProgramHost::RunCommand(const std::string& command) {
    textwin::bios::Present();
    textwin::bios::Suspend();
    const veskor::platform::ShellRun run = veskor::platform::RunShellCommand(command);
    textwin::bios::Resume();
    return run.status;
}

bool ProgramHost::InputRedirected() const {
    return wb_.redirection.InputRedirected();
}

bool ProgramHost::OutputRedirected() const {
    return wb_.redirection.OutputRedirected();
}

std::FILE* ProgramHost::ProgramStream(int n) {
    return ProgramStandardStream(n);
}

interp::Interpreter& ProgramInterpreter() {
    WorkbenchState& wb = Wb();
    if (!wb.interp) {
        wb.host = std::make_unique<ProgramHost>(wb);
        wb.interp = std::make_unique<interp::Interpreter>(*wb.host, interp::StandardEngineHooks());
    }
    return *wb.interp;
}

}  // namespace veskor::workbench
