// #if expressions: values with 16-bit wrap-around, operator precedence, constants, macros
// replaced in the text, defined, and the texts that raise errors.
#include "if_expression.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "errors.h"
#include "macros.h"

namespace veskor::interp {
namespace {

// Evaluates #if texts against a fixed set of macros and compares the 16-bit result, or the number
// of the error raised. The host class joins the evaluator to a real macro table: it answers
// whether a name is defined and expands a name in place. Two parameterised suites share the
// definitions in kDefs, and a new host is built from them for each case, so no case sees another's
// table.
class TableHost : public IfMacroHost {
public:
    explicit TableHost(const std::vector<std::pair<const char*, const char*>>& defs) {
        for (const auto& [head, body] : defs) {
            const std::string_view h = head;
            const auto paren = h.find('(');
            if (paren == std::string_view::npos) {
                macros_.Define(h, std::nullopt, body);
            } else {
                // The parameter list keeps its parentheses: "TWICE(x)" is defined as TWICE with
                // "(x)". A head without "(" passes nullopt instead, which makes an object-like
                // macro.
                macros_.Define(h.substr(0, paren), h.substr(paren), body);
            }
        }
    }
    bool IsMacro(std::string_view name) const override { return macros_.Find(name) != nullptr; }
    // The position goes through by reference, so the expansion moves it past the text it used,
    // call arguments included.
    std::string Expand(std::string_view text, std::size_t& pos) override {
        return ExpandIdentifier(macros_, text, pos);
    }

private:
    MacroTable macros_;
};

// SUM has no parentheses on purpose of the text replacement: SUM*2 becomes 1+2*2 and gives 5, not
// 6. SELF names itself; the inner SELF is not expanded again and counts as 0, so the value is 4.
// ALIAS yields a function-like name whose arguments follow in the source text, so ALIAS(2) is 4.
const std::vector<std::pair<const char*, const char*>> kDefs = {
    {"ONE", "1"}, {"SUM", "1+2"}, {"SELF", "SELF+4"}, {"EMPTY", ""}, {"TWICE(x)", "((x)*2)"}, {"ALIAS", "TWICE"},
};

struct ValueCase {
    const char* text;
    std::int16_t value;
};

// GoogleTest finds this by argument-dependent lookup and shows the expression as the parameter's
// value.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.text;
}

class IfValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(IfValueTest, Evaluates) {
    TableHost host(kDefs);
    EXPECT_EQ(EvaluateIfExpression(GetParam().text, host), GetParam().value) << GetParam().text;
}

// Results wrap to signed 16 bits: 200*200 is 40000, less 65536 gives -25536, and 65537L gives 1.
// Division truncates towards zero, so -7/2 is -3 and -7%3 is -1. The character '\377' is
// sign-extended to -1. Evaluation stops after the first complete expression, so "1 garbage" is 1
// and "2 = 3" is 2. A function-like macro without arguments counts as an unknown name, hence TWICE
// + 1 is 1.
INSTANTIATE_TEST_SUITE_P(IfExpression, IfValueTest,
                         testing::ValuesIn(std::vector<ValueCase>{
                             {"1|2", 3},
                             {"6&3", 2},
                             {"6^3", 5},
                             {"2+3*4", 14},
                             {"-1<0", 1},
                             {"7/2", 3},
                             {"1 == 1", 1},
                             {"-7/2", -3},
                             {"-7%3", -1},
                             {"10-4-3", 3},
                             {"2*(3+4)", 14},
                             {" ( 1 + 2 ) * 3 ", 9},
                             {"3 > 2 == 1", 1},
                             {"1 <= 1 && 2 >= 3", 0},
                             {"1 != 2", 1},
                             {"0 || 0 || 5", 1},
                             {"1 | 2 && 0", 0},
                             {"!0", 1},
                             {"!7", 0},
                             {"~0", -1},
                             {"- -3", 3},
                             {"+4", 4},
                             {"!!9", 1},
                             {"32767+1", -32768},
                             {"-32768/-1", -32768},
                             {"-32768%-1", 0},
                             {"200*200", -25536},
                             {"40000", -25536},
                             {"65537L", 1},
                             {"0x1F", 31},
                             {"0XffU", 255},
                             {"010", 8},
                             {"0", 0},
                             {"'a'", 97},
                             {"'\\n'", 10},
                             {"'\\0'", 0},
                             {"'\\x41'", 65},
                             {"'\\101'", 65},
                             {"'\\''", 39},
                             {"'\\377'", -1},
                             {"UNDEFINED_NAME", 0},
                             {"ONE", 1},
                             {"SUM*2", 5},
                             {"SUM == 3", 1},
                             {"SELF", 4},
                             {"EMPTY EMPTY 7", 7},
                             {"TWICE(SUM)", 6},
                             {"ALIAS(2)", 4},
                             {"defined ONE", 1},
                             {"defined(ONE)", 1},
                             {"defined ( SUM ) && !defined NOPE", 1},
                             {"!defined ONE", 0},
                             {"defined NOPE || defined(TWICE)", 1},
                             {"defined", 0},
                             {"1 garbage", 1},
                             {"2 = 3", 2},
                             // The operand that && or || does not take raises nothing.
                             {"0 && 1/0", 0},
                             {"1 || 1/0", 1},
                             {"0 && (1 % 0)", 0},
                             {"1 || 0 && 1/0", 1},
                             {"0 && (1 || 1/0)", 0},
                             {"TWICE", 0},
                             {"TWICE + 1", 1},
                             {"!1 && 5/(1-1)", 0},
                             {"0 && 1/0 || 1", 1},
                         }));

struct ErrorCase {
    // Owned strings, since some rows are built at run time by repeating a character.
    std::string text;
    std::int16_t error;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.text.substr(0, 40);
}

class IfErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(IfErrorTest, Raises) {
    TableHost host(kDefs);
    try {
        EvaluateIfExpression(GetParam().text, host);
        // Reached when no exception came; without it a text that evaluates normally would pass
        // unnoticed.
        FAIL() << "no error for " << GetParam().text;
    } catch (const InterpreterError& e) {
        EXPECT_EQ(e.number, GetParam().error) << GetParam().text;
    }
}

// An operand that && or || skips is still parsed: "0 && (1 +" and "1 || @" raise 70, although a
// division by zero in that place raises nothing. In "0 && 1 || 2/0" the left side gives 0, so the
// right side of || counts and raises 27. The rows with 300 parentheses or 300 minus signs pin a
// bound on nesting, as the same forms are valid when short.
INSTANTIATE_TEST_SUITE_P(IfExpression, IfErrorTest,
                         testing::ValuesIn(std::vector<ErrorCase>{
                             {"", 70},
                             {"(1", 70},
                             {"1.5", 70},
                             {"1e5", 70},
                             {"09", 70},
                             {"0x", 70},
                             {"@", 70},
                             {"1 + ", 70},
                             {"''", 70},
                             {"'ab'", 70},
                             {"defined(ONE", 70},
                             {"1 << 2", 70},
                             {std::string(100, '1'), 70},
                             {std::string(300, '(') + "1" + std::string(300, ')'), 70},
                             {std::string(300, '-') + "1", 70},
                             {"1/0", 27},
                             {"5%(2-2)", 27},
                             {"1 && 1/0", 27},
                             {"0 || 1/0", 27},
                             {"0 && 1 || 2/0", 27},
                             {"0 && (1 +", 70},
                             {"1 || @", 70},
                             {"TWICE(1,2)", 71},
                             {std::string(3000, 'w'), 60},
                         }));

}  // namespace
}  // namespace veskor::interp
