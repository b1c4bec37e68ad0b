// Message texts of the interpreter's numbered errors, and the raising routines.
#include "errors.h"

#include <array>

namespace veskor::interp {
namespace {

// The position is the error number minus one: error 1 is at index 0 and error 97 at index 96.
// Inserting or removing a text in the middle shifts the texts after it away from their ErrorNumber
// values. The array size is fixed, so one text too few would still compile and leave an empty
// message at the end.
constexpr std::array<std::string_view, 97> kMessages = {
    "debug trap",
    "not a pointer",
    "not an address",
    "not a pointer or array",
    "not a struct pointer",
    "missing '}'",
    "unknown identifier",
    "file error",
    "missing '{'",
    "lexical error",
    "statement outside of function",
    "need an lvalue",
    "variable already declared",
    "stack underflow",
    "stack space exhausted",
    "missing ')' or ']'",
    "expression error",
    "syntax error",
    "expression nesting is too deep",
    "too many dimensions",
    "illegal pointer arithmetic",
    "invalid function call",
    "missing ';'",
    "not a struct or union",
    "not a struct or union element",
    "initialization error",
    "divide by 0",
    "size error",
    "break outside of loop",
    "continue outside of loop",
    "floating point error",
    "#defines nested too deeply",
    "#define error",
    "out of memory",
    "negative array dimension",
    "missing '('",
    "unexpected '(' or '['",
    "missing ':'",
    "missing while",
    "misplaced variable declaration",
    "misplaced comma",
    "enum error",
    "void functions may not return values",
    "argument mismatch error",
    "function should return something",
    "function redefinition error",
    "incompatible pointers",
    "unknown function",
    "missing identifer",
    "improper void * usage",
    "not a numeric type",
    "incompatible types",
    "unterminated comment",
    "type needed",
    "variable space exhausted",
    "function space exhausted",
    "data space exhausted",
    "longjmp without setjmp",
    "program interrupted",
    "line too long",
    "invalid preprocessor directive",
    "redefinition of macro",
    "#endif without #if",
    "#else without #if",
    "#elif without #if",
    "#include file not found",
    "#if, #ifdef, or #ifndef without #endif",
    "unterminated string literal",
    "unterminated character constant",
    "#if error",
    "mismatched macro arguments",
    "stdin redirection file error",
    "stdout redirection file error",
    "no main function",
    "symbol table full",
    "constant expression required",
    "unknown label",
    "else without if",
    "switch error",
    "default outside of switch",
    "case outside of switch",
    "too many defaults",
    "function name expected",
    "invalid typedef",
    "declaration error",
    "misplaced # in #define",
    "invalid pointer comparison",
    "integer type required",
    "math exception",
    "can't take address of register variable",
    "unresolved extern",
    "undefined function",
    "too many initializers",
    "const argument to non-const pointer",
    "#includes nested too deep",
    "#ifs nested too deep",
    "#error directive",
};

constexpr std::string_view kAssertionPlaceholder =
    "-----------------------------------------------------------------------";
constexpr std::string_view kInvalidMemoryAccessText = "invalid memory access";
// The limit covers the whole formatted text, with the words around the condition, the module and
// the line number.
constexpr std::size_t kAssertionTextLimit = 71;

}  // namespace

// The lower bound is tested before the subtraction, so zero and negative numbers never index the
// table. Error 27, for example, reads index 26, "divide by 0".
std::string_view ErrorMessage(std::int16_t n) {
    if (n >= 1 && n <= static_cast<std::int16_t>(kMessages.size())) return kMessages[n - 1];
    if (n == kAssertionError) return kAssertionPlaceholder;
    if (n == kInvalidMemoryAccess) return kInvalidMemoryAccessText;
    return {};
}

// The exception gets its own copy of the text, so a catcher may keep or change it without touching
// the table.
void RaiseError(ErrorNumber n) {
    throw InterpreterError{n, std::string(ErrorMessage(n))};
}

// The pieces are joined in full first and cut afterwards, so a long condition pushes out the line
// number and the module. A condition of 70 characters makes the text exceed 71 by itself: 7 go to
// "Assert(" and the first 64 of the condition remain.
void AssertFailed(std::string_view condition, std::string_view module, int line) {
    std::string text = "Assert(";
    text.append(condition).append(") ").append(module).append(", Line ").append(std::to_string(line));
    // Resizing a shorter text would pad it with null characters, hence the test.
    if (text.size() > kAssertionTextLimit) text.resize(kAssertionTextLimit);
    throw InterpreterError{kAssertionError, std::move(text)};
}

}  // namespace veskor::interp
