// Fuzz entry: any text through the tokeniser and the link pass (declarations, initialisers,
// constant expressions, binding), with small limits so that every table fills. Only
// interpreter errors may come out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "errors.h"
#include "interpreter.h"
#include "library_state.h"
#include "linker.h"
#include "run.h"
#include "scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace veskor::interp;
    HeadlessHost host;
    EngineHooks hooks;
    UseExpressionEngine(hooks);
    MemoryLimits limits;
    limits.ProgramSize = 8192;
    limits.StackItems = 32;
    limits.Variables = 64;
    limits.Functions = 16;
    limits.DataSpace = 512;
    limits.SymbolTable = 64;
    limits.PrototypeSize = 64;
    Interpreter in(host, hooks, limits);
    in.AllocateAreas();
    AttachLibrary(in);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Tokenize(in, MarkLines(text), in.memory.Bytes(in.areas.tokenSelector));
        in.ctx.Progptr = MakePointer(in.areas.tokenSelector, 0);
        LinkProgram(in);
    } catch (const InterpreterError&) {
    }
    in.ReleaseAreas();
    return 0;
}
