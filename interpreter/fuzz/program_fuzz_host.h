// What the whole-program fuzz entries share: a host whose statement hook ends a run after a
// budget of statements, and the filter that passes over texts which could name a library
// call with effects outside the run (files, commands, console input).
#pragma once

#include <cstdio>
#include <string_view>

#include "interpreter.h"

namespace veskor::interp::fuzz {

class BudgetHost final : public HeadlessHost {
public:
    // output: where the program's standard output goes (nullptr: the process's stdout).
    explicit BudgetHost(std::FILE* output = nullptr) : output_(output) {}
    int DebuggerHook(Interpreter&) override { return ++statements_ > kStatementBudget; }
    bool OutputRedirected() const override { return output_ != nullptr || WorkbenchHost::OutputRedirected(); }
    std::FILE* ProgramStream(int n) override { return n == 1 ? output_ : nullptr; }

private:
    static constexpr int kStatementBudget = 20000;
    std::FILE* output_;
    int statements_ = 0;
};

inline bool Harmless(std::string_view text) {
    static constexpr std::string_view kOutside[] = {
        "system", "remove", "rename", "fopen",     "tmpfile",  "tmpnam",  "gets",    "getch",  "getchar", "scanf",
        "fgetc",  "fgets",  "fread",  "fwrite",    "fputc",    "fputs",   "fprintf", "fflush", "fseek",   "ftell",
        "rewind", "ungetc", "fclose", "findfirst", "findnext", "cprintf", "putch",   "clrscr", "cursor",  "##"};
    for (std::string_view name : kOutside)
        if (text.find(name) != std::string_view::npos) return false;
    return true;
}

}  // namespace veskor::interp::fuzz
