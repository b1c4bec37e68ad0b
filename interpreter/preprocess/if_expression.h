// Evaluator of the constant expressions of #if and #elif: signed 16-bit integers with
// wrap-around, the C operators from || down to the unary ones, and defined X / defined(X).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veskor::interp {

inline constexpr int kMaxIfNesting = 256;          // parentheses and unary operators; 70 beyond
inline constexpr std::size_t kMaxIfConstant = 79;  // characters of one constant; 70 beyond
inline constexpr std::size_t kMaxIfText = 65536;   // the expression after expansion; 34 beyond

// What the evaluator needs of the macros.
class IfMacroHost {
public:
    virtual ~IfMacroHost() = default;
    virtual bool IsMacro(std::string_view name) const = 0;
    // Expands the macro named at text[pos]; pos moves past the name and its arguments.
    virtual std::string Expand(std::string_view text, std::size_t& pos) = 0;
};

// Evaluates the expression at the start of text; what follows a complete expression is not
// read. A macro is replaced by its expansion in the text, so #define X 1+2 makes X*2 equal 5;
// a word that is no macro is 0. Raises 70 for a missing ")", a floating or malformed constant
// and a character that cannot start an operand, and 27 for division by zero.
std::int16_t EvaluateIfExpression(std::string_view text, IfMacroHost& macros);

}  // namespace veskor::interp
