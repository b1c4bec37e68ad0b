// Direct forms of compiled expression lists for the compiled statements: made from a list
// of one of the shapes DirectShape names, and run in place of the list when the engine's
// state lets the list take its short paths. A run that cannot take the direct form does
// nothing and answers false: the list then runs as it would have.
#pragma once

#include <cfenv>
#include <cstdint>

#include "compiled_expression.h"
#include "direct_form.h"
#include "interpreter.h"

namespace veskor::interp {

// The direct form of a list whose truth is taken (if, while, do and for conditions), and of
// one whose value is dropped (expression statements, a for's first and third expressions);
// DirectShape::None when the list has no such shape.
DirectForm DirectCondition(const CompiledExpression& e);
DirectForm DirectEffect(const CompiledExpression& e);

// Room the lists of these shapes never need more of on the value stack.
inline constexpr std::int32_t kDirectRoom = 4;

// Runs f (one with a function) with the current file and line the list's: a condition's truth comes back
// in truth. False, with nothing done, when the list must run: the engine passing over
// operands, a constant expression or address operand, a floating fault to report at the
// list's end, too little room for the list's items, or a form that does not apply to the
// values met (an index out of range).
[[gnu::always_inline]] inline bool RunDirectForm(Interpreter& in, const DirectForm& f, bool& truth) {
    const EngineFlags& g = in.flags;
    if ((g.SkipDepth | g.ConstExprMode | g.AddressOperand) != 0 || g.FloatingUsed ||
        in.ctx.Stackptr + kDirectRoom >= in.StackEnd()) [[unlikely]]
        return false;
    if (g.NestingDepth == 0) std::feclearexcept(FE_ALL_EXCEPT);  // as a list's run begins
    return f.run(in, f, truth);
}

}  // namespace veskor::interp
