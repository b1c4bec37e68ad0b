// Binary expression levels with skipped operands, assignment and the floating-point check.
#include "expression.h"

#include <sys/resource.h>

#include <algorithm>
#include <cfenv>
#include <cstdint>

#include "arithmetic.h"
#include "errors.h"
#include "expression_cache.h"
#include "interpreter.h"
#include "primary.h"
#include "scanner.h"
#include "stack.h"
#include "tokens.h"

namespace veskor::interp {

namespace {

// Bytes of host stack the evaluator may take: three quarters of the stack limit.
std::uintptr_t NestingBudget() {
    // Worked out once, at the first call; a later change of the process's stack limit has no
    // effect.
    static const std::uintptr_t budget = [] {
        constexpr std::uintptr_t kDefault = 6u << 20;
        rlimit r{};
        if (getrlimit(RLIMIT_STACK, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return kDefault;
        // A limit of 8 MiB gives 6 MiB. Dividing before multiplying avoids overflow with a huge
        // limit, and the result is held between 256 KiB and 48 MiB.
        return std::clamp<std::uintptr_t>(r.rlim_cur / 4 * 3, 256u << 10, 48u << 20);
    }();
    return budget;
}

}  // namespace

void NestingGuard::StartNesting(EngineFlags& flags, std::uintptr_t here) {
    const std::uintptr_t budget = NestingBudget();
    flags.NestingBase = here;
    // The limit lies below the starting address, for a host stack that grows downwards. If the
    // budget is larger than the address, 0 is used, as the unsigned subtraction would wrap.
    flags.NestingLimit = here > budget ? here - budget : 0;
}

// A count and not a flag, so that the end of an inner skipped operand does not end the skipping of
// the outer one.
SkipGuard::SkipGuard(Interpreter& in) : in_(in) {
    ++in.flags.SkipDepth;
}
SkipGuard::~SkipGuard() {
    --in_.flags.SkipDepth;
}

namespace {

// FE_INEXACT is left out because ordinary rounding, as in 1.0 / 3.0, raises it.
constexpr int kFloatingFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;

bool Skipping(const Interpreter& in) {
    return in.flags.SkipDepth != 0;
}

// Raises 17 unless the operand just parsed left exactly the items expected.
void RequireItems(const Interpreter& in, std::int32_t expected) {
    // Skipped operands push nothing, so the count is not tested for them.
    if (!Skipping(in) && in.ctx.Stackptr != expected) RaiseError(kExpressionError);
}

void LoadTop(Interpreter& in) {
    LoadOperand(in);
}

using Level = void (*)(Interpreter&);

}  // namespace

int BinaryPrecedence(std::uint8_t t) {
    switch (t) {
        case T_BAR: return 1;
        case T_XOR: return 2;
        case T_AMPER: return 3;
        case T_EQ:
        case T_NE: return 4;
        case T_LT:
        case T_GT:
        case T_LE:
        case T_GE: return 5;
        case T_SHL:
        case T_SHR: return 6;
        case T_PLUS:
        case T_MINUS: return 7;
        case T_STAR:
        case T_DIV:
        case T_MOD: return 8;
        // Zero marks a token that is no operator of these levels; && and || are among them and
        // have a level of their own.
        default: return 0;
    }
}

namespace {

// The levels from | down to * / % in one loop: operators binding at least as tight as
// min_precedence are taken here, left to right; weaker ones are left to the caller.
void BinaryFrom(Interpreter& in, int min_precedence) {
    const std::int32_t base = in.ctx.Stackptr;
    PostfixExpression(in);
    for (;;) {
        const int precedence = BinaryPrecedence(in.ctx.Token);
        if (precedence < min_precedence || precedence == 0) return;
        const std::uint8_t op = in.ctx.Token;
        RequireItems(in, base + 1);
        // The left operand is loaded before the right one is parsed, so a side effect on the right
        // cannot change the value already taken.
        if (!Skipping(in)) LoadTop(in);
        NextToken(in);
        // Asking for one level tighter groups equal operators from the left: a - b - c is (a - b)
        // - c. In a + b * c the inner call, starting at 8, takes b * c first.
        BinaryFrom(in, precedence + 1);
        RequireItems(in, base + 2);
        if (!Skipping(in)) ApplyBinary(in, op);
    }
}

void BitOr(Interpreter& in) {
    BinaryFrom(in, 1);
}

// && and ||: the right operand is evaluated only when the left does not decide.
template <std::uint8_t Op>
void LogicalLevel(Interpreter& in, Level next) {
    const std::int32_t base = in.ctx.Stackptr;
    next(in);
    while (in.ctx.Token == Op) {
        if (Skipping(in)) {
            NextToken(in);
            next(in);
            continue;
        }
        RequireItems(in, base + 1);
        const bool left = PopCondition(in, 1);
        NextToken(in);
        const bool decided = Op == T_LOR ? left : !left;
        // When the left side decides, the right one is still parsed to move past its tokens, but
        // under a SkipGuard. In both cases the result is 0 or 1: 5 || x gives 1.
        if (decided) {
            SkipGuard skip(in);
            next(in);
        } else {
            next(in);
            RequireItems(in, base + 1);
            PushInt(in, PopCondition(in, 1) ? 1 : 0);
            continue;
        }
        PushInt(in, Op == T_LOR ? 1 : 0);
    }
}

void LogicalAnd(Interpreter& in) {
    LogicalLevel<T_LAND>(in, BitOr);
}
void LogicalOr(Interpreter& in) {
    LogicalLevel<T_LOR>(in, LogicalAnd);
}

void Expect(Interpreter& in, std::uint8_t token, ErrorNumber error) {
    if (in.ctx.Token != token) RaiseError(error);
    NextToken(in);
}

// L op= R: the object is read, combined with R and stored; the result designates it.
void CompoundAssignment(Interpreter& in, std::int32_t base) {
    const std::uint8_t op = static_cast<std::uint8_t>(in.ctx.Token & ~kAssignFlag);
    if (Skipping(in)) {
        NextToken(in);
        ConditionalExpr(in);
        return;
    }
    RequireItems(in, base + 1);
    BeginCompoundAssignment(in);
    NextToken(in);
    ConditionalExpr(in);
    // The three items are the target, its loaded copy and the right operand.
    RequireItems(in, base + 3);
    EndCompoundAssignment(in, op);
}

}  // namespace

bool IsCompoundAssignment(std::uint8_t t) {
    switch (t) {
        case T_MODASSIGN:
        case T_ANDASSIGN:
        case T_MULASSIGN:
        case T_ADDASSIGN:
        case T_SUBASSIGN:
        case T_DIVASSIGN:
        case T_SHLASSIGN:
        case T_SHRASSIGN:
        case T_XORASSIGN:
        case T_ORASSIGN: return true;
        default: return false;
    }
}

void LoadOperand(Interpreter& in) {
    StackItem& top = in.Top();
    // A struct or union stays on the stack as it is; a pointer to one is loaded like other values.
    if (IsPointer(top) || (top.Type != kStruct && top.Type != kUnion)) LoadLvalue(in, top);
}

void BeginCompoundAssignment(Interpreter& in) {
    const StackItem& target = in.Top();
    if (!target.IsAddress) RaiseError(kNeedLvalue);
    // The target's item stays below as the place to store to, while the copy above it is loaded.
    // Tag and Dims are not among the arguments here, so they are copied afterwards.
    PushItem(in, target.Flags, target.Unsigned, target.PtrLevel, target.IsAddress, target.Size, target.Type,
             target.Members, target.Value, target.ConstBits);
    StackItem& copy = in.Top();
    const StackItem& below = in.ItemAt(in.ctx.Stackptr - 1);
    copy.Tag = below.Tag;
    copy.Dims = below.Dims;
    LoadOperand(in);
}

void EndCompoundAssignment(Interpreter& in, std::uint8_t op) {
    ApplyBinary(in, op);
    // Taken by value, since Assign works on these very slots. Writing it back afterwards makes the
    // result designate the object instead of the computed value.
    const StackItem target = in.ItemAt(in.ctx.Stackptr - 1);
    Assign(in);
    in.Top() = target;
}

void AssignmentExpr(Interpreter& in) {
    const std::int32_t base = in.ctx.Stackptr;
    LogicalOr(in);
    if (in.ctx.Token == T_ASSIGN) {
        RequireItems(in, base + 1);
        NextToken(in);
        // The right side goes back to ConditionalExpr, so a = b = c stores from the right, and in
        // a = b ? c : d the whole choice is the value.
        ConditionalExpr(in);
        RequireItems(in, base + 2);
        if (!Skipping(in)) Assign(in);
    } else if (IsCompoundAssignment(in.ctx.Token)) {
        CompoundAssignment(in, base);
    }
}

void ConditionalExpr(Interpreter& in) {
    // Nested expressions come back through this function, so the guard here covers each level of
    // them.
    NestingGuard nesting(in);
    const std::int32_t base = in.ctx.Stackptr;
    AssignmentExpr(in);
    if (in.ctx.Token != T_QUERY) return;
    if (Skipping(in)) {
        NextToken(in);
        ConditionalExpr(in);
        Expect(in, T_COLON, kMissingColon);
        ConditionalExpr(in);
        return;
    }
    RequireItems(in, base + 1);
    const bool condition = PopCondition(in, 1);
    NextToken(in);
    if (condition) {
        ConditionalExpr(in);
        Expect(in, T_COLON, kMissingColon);
        SkipGuard skip(in);
        ConditionalExpr(in);
    } else {
        {
            SkipGuard skip(in);
            ConditionalExpr(in);
        }
        Expect(in, T_COLON, kMissingColon);
        ConditionalExpr(in);
    }
    RequireItems(in, base + 1);
}

std::int16_t ExpressionItems(Interpreter& in) {
    // Cleared only at the outermost level, so a nested evaluation does not wipe out a fault raised
    // by the expression around it.
    if (in.flags.NestingDepth == 0) std::feclearexcept(FE_ALL_EXCEPT);
    std::int16_t count = 0;
    if (!RunCompiledExpression(in, count)) {
        for (;;) {
            const std::int32_t before = in.ctx.Stackptr;
            ConditionalExpr(in);
            // An expression that leaves no item, such as a call without a value, is not counted.
            if (in.ctx.Stackptr > before) ++count;
            if (in.ctx.Token != T_COMMA) break;
            if (in.ctx.Stackptr == before && !Skipping(in)) RaiseError(kMisplacedComma);
            NextToken(in);
            if (in.ctx.Token == T_SEMICOLON) RaiseError(kMisplacedComma);
        }
    }
    CheckFloatingFault(in);
    return count;
}

void CheckFloatingFault(Interpreter& in) {
    // Only a double operation or library code can have raised a fault since the last check.
    if (!in.flags.FloatingUsed) return;
    in.flags.FloatingUsed = false;
    if (std::fetestexcept(kFloatingFaults)) {
        // Cleared before the error is raised, so the same fault is not reported again by the next
        // check.
        std::feclearexcept(FE_ALL_EXCEPT);
        RaiseError(kMathException);
    }
}

std::int16_t Expression(Interpreter& in) {
    const std::int16_t n = ExpressionItems(in);
    if (n < 2) return n;
    const StackItem last = in.Top();
    // With n = 3 the stack drops by 2, and the copy of the last item replaces the first, so a
    // comma list leaves its last value.
    in.ctx.Stackptr -= n - 1;
    in.Top() = last;
    return 1;
}

}  // namespace veskor::interp
