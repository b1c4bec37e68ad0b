// A headless screen with the window library started and the workbench reset, and a host that
// gives the interpreted program the workbench's console device and screen switching, so that
// a test types keys, runs a C program and reads what the screen shows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "context_switch.h"
#include "engine.h"
#include "fixture.h"
#include "interpreter.h"
#include "output_screen.h"
#include "run.h"
#include "workbench_state.h"

namespace veskor::workbench::testing {

// The library declarations the test programs use, as their headers would give them.
inline constexpr std::string_view kConsoleDeclarations =
    "typedef int FILE;\n"
    "#define stdin ((FILE *) 0)\n#define stdout ((FILE *) 1)\n#define stderr ((FILE *) 2)\n"
    "#define EOF (-1)\n"
    "int printf(char *f, ...);\nint scanf(char *f, ...);\nint getchar(void);\nint putchar(int c);\n"
    "char *gets(char *s);\nint puts(char *s);\nint getch(void);\nint putch(int c);\n"
    "int cprintf(char *f, ...);\nint fprintf(FILE *f, char *fmt, ...);\nint fputs(char *s, FILE *f);\n"
    "char *fgets(char *s, int n, FILE *f);\nint strlen(char *s);\nint clrscr(void);\n"
    "int cursor(int x, int y);\n";

class ConsoleHost final : public interp::WorkbenchHost {
public:
    void DispatchWhileBusy() override {}
    void OpenBusyIndicator() override {}
    void CloseBusyIndicator() override {}
    void ShowOutputScreen() override { workbench::ShowOutputScreen(); }
    void BeginConsoleIo() override { workbench::BeginConsoleIo(); }
    void EndConsoleIo() override { workbench::EndConsoleIo(); }
    int DebuggerHook(interp::Interpreter&) override { return 0; }
    bool PollBreak() override { return false; }
    bool Stepping() const override { return Wb().control.Stepping(); }
    bool StepOverPending() const override { return Wb().control.StepOverPending(); }
    int ReadConsoleKey() override { return Wb().console.ReadKey(); }
    void WriteConsole(std::string_view text) override { Wb().console.Write(text); }
    void ClearScreen() override { Wb().console.ClearScreen(); }
    void SetCursorPosition(int x, int y) override { Wb().console.SetCursorPosition(x, y); }
    void ProgramBreak() override { workbench::ProgramBreak(); }
    bool InputRedirected() const override { return Wb().redirection.InputRedirected(); }
    bool OutputRedirected() const override { return Wb().redirection.OutputRedirected(); }
    std::FILE* ProgramStream(int n) override { return ProgramStandardStream(n); }
};

class ConsoleTest : public textwin::testing::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ResetWorkbench();
    }
    void TearDown() override {
        ResetWorkbench();
        LibraryTest::TearDown();
    }

    // Runs the program (after the declarations) as a run of the workbench does: a fresh
    // start of the output, the output screen before main, the workbench screen at the end.
    std::int16_t Run(std::string_view body) {
        Wb().outputStarted = false;
        interp::Interpreter in(host, interp::StandardEngineHooks());
        in.runActive = true;
        const std::int16_t result =
            interp::RunInterpreter(in, std::string(kConsoleDeclarations) + std::string(body), {"test.c"});
        in.runActive = false;
        lastError = in.errorNumber;
        ShowIdeScreen();
        return result;
    }

    void Type(std::string_view keys) {
        for (const char c : keys) backend_.PushKey(static_cast<unsigned char>(c));
    }

    // Row y of the screen without its trailing blanks.
    std::string Line(int y) {
        std::string text = Row(y, 0, machine_.Video().Width() - 1);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    std::pair<int, int> CursorAt() const { return {machine_.CursorColumn(), machine_.CursorRow()}; }

    ConsoleHost host;
    std::int16_t lastError = 0;
};

}  // namespace veskor::workbench::testing
