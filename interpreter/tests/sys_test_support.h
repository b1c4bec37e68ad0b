// Test bench for the library calls: an interpreter in the state of a run, a host with
// scripted keys and captured console output, and calls made by pushing their arguments
// (and laying out the frame of a formatted call) as the call mechanism does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "host.h"
#include "interpreter.h"
#include "library_state.h"
#include "memory.h"
#include "records.h"

namespace veskor::interp::testing {

class ScriptedHost final : public WorkbenchHost {
public:
    void DispatchWhileBusy() override {}
    void OpenBusyIndicator() override {}
    void CloseBusyIndicator() override {}
    void ShowOutputScreen() override {}
    void BeginConsoleIo() override { ++begins; }
    void EndConsoleIo() override { ++ends; }
    int DebuggerHook(Interpreter&) override { return 0; }
    bool PollBreak() override { return false; }
    bool Stepping() const override { return stepping; }
    int ReadConsoleKey() override {
        if (keys.empty()) return -1;
        const int k = keys.front();
        keys.pop_front();
        return k;
    }
    void WriteConsole(std::string_view text) override { console += text; }
    void ClearScreen() override { console += "<clear>"; }
    void SetCursorPosition(int x, int y) override {
        console += "<" + std::to_string(x) + "," + std::to_string(y) + ">";
    }
    void ProgramBreak() override { ++breaks; }
    void PromptReturn() override { ++prompts; }
    // With a scripted status the command is only recorded; without one it really runs.
    int RunCommand(const std::string& command) override {
        if (!commandStatus) return WorkbenchHost::RunCommand(command);
        commands.push_back(command);
        if (onCommand) onCommand();
        return *commandStatus;
    }
    bool InputRedirected() const override { return inputRedirected; }
    bool OutputRedirected() const override { return outputRedirected; }
    std::FILE* ProgramStream(int n) override { return n >= 0 && n < 3 ? streams[n] : nullptr; }

    std::deque<int> keys;
    std::string console;
    int begins = 0, ends = 0, breaks = 0, prompts = 0;
    bool stepping = false;
    bool inputRedirected = true, outputRedirected = true;
    std::FILE* streams[3] = {nullptr, nullptr, nullptr};
    std::optional<int> commandStatus;
    std::vector<std::string> commands;
    std::function<void()> onCommand;
};

// One argument as the call mechanism pushes it.
struct Arg {
    enum Kind { kInt16, kLong32, kDouble64, kPointer } kind;
    std::int32_t i = 0;
    double d = 0;
    std::uint8_t type = 0;         // pointer target type
    std::int16_t arrayLength = 0;  // nonzero: the argument names a char array of this length
};
inline Arg I(std::int32_t v) {
    return {Arg::kInt16, v};
}
inline Arg L(std::int32_t v) {
    return {Arg::kLong32, v};
}
inline Arg D(double v) {
    return {Arg::kDouble64, 0, v};
}
inline Arg P(ProgramPointer p, std::uint8_t type = kChar) {
    return {Arg::kPointer, static_cast<std::int32_t>(p), 0, type};
}
inline Arg Array(ProgramPointer p, std::int16_t length) {
    return {Arg::kPointer, static_cast<std::int32_t>(p), 0, kChar, length};
}

// A temporary directory removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string File(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string ReadWholeFile(const std::filesystem::path& path);
std::string ReadBack(std::FILE* f);  // a host stream's whole contents, from its start

class LibraryBench {
public:
    explicit LibraryBench(MemoryLimits limits = {});
    ~LibraryBench();

    // A fresh data region holding text and its NUL (`room` bytes when larger).
    ProgramPointer String(std::string_view text, std::size_t room = 0);
    ProgramPointer Buffer(std::size_t size);
    std::string StringAt(ProgramPointer p) { return in.memory.ReadString(p); }

    // Pushes the arguments and the code and dispatches; formatted calls also get their frame.
    void Call(int code, const std::vector<Arg>& args);
    // The call's one result, popped; fails the test when the stack holds more or less.
    std::int16_t Int(int code, const std::vector<Arg>& args);
    std::int32_t Long(int code, const std::vector<Arg>& args);
    double Double(int code, const std::vector<Arg>& args);
    ProgramPointer Pointer(int code, const std::vector<Arg>& args);
    // The error number a call raises, 0 when none.
    std::int16_t Error(int code, const std::vector<Arg>& args);

    void EndRun() { EndLibraryRun(in); }
    ProgramLibrary& library() { return Library(in); }

    ScriptedHost host;
    Interpreter in;

private:
    void ExpectOneResult();
    FunctionFrame frame_;
};

}  // namespace veskor::interp::testing
