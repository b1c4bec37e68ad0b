// The interpreter context Ctx (the executing program's state outside the work areas) and
// the engine's flags that a run clears at its start. Both are plain values: the program's
// setjmp emulation and the workbench's evaluations copy them whole.
#pragma once

#include <cstdint>
#include <type_traits>

#include "memory.h"
#include "records.h"

namespace veskor::interp {

struct Ctx {
    ProgramPointer Progptr = 0;       // next token byte to read
    ProgramPointer SavedProgptr = 0;  // statement end, body start, link-pass backtrack point
    std::uint8_t SavedToken = 0;
    Variable* SavedVar = nullptr;
    std::int16_t Curfile = 0;
    std::int16_t Curline = 0;
    Variable* Curvar = nullptr;
    FunctionRecord* Curfunction = nullptr;
    FunctionRecord* Linkfunction = nullptr;
    std::int32_t Stackptr = 0;  // index of the top item; 0 = empty (slot 0 is never used)
    Value8 TokenValue;
    std::uint8_t Token = 0;
    FunctionFrame* Curfunc = nullptr;
    Variable* NextVar = nullptr;
    VariableList Curstruct;
    ProgramPointer NextData = 0;  // next free byte of the data space
    std::int16_t Looping = 0;
    std::int16_t Switching = 0;
};
static_assert(std::is_trivially_copyable_v<Ctx>);

// A saved place in the token stream: the current token with everything reading it set
// (SavePosition and RestorePosition in token_position.h).
struct TokenPosition {
    ProgramPointer progptr = 0;
    std::uint8_t token = 0;
    Value8 value;
    std::int16_t curfile = 0;
    std::int16_t curline = 0;
    Variable* curvar = nullptr;
    FunctionRecord* curfunction = nullptr;
    bool tagExpected = false;
};

// Engine state outside Ctx, cleared at the start of every run.
struct EngineFlags {
    std::int16_t ConstExprMode = 0;
    std::int16_t StepOverDepth = 0;
    std::int16_t SkipDepth = 0;  // nonzero while the evaluator passes over an operand
    std::int16_t InCompound = 0;
    std::int16_t Returning = 0;
    std::int16_t Breaking = 0;
    std::int16_t Continuing = 0;
    std::int16_t LongjmpPending = 0;
    std::int16_t LongjmpValue = 0;
    bool TagExpected = false;              // set by struct/union: the next identifier names a tag
    std::int16_t NestingDepth = 0;         // open expression and declaration levels
    std::uintptr_t NestingBase = 0;        // host stack position of the outermost level
    std::uintptr_t NestingLimit = 0;       // deepest host stack position a level may start at
    bool FloatingUsed = false;             // a double or a library call took part since the last check
    std::uint16_t DesignatorSelector = 0;  // region whose offsets stand for functions
    std::int16_t AddressOperand = 0;       // "&" or sizeof is evaluating its operand
    std::int16_t SizeofOperand = 0;        // sizeof is evaluating its operand: its type counts
};

}  // namespace veskor::interp
