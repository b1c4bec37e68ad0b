// Fuzz entry: any text evaluated as an expression against a linked program with arrays,
// pointers (some wild), structs, unions and a function, so that subscripts, members,
// casts and pointer arithmetic meet every kind of operand. Only interpreter errors may
// come out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "errors.h"
#include "expression.h"
#include "interpreter.h"
#include "library_state.h"
#include "linker.h"
#include "run.h"
#include "scanner.h"
#include "tokens.h"

namespace {

constexpr std::string_view kProgram =
    "struct node { int v; char name[4]; struct node *next; } n = {1, \"ab\", &n}, *np = &n;\n"
    "union u { char c; long l; double d; } un; int a[3][4]; char *s = \"text\"; int *wild = (int *)12345;\n"
    "long l = 70000; unsigned u = 65535; double d = 0.5; char c; int i = 2; void *vp = (void *)a;\n"
    "int (*fp)(int); int f(int x) { return x; }\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace veskor::interp;
    HeadlessHost host;
    EngineHooks hooks;
    UseExpressionEngine(hooks);
    MemoryLimits limits;
    limits.StackItems = 64;
    limits.DataSpace = 1024;
    Interpreter in(host, hooks, limits);
    in.AllocateAreas();
    AttachLibrary(in);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Tokenize(in, MarkLines(kProgram), in.memory.Bytes(in.areas.tokenSelector));
        in.ctx.Progptr = MakePointer(in.areas.tokenSelector, 0);
        LinkProgram(in);
        const std::size_t capacity = std::min<std::size_t>(4 * size + 16, kMaxRegionSize);
        in.ctx.Progptr = MakePointer(TokenizeToRegion(in, text.substr(0, text.find('\n')), capacity), 0);
        NextToken(in);
        while (in.ctx.Token != T_EOF) {
            Expression(in);
            in.ctx.Stackptr = 0;
            if (in.ctx.Token == T_SEMICOLON)
                NextToken(in);
            else
                break;
        }
    } catch (const InterpreterError&) {
    }
    in.ReleaseAreas();
    return 0;
}
