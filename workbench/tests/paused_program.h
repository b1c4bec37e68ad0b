// A test host that runs a C program through the run driver and, at the statements it is
// told about, calls back with the program paused there, as the workbench's pause loop does.
// The program's standard output goes to a temporary file that the test reads afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "breakpoints.h"
#include "engine.h"
#include "errors.h"
#include "files.h"
#include "interpreter.h"
#include "run.h"
#include "step_control.h"

namespace veskor::workbench::testing {

// The library declarations the test programs use, as their headers would give them.
inline constexpr std::string_view kDeclarations =
    "int printf(char *f, ...);\nvoid *malloc(unsigned n);\nvoid free(void *p);\nvoid exit(int status);\n"
    "typedef char jmp_buf[92];\nint setjmp(jmp_buf env);\nvoid longjmp(jmp_buf env, int value);\n"
    "char *strcpy(char *d, char *s);\n";

// The 1-based line of the program text that holds the marker.
inline std::int16_t LineOf(std::string_view program, std::string_view marker) {
    const std::size_t at = program.find(marker);
    if (at == std::string_view::npos) return 0;
    std::int16_t line = 1;
    for (std::size_t i = 0; i < at; ++i)
        if (program[i] == '\n') ++line;
    return line;
}

class PausingHost final : public interp::WorkbenchHost {
public:
    // Called at every statement of the edited text that the step control pauses at, and at
    // every statement when `everyStatement` is set; it may release the pause with the step
    // control's commands, or leave it paused (it is then stepped on).
    std::function<void(interp::Interpreter&, const HookDecision&)> onPause;
    bool everyStatement = false;
    StepControl control;
    BreakpointTable breakpoints;
    std::vector<HookDecision> pauses;
    int ideScreens = 0;  // decisions that bring the workbench screen back
    // The break key reads as pressed this many statements after being armed (0: never).
    int breakAfter = 0;

    PausingHost() : output_(std::tmpfile()) {}

    int DebuggerHook(interp::Interpreter& in) override {
        if (breakAfter > 0 && --breakAfter == 0) control.ProgramBreak();
        const HookDecision d = control.OnStatement(breakpoints, in.ctx.Curfile, in.ctx.Curline);
        if (d.interruptEvaluation) interp::RaiseError(interp::kProgramInterrupted);
        if (d.showIdeScreen) ++ideScreens;
        if (d.pause != PauseReason::None) {
            pauses.push_back(d);
            control.EnterPause();
            if (onPause) onPause(in, d);
            // A pause nobody released is stepped on, as the Step command would.
            if (control.PauseActive()) control.Step();
        } else if (everyStatement && onPause && !control.Evaluating()) {
            onPause(in, d);
        }
        return control.StopRequested() ? 1 : 0;
    }

    void DispatchWhileBusy() override {}
    void OpenBusyIndicator() override {}
    void CloseBusyIndicator() override {}
    void ShowOutputScreen() override {}
    void BeginConsoleIo() override {}
    void EndConsoleIo() override {}
    bool PollBreak() override { return false; }
    bool Stepping() const override { return control.Stepping(); }
    bool StepOverPending() const override { return control.StepOverPending(); }
    int ReadConsoleKey() override { return -1; }
    void WriteConsole(std::string_view text) override { console_.append(text); }
    bool InputRedirected() const override { return true; }
    bool OutputRedirected() const override { return true; }
    std::FILE* ProgramStream(int n) override { return n == 1 ? output_.get() : nullptr; }

    // What the program wrote to its standard output and its console so far.
    std::string Output() {
        std::fflush(output_.get());
        std::string text;
        std::rewind(output_.get());
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, output_.get())) > 0) text.append(buffer, n);
        std::fseek(output_.get(), 0, SEEK_END);
        return text + console_;
    }

private:
    interp::FileHandle output_;
    std::string console_;
};

// An interpreter with the whole engine on a pausing host; Run runs one program.
struct PausedProgram {
    PausedProgram() : in(host, interp::StandardEngineHooks()) {}

    std::int16_t Run(std::string_view program) {
        in.runActive = true;
        const std::int16_t result = interp::RunInterpreter(in, program, {"test.c"});
        in.runActive = false;
        return result;
    }

    PausingHost host;
    interp::Interpreter in;
};

}  // namespace veskor::workbench::testing
