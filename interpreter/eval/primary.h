// The bottom of the expression evaluator: constants, names, string literals, function
// designators, parentheses, casts, sizeof, the unary operators, and the postfix forms
// (calls, subscripts, members, ++ and --).
#pragma once

#include <cstdint>

#include "compiled_expression.h"
#include "errors.h"
#include "expression.h"
#include "interpreter.h"
#include "item_shape.h"
#include "records.h"
#include "token_position.h"
#include "tokens.h"

namespace veskor::interp {

class Interpreter;

// One primary or unary expression.
Variable* PrimaryExpression(Interpreter& in);

// ++ (T_INCR) or -- (T_DECR) applied to the lvalue on top of the stack.
void IncDec(Interpreter& in, bool postfix, std::uint8_t op);

// The operations of the forms above on the items their operands left; the token walk and
// the compiled expressions share them.
// Pushes a named object (an enumeration constant as its value); 25 for a member.
void PushNamedObject(Interpreter& in, const Variable& v);
// ! ~ + - * on the top item; & on it.
void ApplyUnary(Interpreter& in, std::uint8_t op);
void ApplyAddressOf(Interpreter& in);
// The pointer or array at base indexed by the top item (the index list's last item); the
// first subscript of a row is checked against an array object's bounds.
void ApplySubscript(Interpreter& in, std::int32_t base, bool first);
// The same with the index's value i already read.
void ApplyIndex(Interpreter& in, std::int32_t base, bool first, std::int64_t i);
// The members of the struct item on top, after "->" dereferenced it; the member with
// identifier id then replaces the item (25 when there is none).
VariableList MemberList(Interpreter& in, bool arrow);
Variable* SelectMember(Interpreter& in, const VariableList& members, std::int16_t id);
// sizeof of the item on top (the operand it names was evaluated under AddressOperand).
void ApplySizeof(Interpreter& in);
// A function designator's item; the call of the designator on top, with Token on the "("
// of its arguments (the call reads them and leaves Token after the ")").
void PushDesignator(Interpreter& in, const FunctionRecord& f);
void ApplyCall(Interpreter& in);
// PushDesignator of f followed by ApplyCall, without the designator's item: the reading
// position goes to `arguments`, on the "(".
void CallNamedFunction(Interpreter& in, FunctionRecord& f, const TokenPosition& arguments, CallSite& site);
// The same call in two halves around its arguments, which the caller pushes: Begin does
// what comes before their reading, or nothing and false when the call must read them
// itself (the engine gives no halves, the debugger steps over); End makes the call with
// the `count` argument items on top and Progptr at `after`, past the ")".
// Inline, as End: every compiled call runs it.
inline bool BeginNamedCall(Interpreter& in, FunctionRecord& f, const TokenPosition& arguments) {
    if (in.hooks.beginCompiledCall == nullptr || in.hooks.endCompiledCall == nullptr || in.host.StepOverPending())
        return false;
    // As CallNamedFunction up to the reading of the arguments; the designators' region
    // stands ready after the first call.
    in.ctx.Curfunction = &f;
    const std::uint16_t designators = in.flags.DesignatorSelector;
    std::uint16_t& live = in.run.execution.liveDesignators;
    if (designators != live || designators == 0) [[unlikely]] {
        if (designators == 0 || !in.memory.IsLiveOfKind(designators, RegionKind::FunctionDesignator))
            DesignatorRegion(in);
        live = in.flags.DesignatorSelector;
    }
    if (in.ctx.Stackptr >= in.StackEnd()) RaiseError(kStackExhausted);
    RestorePosition(in, arguments);
    if (in.flags.ConstExprMode) RaiseError(kConstantRequired);
    if (!in.hooks.callFunction) RaiseError(kInvalidFunctionCall);
    in.hooks.beginCompiledCall(in);
    return true;
}
// Inline, so that a call level costs the host stack one frame less.
inline void EndNamedCall(Interpreter& in, FunctionRecord& f, ProgramPointer after, CallSite& site, std::int16_t count) {
    in.ctx.Curfunction = &f;
    // Where the walk stands once it has read the arguments: on their ")".
    in.ctx.Progptr = after;
    in.ctx.Token = T_RPAREN;
    struct AddressOperandScope {
        std::int16_t& flag;
        std::int16_t saved;
        ~AddressOperandScope() { flag = saved; }
    } value{in.flags.AddressOperand, in.flags.AddressOperand};
    in.flags.AddressOperand = 0;
    in.hooks.endCompiledCall(in, site, count);
}

}  // namespace veskor::interp
