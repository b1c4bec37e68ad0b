// The compiled expression lists as the compiled statements use them: a statement holds the
// lists of its expressions and replays them without looking them up again.
#pragma once

#include <cstdint>

#include "compiled_expression.h"
#include "interpreter.h"

namespace veskor::interp {

// The steps of a list, with the guards its steps need (CompiledExpression::guarded) and
// without them.
void ReplayGuardedSteps(Interpreter& in, CompiledExpression& e);
void ReplayUnguardedSteps(Interpreter& in, CompiledExpression& e);

// The compiled list of the expression at the current token, compiled and kept in the run
// areas on first asking; nullptr when the token walk must run it. The reading position is
// left as it was.
CompiledExpression* CompiledListAt(Interpreter& in);
// Replays the steps of e with the reading position at its start. The reading position after
// the steps is left to the caller, who sets the one the walk would stand at (TakeListEnd, or
// a later one).
inline void ReplayCompiledSteps(Interpreter& in, CompiledExpression& e) {
    if (e.guarded)
        ReplayGuardedSteps(in, e);
    else
        ReplayUnguardedSteps(in, e);
}
// ReplayCompiledSteps, or false with nothing done when the engine's state asks for the walk
// (the evaluator passing over an operand, a constant expression, an address operand).
inline bool ReplayCompiledList(Interpreter& in, CompiledExpression& e) {
    const EngineFlags& f = in.flags;
    if (f.SkipDepth != 0 || f.ConstExprMode != 0 || f.AddressOperand != 0) [[unlikely]]
        return false;
    ReplayCompiledSteps(in, e);
    return true;
}
// Moves the reading position from the start of e to where the walk would leave it.
void TakeListEnd(Interpreter& in, const CompiledExpression& e);

}  // namespace veskor::interp
