// The interpreter as the workbench runs it: the host that answers the statement hook,
// the break key, the console, the program's commands and the busy indicator for the
// interpreter.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "host.h"
#include "workbench_state.h"

namespace veskor::workbench {

// What the interpreter asks of the workbench while it runs the edited program. Its state is
// the workbench's (Wb()): the step control, the breakpoints, the redirection files.
class ProgramHost final : public interp::WorkbenchHost {
public:
    explicit ProgramHost(WorkbenchState& wb) : wb_(wb) {}

    // Statements between two looks at the clock, and the least time between two looks at the
    // keyboard for the break key: a look at the keyboard costs system calls, a statement a
    // fraction of a microsecond, and a break key seen within a few milliseconds is prompt.
    static constexpr std::uint32_t kBreakPollInterval = 1024;
    static constexpr std::chrono::milliseconds kBreakPollPeriod{5};

    void DispatchWhileBusy() override;
    void OpenBusyIndicator() override;
    void CloseBusyIndicator() override;
    void ShowOutputScreen() override;
    void BeginConsoleIo() override;
    void EndConsoleIo() override;
    int DebuggerHook(interp::Interpreter& in) override;
    bool PollBreak() override;
    bool Stepping() const override;
    bool StepOverPending() const override;

    int ReadConsoleKey() override;
    void WriteConsole(std::string_view text) override;
    void ClearScreen() override;
    void SetCursorPosition(int x, int y) override;
    void ProgramBreak() override;
    void PromptReturn() override;
    int RunCommand(const std::string& command) override;
    bool InputRedirected() const override;
    bool OutputRedirected() const override;
    std::FILE* ProgramStream(int n) override;

private:
    // The break key's look and the step control's decision for one statement, with the
    // pause it may ask for; nonzero asks the run to stop.
    int DecideAtStatement(interp::Interpreter& in);

    WorkbenchState& wb_;
    Window* busy_ = nullptr;
    std::uint32_t untilPoll_ = 0;
    std::chrono::steady_clock::time_point lastPoll_{};
};

// The interpreter and its host, made on first use with the standard engine.
interp::Interpreter& ProgramInterpreter();

// The pause: the paused line marked, the workbench's own message loop run until a run
// command releases it, nested inside the interpreter's call chain.
void StepLoop();

}  // namespace veskor::workbench
