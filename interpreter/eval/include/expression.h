// The binary expression levels, evaluated by recursive descent straight over the token
// stream: comma lists, ?:, assignment and compound assignment, || && | ^ & == != < > <= >=
// << >> + - * / %. Each level leaves one item on the value stack (none while skipping).
#pragma once

#include <cstdint>

#include "context.h"
#include "errors.h"
#include "interpreter.h"

namespace veskor::interp {

// A comma list of which only the last item remains; returns the items left (1, or 0).
std::int16_t Expression(Interpreter& in);
// A comma list leaving one item per expression; returns their number. Raises 89 when the
// floating-point unit flagged an exception during the list.
std::int16_t ExpressionItems(Interpreter& in);
void ConditionalExpr(Interpreter& in);
void AssignmentExpr(Interpreter& in);
// Evaluates a postfix expression, leaving one item (none while skipping, or for an empty
// operand before ")" ";" or the end). Returns the variable named last, or nullptr.
Variable* PostfixExpression(Interpreter& in);

// Steps shared by the token walk and the compiled expressions.
// Binding strength of the binary operators from | (1) to * / % (8); 0 for any other token.
int BinaryPrecedence(std::uint8_t t);
// One of the ten compound assignment operators (+= to |=).
bool IsCompoundAssignment(std::uint8_t t);
// Raises 89 when a double operation or library code since the last check left the
// floating-point unit flagging an exception.
void CheckFloatingFault(Interpreter& in);
// The top item converted to `type` as a cast converts it (also the way a function's result
// takes its declared type).
void ApplyCast(Interpreter& in, const Variable& type);
// The left operand of a binary operator is read before the right one is evaluated.
void LoadOperand(Interpreter& in);
// L op= R: the object on top is duplicated and read; once R stands above it, the two are
// combined and stored, and the result designates the object.
void BeginCompoundAssignment(Interpreter& in);
void EndCompoundAssignment(Interpreter& in, std::uint8_t op);

// Raises 19 when the open expression and declaration levels, interpreted calls included,
// take more than three quarters of the host's stack; the depth is given back however the
// level is left.
class NestingGuard {
public:
    explicit NestingGuard(Interpreter& in) : flags_(in.flags) {
        const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        if (flags_.NestingDepth == 0)
            StartNesting(flags_, here);
        else if (here < flags_.NestingLimit || flags_.NestingDepth == INT16_MAX)
            RaiseError(kNestingTooDeep);
        ++flags_.NestingDepth;
    }
    ~NestingGuard() { --flags_.NestingDepth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    // Records the outermost level's position and the limit below it.
    static void StartNesting(EngineFlags& flags, std::uintptr_t here);

    EngineFlags& flags_;
};

// Parses while nothing is evaluated (the operand that && || ?: do not take).
class SkipGuard {
public:
    explicit SkipGuard(Interpreter& in);
    ~SkipGuard();
    SkipGuard(const SkipGuard&) = delete;
    SkipGuard& operator=(const SkipGuard&) = delete;

private:
    Interpreter& in_;
};

}  // namespace veskor::interp
