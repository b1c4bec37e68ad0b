// Numbered interpreter errors: the message table and the exception that carries an error
// from where it is found to the recovery point of the run (or of a debugger evaluation).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace veskor::interp {

// The numbered errors, by the meaning of their messages.
enum ErrorNumber : std::int16_t {
    kDebugTrap = 1,                  // debug trap
    kNotAPointer = 2,                // not a pointer
    kNotAnAddress = 3,               // not an address
    kNotAPointerOrArray = 4,         // not a pointer or array
    kNotAStructPointer = 5,          // not a struct pointer
    kMissingCloseBrace = 6,          // missing '}'
    kUnknownIdentifier = 7,          // unknown identifier
    kFileError = 8,                  // file error
    kMissingOpenBrace = 9,           // missing '{'
    kLexicalError = 10,              // lexical error
    kStatementOutsideFunction = 11,  // statement outside of function
    kNeedLvalue = 12,                // need an lvalue
    kAlreadyDeclared = 13,           // variable already declared
    kStackUnderflow = 14,            // stack underflow
    kStackExhausted = 15,            // stack space exhausted
    kMissingCloseParen = 16,         // missing ')' or ']'
    kExpressionError = 17,           // expression error
    kSyntaxError = 18,               // syntax error
    kNestingTooDeep = 19,            // expression nesting is too deep
    kTooManyDimensions = 20,         // too many dimensions
    kIllegalPointerArithmetic = 21,  // illegal pointer arithmetic
    kInvalidFunctionCall = 22,       // invalid function call
    kMissingSemicolon = 23,          // missing ';'
    kNotAStructOrUnion = 24,         // not a struct or union
    kNotAMember = 25,                // not a struct or union element
    kInitializationError = 26,       // initialization error
    kDivideByZero = 27,              // divide by 0
    kSizeError = 28,                 // size error
    kBreakOutsideLoop = 29,          // break outside of loop
    kContinueOutsideLoop = 30,       // continue outside of loop
    kFloatingPointError = 31,        // floating point error
    kDefinesTooDeep = 32,            // #defines nested too deeply
    kDefineError = 33,               // #define error
    kOutOfMemory = 34,               // out of memory
    kNegativeDimension = 35,         // negative array dimension
    kMissingOpenParen = 36,          // missing '('
    kUnexpectedParen = 37,           // unexpected '(' or '['
    kMissingColon = 38,              // missing ':'
    kMissingWhile = 39,              // missing while
    kMisplacedDeclaration = 40,      // misplaced variable declaration
    kMisplacedComma = 41,            // misplaced comma
    kEnumError = 42,                 // enum error
    kVoidReturnsValue = 43,          // void functions may not return values
    kArgumentMismatch = 44,          // argument mismatch error
    kMissingReturnValue = 45,        // function should return something
    kFunctionRedefinition = 46,      // function redefinition error
    kIncompatiblePointers = 47,      // incompatible pointers
    kUnknownFunction = 48,           // unknown function
    kMissingIdentifier = 49,         // missing identifer
    kImproperVoidPointer = 50,       // improper void * usage
    kNotNumeric = 51,                // not a numeric type
    kIncompatibleTypes = 52,         // incompatible types
    kUnterminatedComment = 53,       // unterminated comment
    kTypeNeeded = 54,                // type needed
    kVariableSpaceExhausted = 55,    // variable space exhausted
    kFunctionSpaceExhausted = 56,    // function space exhausted
    kDataSpaceExhausted = 57,        // data space exhausted
    kLongjmpWithoutSetjmp = 58,      // longjmp without setjmp
    kProgramInterrupted = 59,        // program interrupted
    kLineTooLong = 60,               // line too long
    kInvalidDirective = 61,          // invalid preprocessor directive
    kMacroRedefinition = 62,         // redefinition of macro
    kEndifWithoutIf = 63,            // #endif without #if
    kHashElseWithoutIf = 64,         // #else without #if
    kElifWithoutIf = 65,             // #elif without #if
    kIncludeNotFound = 66,           // #include file not found
    kIfWithoutEndif = 67,            // #if, #ifdef, or #ifndef without #endif
    kUnterminatedString = 68,        // unterminated string literal
    kUnterminatedChar = 69,          // unterminated character constant
    kIfError = 70,                   // #if error
    kMismatchedMacroArguments = 71,  // mismatched macro arguments
    kStdinRedirectionError = 72,     // stdin redirection file error
    kStdoutRedirectionError = 73,    // stdout redirection file error
    kNoMain = 74,                    // no main function
    kSymbolTableFull = 75,           // symbol table full
    kConstantRequired = 76,          // constant expression required
    kUnknownLabel = 77,              // unknown label
    kElseWithoutIf = 78,             // else without if
    kSwitchError = 79,               // switch error
    kDefaultOutsideSwitch = 80,      // default outside of switch
    kCaseOutsideSwitch = 81,         // case outside of switch
    kTooManyDefaults = 82,           // too many defaults
    kFunctionNameExpected = 83,      // function name expected
    kInvalidTypedef = 84,            // invalid typedef
    kDeclarationError = 85,          // declaration error
    kMisplacedHash = 86,             // misplaced # in #define
    kInvalidPointerComparison = 87,  // invalid pointer comparison
    kIntegerRequired = 88,           // integer type required
    kMathException = 89,             // math exception
    kRegisterAddress = 90,           // can't take address of register variable
    kUnresolvedExtern = 91,          // unresolved extern
    kUndefinedFunction = 92,         // undefined function
    kTooManyInitializers = 93,       // too many initializers
    kConstToNonConst = 94,           // const argument to non-const pointer
    kIncludesTooDeep = 95,           // #includes nested too deep
    kIfsTooDeep = 96,                // #ifs nested too deep
    kErrorDirective = 97,            // #error directive
    kAssertionError = 98,            // a failed internal check
    kInvalidMemoryAccess = 99,       // invalid memory access
};
inline constexpr std::int16_t kLastErrorNumber = kInvalidMemoryAccess;

// Message text of error n (1..99); empty for any other number. Error 98 answers its
// initial text, a row of 71 dashes; the text of a failed assertion travels in the error.
std::string_view ErrorMessage(std::int16_t n);

// Thrown by RaiseError and AssertFailed. Nothing is unwound by hand: whoever catches it
// owns the cleanup through RAII.
struct InterpreterError {
    std::int16_t number;
    std::string text;  // for 98: "Assert(cond) module, Line n"; otherwise the message
};

[[noreturn]] void RaiseError(ErrorNumber n);

// Formats "Assert(%s) %s, Line %d", cut to 71 characters, and raises 98.
[[noreturn]] void AssertFailed(std::string_view condition, std::string_view module, int line);

}  // namespace veskor::interp

// A failed internal check: its text, the module that made it and the line it stands on.
#define VESKOR_ASSERT_FAILED(condition, module) ::veskor::interp::AssertFailed((condition), (module), __LINE__)
