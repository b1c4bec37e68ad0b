// What the interpreter asks of the workbench while it runs a program, and a headless
// stand-in that does nothing, so the interpreter builds and runs on its own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <unistd.h>

namespace veskor::interp {

class Interpreter;

// Runs the command with the command interpreter on the process's terminal as it is and waits
// for it: its exit status, or -1 when it could not be run or did not end by itself.
int RunChildCommand(const std::string& command);

class WorkbenchHost {
public:
    virtual ~WorkbenchHost() = default;

    // Lets clock, screen and mouse go on while the program is prepared (keys are dropped).
    virtual void DispatchWhileBusy() = 0;
    virtual void OpenBusyIndicator() = 0;
    virtual void CloseBusyIndicator() = 0;
    virtual void ShowOutputScreen() = 0;
    // Bracket the interpreted program's console input and output while it is stepped.
    virtual void BeginConsoleIo() = 0;
    virtual void EndConsoleIo() = 0;
    // Called before every statement; nonzero asks the run to stop.
    virtual int DebuggerHook(Interpreter& interp) = 0;
    // Statements to come that run without DebuggerHook, counted down by the interpreter: the
    // host sets the count where none of them could stop. A run starts with none.
    std::uint32_t statementsWithoutHook = 0;
    // Looks for the user's break key and acts on it; true once after it was pressed. Called
    // by the debugger's hook, and by the statement hook inside a stepped-over call.
    virtual bool PollBreak() = 0;
    virtual bool Stepping() const = 0;
    // A step over is under way: the calls made meanwhile run without the hook.
    virtual bool StepOverPending() const { return false; }

    // The interpreted program's console. The defaults stand in for a host without a screen
    // of its own: keys come from standard input, output goes to standard output.
    // ReadConsoleKey answers one byte as the DOS keyboard call did (0, then the scan code,
    // for an extended key) or -1 when input has ended.
    virtual int ReadConsoleKey() { return std::getchar(); }
    virtual void WriteConsole(std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
    // Blanks the screen and puts the cursor at the top left; column x, row y from 0.
    virtual void ClearScreen() {
        if (isatty(STDOUT_FILENO)) WriteConsole("\x1b[H\x1b[2J");
    }
    virtual void SetCursorPosition(int x, int y) {
        if (!isatty(STDOUT_FILENO)) return;
        char text[32];
        const int n = std::snprintf(text, sizeof text, "\x1b[%d;%dH", y + 1, x + 1);
        if (n > 0) WriteConsole(std::string_view(text, static_cast<std::size_t>(n)));
    }
    // The break key came as a key the program read: a stop is due at the next statement.
    virtual void ProgramBreak() {}
    // A command of the program (system): the host hands the terminal to the child meanwhile.
    // Answers the exit status, or -1 when the command could not be run or did not end by itself.
    virtual int RunCommand(const std::string& command) { return RunChildCommand(command); }
    // "Press any key to return" after a command the program ran while being stepped.
    virtual void PromptReturn() {}
    // Whether the program's standard input and output are files rather than the console.
    virtual bool InputRedirected() const { return !isatty(STDIN_FILENO); }
    virtual bool OutputRedirected() const { return !isatty(STDOUT_FILENO); }
    // The host stream behind the program's standard stream n (0 stdin to 4 stdprn), or
    // nullptr for the library's own choice (the process's streams and the devices).
    virtual std::FILE* ProgramStream(int n) {
        (void)n;
        return nullptr;
    }
};

// A host without a screen, a break key or stepping, whose statement hook lets every
// statement run: the base of hosts that only watch or end a run.
class HeadlessHost : public WorkbenchHost {
public:
    void DispatchWhileBusy() override {}
    void OpenBusyIndicator() override {}
    void CloseBusyIndicator() override {}
    void ShowOutputScreen() override {}
    void BeginConsoleIo() override {}
    void EndConsoleIo() override {}
    int DebuggerHook(Interpreter&) override {
        statementsWithoutHook = UINT32_MAX;  // no statement ever stops
        return 0;
    }
    bool PollBreak() override { return false; }
    bool Stepping() const override { return false; }
};

}  // namespace veskor::interp
