// The run state of the interpreter: context, engine flags, the work areas of one run, the
// program's memory and the error slots. One object per workbench; a run fills it and
// empties it again, so a test can build a fresh one or reuse it run after run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compiled_expression.h"
#include "context.h"
#include "host.h"
#include "memory.h"
#include "identifiers.h"
#include "records.h"
#include "run_state.h"

namespace veskor::interp {

// The memory limits of a run (the workbench keeps them in its options record).
struct MemoryLimits {
    std::uint16_t ProgramSize = 16384;  // bytes of the token stream
    std::uint16_t StackItems = 256;
    std::uint16_t Variables = 1024;
    std::uint16_t Functions = 200;
    std::uint16_t DataSpace = 16384;
    std::uint16_t SymbolTable = 1024;
    std::uint16_t PrototypeSize = 2000;
};

// Seams for the engine pieces that stand on this core: the link pass, the statement
// executor, the conditional-expression level used by initialisers and the function call.
// A missing hook does nothing.
struct EngineHooks {
    std::function<void(Interpreter&)> linkProgram;
    std::function<void(Interpreter&)> statement;        // runs the statement at Ctx.Token
    std::function<void(Interpreter&)> conditionalExpr;  // pushes one expression's item
    // Calls Ctx.Curfunction with Token on the "(" of its arguments; leaves the result and
    // returns with Token after the ")".
    std::function<void(Interpreter&)> callFunction;
    // The same call for a compiled list's call of a named function, with the call site's
    // argument check kept in `site`; when null, those calls take callFunction.
    void (*callNamed)(Interpreter&, CallSite& site) = nullptr;
    // The same call in two halves, for a compiled list that pushes the arguments itself
    // (with Token and Progptr past the ")"): begin before the arguments, end with `count`
    // argument items on top. Without them such a list takes callNamed.
    void (*beginCompiledCall)(Interpreter&) = nullptr;
    void (*endCompiledCall)(Interpreter&, CallSite& site, std::int16_t count) = nullptr;
};

// Ways a run leaves through its recovery point other than an error.
struct RunStop {};      // the debugger asked to stop; an int 0 is on the value stack
struct ProgramExit {};  // exit() was called; its argument is on the value stack

// The work areas of one run; each holds exactly as many elements as its limit says.
struct RunAreas {
    // Token stream region (ProgramSize bytes). Read-only to the program, whose string
    // literals live in it; the link pass rewrites tokens through memory.Bytes().
    std::uint16_t tokenSelector = 0;
    std::int32_t programBytes = 0;
    std::vector<StackItem> stack;  // StackItems + 1; slot 0 unused
    std::int32_t stackEnd = -1;    // stack.size() - 1, set with it
    std::unique_ptr<Variable[]> variables;
    std::size_t variableCount = 0;
    std::uint16_t dataSelector = 0;  // data space region
    std::size_t dataBytes = 0;       // its size, set with it
    std::unique_ptr<FunctionRecord[]> functions;
    std::size_t functionCount = 0;
    std::size_t nextFunction = 0;
    std::vector<std::uint8_t> prototypes;
    std::size_t prototypeNext = 0;
    CompiledExpressions compiled;
};

class Interpreter {
public:
    explicit Interpreter(WorkbenchHost& host, EngineHooks hooks = {}, MemoryLimits limits = {});
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    WorkbenchHost& host;
    EngineHooks hooks;
    MemoryLimits limits;

    Ctx ctx;
    EngineFlags flags;
    RunAreas areas;
    RunState run;
    IdentifierTable identifiers;
    VariableList globals;
    Variable* scopeFloor = nullptr;

    std::int16_t errorNumber = 0;
    std::string errorText;     // placed in front of the message when an error is shown
    std::string errorMessage;  // the message of errorNumber (for 98 the failed check)
    bool runActive = false;
    std::string editedFileName;  // name of file number 0
    // Off: every expression list and statement takes the token walk, never its compiled
    // form (the two must give the same run; a fuzz entry compares them).
    bool compiledForms = true;
    // The program's memory, last: its table of region pages is large, and the members the
    // engine reads all the time stay together before it.
    Memory memory;

    // Fault injection for tests: the n-th following area or block allocation fails with 34
    // (0 = never).
    void FailAllocationAfter(std::size_t n) { failAfter_ = n; }
    // Counts one allocation of the run areas or the program's blocks; raises 34 when the
    // injected failure is due. Inline: every call's frame is counted.
    void ChargeAllocation() {
        if (failAfter_ != 0) [[unlikely]]
            CountDownFailure();
    }
    // A new zero-filled region of program memory (a heap block, a library static...);
    // 34 when it cannot be had.
    std::uint16_t GetMemory(RegionKind kind, std::size_t size);

    // Takes the run areas from `limits` (34 when one cannot be had) and releases them; the
    // run driver brackets every run with these, and tests may call them directly.
    void AllocateAreas();
    void ReleaseAreas();
    bool AreasAllocated() const { return areas.tokenSelector != 0; }

    // Name of file n (0 the edited text); filled in by the preprocessor of the run.
    std::function<std::string(std::int32_t)> sourceFileName;
    std::string SourceFileName(std::int32_t n) const;

    // Error slots, as the workbench reads them after a run.
    void RecordError(std::int16_t number, std::string message);

    // Value stack views.
    StackItem& Top() { return areas.stack[static_cast<std::size_t>(ctx.Stackptr)]; }
    StackItem& ItemAt(std::int32_t index) { return areas.stack[static_cast<std::size_t>(index)]; }
    std::int32_t StackEnd() const { return areas.stackEnd; }

    ProgramPointer DataSpaceBase() const { return MakePointer(areas.dataSelector, 0); }
    Variable* VariableTable() { return areas.variables.get(); }
    FunctionRecord* FunctionTable() { return areas.functions.get(); }

private:
    void CountDownFailure();
    std::size_t failAfter_ = 0;
};

}  // namespace veskor::interp
