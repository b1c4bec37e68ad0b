// Fuzz entry: any text through the tokeniser and a read of the whole stream, then through a
// whole run, with tiny limits so that every table fills. Only interpreter errors may come
// out, and a run leaves nothing allocated.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "errors.h"
#include "headers_beside.h"
#include "interpreter.h"
#include "library_state.h"
#include "run.h"
#include "scanner.h"
#include "tokens.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    veskor::interp::fuzz::RequireHeadersBeside();
    using namespace veskor::interp;
    HeadlessHost host;
    MemoryLimits limits;
    limits.ProgramSize = 4096;
    limits.Variables = 16;
    limits.Functions = 8;
    limits.SymbolTable = 32;
    Interpreter in(host, {}, limits);
    in.AllocateAreas();
    AttachLibrary(in);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Tokenize(in, text, in.memory.Bytes(in.areas.tokenSelector));
        in.ctx.Progptr = MakePointer(in.areas.tokenSelector, 0);
        for (int i = 0; i < 100000 && NextToken(in) != T_EOF; ++i) {
        }
    } catch (const InterpreterError&) {
    }
    in.ReleaseAreas();

    Interpreter run(host, {}, limits);
    RunInterpreter(run, text, {"fuzz.c"});
    if (run.AreasAllocated() || run.memory.LiveCount() != 0) __builtin_trap();
    return 0;
}
