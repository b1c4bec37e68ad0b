// What the interpreter asks of the workbench while it runs a program, and a headless
// stand-in that does nothing, so the interpreter builds and runs on its own.
#pragma once

namespace veskor::interp {

class Interpreter;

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
    // True once after the user pressed the break key.
    virtual bool PollBreak() = 0;
    virtual bool Stepping() const = 0;
};

class HeadlessHost final : public WorkbenchHost {
public:
    void DispatchWhileBusy() override {}
    void OpenBusyIndicator() override {}
    void CloseBusyIndicator() override {}
    void ShowOutputScreen() override {}
    void BeginConsoleIo() override {}
    void EndConsoleIo() override {}
    int DebuggerHook(Interpreter&) override { return 0; }
    bool PollBreak() override { return false; }
    bool Stepping() const override { return false; }
};

}  // namespace veskor::interp
