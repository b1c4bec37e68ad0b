// One line for a watched text: type, tag, stars, the text, dimensions, "=" or "->" and the
// value, at most 110 characters (a string value may end a few characters beyond).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter.h"
#include "records.h"

namespace veskor::workbench {

inline constexpr std::size_t kLineLimit = 110;

struct FormattedValue {
    std::string line;
    bool modifiable = false;  // the text designates an object (the Examine dialog may change it)
};

// Evaluates and formats the text; raises the interpreter's errors (a wild or freed pointer
// gives 99), so the caller guards it as for EvaluateExpression.
FormattedValue FormatValue(interp::Interpreter& in, std::string_view text);

// The type names by type code (4, the code of double values, is "float").
std::string_view TypeName(std::uint8_t type);

// The written form of one string character: printable ones as they are (the double quote
// and the backslash escaped), \b \t \n \f \r, any other as \x and two hex digits.
void AppendEscaped(std::string& out, std::uint8_t c);

}  // namespace veskor::workbench
