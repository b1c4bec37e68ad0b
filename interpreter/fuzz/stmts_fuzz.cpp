// Fuzz entry: any text run as a whole program through the complete engine, with a budget of
// statements so that a loop of the program ends. Only interpreter errors other than an
// internal check (98) may come out, and a run leaves nothing allocated. Texts that could
// name a library call with effects outside the run (files, commands, console input) are
// passed over.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "engine.h"
#include "errors.h"
#include "headers_beside.h"
#include "interpreter.h"
#include "run.h"

namespace {

using namespace veskor::interp;

class BudgetHost final : public WorkbenchHost {
public:
    void DispatchWhileBusy() override {}
    void OpenBusyIndicator() override {}
    void CloseBusyIndicator() override {}
    void ShowOutputScreen() override {}
    void BeginConsoleIo() override {}
    void EndConsoleIo() override {}
    int DebuggerHook(Interpreter&) override { return ++statements_ > 20000; }
    bool PollBreak() override { return false; }
    bool Stepping() const override { return false; }

private:
    int statements_ = 0;
};

bool Harmless(std::string_view text) {
    static constexpr std::string_view kOutside[] = {
        "system", "remove", "rename", "fopen", "tmpfile", "tmpnam", "gets", "getch", "getchar", "scanf",
        "fgetc", "fgets", "fread", "fwrite", "fputc", "fputs", "fprintf", "fflush", "fseek", "ftell",
        "rewind", "ungetc", "fclose", "findfirst", "findnext", "cprintf", "putch", "clrscr", "cursor", "##"};
    for (std::string_view name : kOutside)
        if (text.find(name) != std::string_view::npos) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    veskor::interp::fuzz::RequireHeadersBeside();
    static std::FILE* quiet = std::freopen("/dev/null", "w", stdout);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!Harmless(text)) return 0;
    BudgetHost host;
    MemoryLimits limits;
    limits.DataSpace = 4096;
    Interpreter in(host, StandardEngineHooks(), limits);
    in.runActive = true;
    RunInterpreter(in, text, {"fuzz.c"});
    if (in.AreasAllocated() || in.memory.LiveCount() != 0) __builtin_trap();
    // A program meets the dialect's errors, never an internal check.
    if (in.errorNumber == kAssertionError) {
        std::fprintf(stderr, "error 98: %s\n", in.errorMessage.c_str());
        __builtin_trap();
    }
    return 0;
}
