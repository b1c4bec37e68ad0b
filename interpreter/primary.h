// The bottom of the expression evaluator: constants, names, string literals, function
// designators, parentheses, casts, sizeof, the unary operators, and the postfix forms
// (calls, subscripts, members, ++ and --).
#pragma once

#include <cstdint>

#include "records.h"

namespace veskor::interp {

class Interpreter;

// Evaluates a postfix expression, leaving one item (none while skipping, or for an empty
// operand before ")" ";" or the end). Returns the variable named last, or nullptr.
Variable* PostfixExpression(Interpreter& in);
// One primary or unary expression.
Variable* PrimaryExpression(Interpreter& in);

// ++ (T_INCR) or -- (T_DECR) applied to the lvalue on top of the stack.
void IncDec(Interpreter& in, bool postfix, std::uint8_t op);

}  // namespace veskor::interp
