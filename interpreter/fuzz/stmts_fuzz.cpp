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
#include "program_fuzz_host.h"
#include "run.h"

using namespace veskor::interp;
using veskor::interp::fuzz::BudgetHost;
using veskor::interp::fuzz::Harmless;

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
