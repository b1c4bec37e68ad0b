// Tokeniser output byte for byte, the reader over it, and the tokeniser's errors.
#include <cmath>
#include <vector>

#include "core_test_support.h"
#include "library_state.h"
#include "names.h"
#include "symbol.h"

namespace veskor::interp {
namespace {

using namespace testing;

struct TokenCase {
    const char* text;
    Bytes expected;  // without the closing T_EOF
};

void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << c.text;
}

class TokenBytes : public ::testing::TestWithParam<TokenCase> {};

// A new Engine for each case starts the identifier numbers at 1 again, which the Id values in the
// tables count on. The comparison covers the whole stream, so a byte too many fails as well.
TEST_P(TokenBytes, MatchStream) {
    Engine e;
    const TokenCase& c = GetParam();
    EXPECT_EQ(e.Tokens(c.text), Cat({c.expected, End()})) << "text: " << c.text;
}

// Blanks stay in the token stream as a code of their own, so "x+ =1" and "x+=1" give different
// bytes; NextToken passes over them.
const Bytes sp = Code(T_SPACE);

INSTANTIATE_TEST_SUITE_P(
    Operators, TokenBytes,
    ::testing::Values(
        TokenCase{"x+=1", Cat({Id(1), Code(T_ADDASSIGN), Int(1)})},
        TokenCase{"x+ =1", Cat({Id(1), Code(T_PLUS), sp, Code(T_ASSIGN), Int(1)})},
        TokenCase{"a<<=2", Cat({Id(1), Code(T_SHLASSIGN), Int(2)})},
        TokenCase{"a>>=b", Cat({Id(1), Code(T_SHRASSIGN), Id(2)})},
        TokenCase{"%=&=*=-=/=^=|=", Cat({Code(T_MODASSIGN), Code(T_ANDASSIGN), Code(T_MULASSIGN), Code(T_SUBASSIGN),
                                         Code(T_DIVASSIGN), Code(T_XORASSIGN), Code(T_ORASSIGN)})},
        TokenCase{"!= && ++ -- -> << <= == >= >> ||",
                  Cat({Code(T_NE),    sp, Code(T_LAND), sp, Code(T_INCR), sp, Code(T_DECR), sp,
                       Code(T_ARROW), sp, Code(T_SHL),  sp, Code(T_LE),   sp, Code(T_EQ),   sp,
                       Code(T_GE),    sp, Code(T_SHR),  sp, Code(T_LOR)})},
        TokenCase{"()[]{};,:?.=!~+-*/%&|^<>", Bytes{'(', ')', '[', ']', '{', '}', ';', ',', ':', '?', '.', '=',
                                                    '!', '~', '+', '-', '*', '/', '%', '&', '|', '^', '<', '>'}},
        TokenCase{"f(a,...)", Cat({FuncRef(1), Code('('), Id(2), Code(','), Code(T_ELLIPSIS), Code(')')})},
        TokenCase{"a=-b", Cat({Id(1), Code('='), Code('-'), Id(2)})},
        TokenCase{"a\tb\x89"
                  "c",
                  Cat({Id(1), sp, Id(2), sp, Id(3)})}));

INSTANTIATE_TEST_SUITE_P(
    Constants, TokenBytes,
    ::testing::Values(
        // Each constant takes the first type that holds it, as C does with 16-bit int.
        TokenCase{"0", Int(0)}, TokenCase{"32767", Int(32767)}, TokenCase{"32768", Long(32768)},
        TokenCase{"7L", Long(7)}, TokenCase{"7l", Long(7)}, TokenCase{"5u", Unsigned(5)},
        TokenCase{"40000U", Unsigned(40000)}, TokenCase{"70000u", UnsignedLong(70000)},
        TokenCase{"5UL", UnsignedLong(5)}, TokenCase{"5lu", UnsignedLong(5)}, TokenCase{"2147483647", Long(0x7FFFFFFF)},
        TokenCase{"4294967295", UnsignedLong(0xFFFFFFFFu)}, TokenCase{"0x1F", Int(31)}, TokenCase{"0X1f", Int(31)},
        TokenCase{"0177", Int(127)}, TokenCase{"0x7FFF", Int(32767)}, TokenCase{"0x8000", Unsigned(0x8000)},
        TokenCase{"0xFFFF", Unsigned(0xFFFF)}, TokenCase{"0x10000", Long(0x10000)}, TokenCase{"0200000", Long(0x10000)},
        TokenCase{"0x80000000", UnsignedLong(0x80000000u)}, TokenCase{"0x1FL", Long(31)},
        TokenCase{"0xFFFFFFFFL", UnsignedLong(0xFFFFFFFFu)}, TokenCase{"017u", Unsigned(15)},
        TokenCase{"1.5", Float(1.5)}, TokenCase{".25", Float(0.25)}, TokenCase{"1e3", Float(1000.0)},
        TokenCase{"2.5E-2", Float(0.025)}, TokenCase{"3.e+1", Float(30.0)}, TokenCase{"1.5f", Cat({Float(1.5), Id(1)})},
        TokenCase{"12ab", Cat({Int(12), Id(1)})}, TokenCase{"'a'", Chr('a')}, TokenCase{"'ab'", Chr('a')},
        TokenCase{"'\\n'", Chr(10)}, TokenCase{"'\\''", Chr('\'')}, TokenCase{"'\\x41'", Chr(0x41)},
        TokenCase{"'\\101'", Chr(65)}, TokenCase{"'\\0'", Chr(0)}, TokenCase{"'\\q'", Chr('q')},
        TokenCase{"\"ab\"", Str("ab")}, TokenCase{"\"\"", Str("")},
        TokenCase{"\"\\a\\b\\f\\n\\r\\t\\v\\\\\\\"\\'\"", Str("\a\b\f\n\r\t\v\\\"'")},
        TokenCase{"\"\\x4a\\1011\"", Str("JA1")}, TokenCase{"\"\xe9\x89\"", Str("\xe9\x89")}));

INSTANTIATE_TEST_SUITE_P(LinesAndLiterals, TokenBytes,
                         ::testing::Values(TokenCase{"x\n/*3:12*/y", Cat({Id(1), Line(3, 12), Id(2)})},
                                           TokenCase{"\"ab\"\n/*0:2*/\"cd\"", Str("abcd")},
                                           TokenCase{"\"ab\"\n/*0:2*/\n/*0:3*/\"cd\";", Cat({Str("abcd"), Code(';')})},
                                           TokenCase{"\"ab\" \"cd\"", Cat({Str("ab"), sp, Str("cd")})},
                                           TokenCase{"\"ab\"\n/*0:2*/x\"cd\"",
                                                     Cat({Str("ab"), Line(0, 2), Id(1), Str("cd")})},
                                           TokenCase{"int x;", Cat({Code(T_INT), sp, Id(1), Code(';')})},
                                           TokenCase{"x?a:b", Cat({Id(1), Code('?'), Id(2), Code(':'), Id(3)})},
                                           TokenCase{"case a:", Cat({Code(T_CASE), sp, Id(1), Code(':')})}));

TEST(Tokenize, EveryKeywordBecomesItsCode) {
    for (const NameRow& row : KeywordTable()) {
        Engine e;
        EXPECT_EQ(e.Tokens(row.name), Cat({Code(static_cast<std::uint8_t>(row.code)), End()})) << row.name;
    }
}

TEST(Tokenize, NumbersIdentifiersInOrderOfFirstAppearance) {
    Engine e;
    EXPECT_EQ(e.Tokens("b a c a b"), Cat({Id(1), sp, Id(2), sp, Id(3), sp, Id(2), sp, Id(1), End()}));
    EXPECT_EQ(*e.in.identifiers.Name(2), "a");
    EXPECT_EQ(e.in.identifiers.Find("c"), 3);
}

// The library's names come with the library: a core without it takes printf for a
// function of the program, and attaching the library between runs gives the next run its codes.
TEST(Tokenize, LibraryCodesComeFromTheAttachedLibrary) {
    HeadlessHost host;
    Interpreter in(host);
    const auto codeOfPrintf = [&] {
        in.AllocateAreas();
        Tokenize(in, "\n/*0:1*/int printf(char*f);", in.memory.Bytes(in.areas.tokenSelector));
        const std::int16_t code = in.FunctionTable()[0].LibraryCode;
        in.ReleaseAreas();
        return code;
    };
    EXPECT_EQ(codeOfPrintf(), 0);
    AttachLibrary(in);
    EXPECT_EQ(codeOfPrintf(), 15);
    EXPECT_EQ(in.run.library.CodeOf("main"), 0);
}

TEST(Tokenize, CreatesFunctionRecordsAtFileLevelCalls) {
    Engine e;
    const Bytes tokens =
        e.Tokens("\n/*0:4*/int main(){printf(\"x\");}\n/*0:5*/int printf(char*f);\n/*0:6*/h(){printf(0);}");
    ASSERT_EQ(e.in.areas.nextFunction, 3u);
    const FunctionRecord& main = e.in.FunctionTable()[0];
    EXPECT_EQ(main.IsMain, 1);
    EXPECT_EQ(main.Line, 4);
    EXPECT_EQ(main.LibraryCode, 0);
    // Inside a body a name followed by "(" creates nothing: printf gets its record at the
    // file-level declaration on line 5, and only later uses carry its index.
    const FunctionRecord& printf = e.in.FunctionTable()[1];
    EXPECT_EQ(printf.IsMain, 0);
    EXPECT_EQ(printf.LibraryCode, 15);
    EXPECT_EQ(printf.Line, 5);
    // FuncRef carries the identifier number, 2 for printf, and Func the index of its record, 1.
    // The use in main comes before the record exists and stays a plain identifier; the one in h
    // comes after it.
    EXPECT_TRUE(Contains(tokens, Cat({Code('{'), Id(2), Code('(')})));
    EXPECT_TRUE(Contains(tokens, Cat({Code(T_INT), Code(T_SPACE), FuncRef(2), Code('(')})));
    EXPECT_TRUE(Contains(tokens, Cat({Code('{'), Func(1), Code('(')})));
}

// The label names still use up identifier numbers: f is 1, a is 2, x is 3 and b is 4, though a and
// b leave no bytes in the stream.
TEST(Tokenize, LabelsEmitNothingAndJoinTheirFunction) {
    Engine e;
    const Bytes tokens = e.Tokens("f(){{a:x;}b:;}");
    EXPECT_EQ(tokens, Cat({FuncRef(1), Bytes{'(', ')', '{', '{'}, Id(3), Bytes{';', '}', ';', '}'}, End()}));
    const FunctionRecord& f = e.in.FunctionTable()[0];
    ASSERT_NE(f.Locals.first, nullptr);
    const Variable& a = *f.Locals.first;
    EXPECT_EQ(a.Id, 2);
    EXPECT_EQ(a.Flags, kLabelFlag);
    // For a label PtrLevel holds the brace depth it stands at, 2 for a and 1 for b.
    EXPECT_EQ(a.PtrLevel, 2);
    EXPECT_EQ(a.Offset, 7);  // the x after the label
    ASSERT_NE(a.Next, nullptr);
    EXPECT_EQ(a.Next->Id, 4);
    EXPECT_EQ(a.Next->PtrLevel, 1);
    // The function reference and x take three bytes each and a bracket one, so x starts at 7, its
    // semicolon is at 10, the brace at 11 and the semicolon after b at 12.
    EXPECT_EQ(a.Next->Offset, 12);
}

TEST(Tokenize, AnExpressionTextMakesNoLabelAndNoFunctionRecord) {
    Engine e;
    e.Tokens("f(){}");
    ASSERT_EQ(e.in.areas.nextFunction, 1u);
    e.in.ctx.Curfunction = e.in.FunctionTable();  // as while f runs
    const Variable* nextVar = e.in.ctx.NextVar;
    std::vector<std::uint8_t> out(64);
    const std::int32_t n = TokenizeExpression(e.in, "g(1);{x:}", out);
    out.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(out,
              Cat({Id(2), Code('('), Int(1), Code(')'), Code(';'), Code('{'), Id(3), Code(':'), Code('}'), End()}));
    EXPECT_EQ(e.in.areas.nextFunction, 1u);
    EXPECT_EQ(e.in.FunctionTable()[0].Locals.first, nullptr);
    EXPECT_EQ(e.in.ctx.NextVar, nextVar);
}

// Outside a function body a name before ":" (a bit-field) stays a name: the declaration
// that holds it is refused later, and no function gets a label.
TEST(Tokenize, NameBeforeColonOutsideAFunctionIsNoLabel) {
    Engine e;
    EXPECT_EQ(e.Tokens("a:b;"), Cat({Id(1), Bytes{':'}, Id(2), Bytes{';'}, End()}));
    Engine g;
    // f has a record by now, so there is a function that a label could join; the open brace
    // belongs to the struct, though, not to a body.
    const Bytes tokens = g.Tokens("f();struct s{int a:3;};");
    EXPECT_TRUE(Contains(tokens, Cat({Id(3), Bytes{':'}})));
    ASSERT_EQ(g.in.areas.nextFunction, 1u);
    EXPECT_EQ(g.in.FunctionTable()[0].Locals.first, nullptr);
}

struct ErrorCase {
    std::string text;
    MemoryLimits limits;
    std::int16_t error;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.text.substr(0, 40);
}

MemoryLimits Limits(std::uint16_t programSize, std::uint16_t symbols, std::uint16_t functions,
                    std::uint16_t variables) {
    MemoryLimits l;
    l.ProgramSize = programSize;
    l.SymbolTable = symbols;
    l.Functions = functions;
    l.Variables = variables;
    return l;
}

class TokenizeErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(TokenizeErrors, RaiseTheirNumber) {
    const ErrorCase& c = GetParam();
    Engine e(c.limits);
    EXPECT_EQ(ErrorOf([&] { e.Tokens(c.text); }), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizeErrors,
    ::testing::Values(ErrorCase{"a $", {}, 10}, ErrorCase{"a `", {}, 10}, ErrorCase{"#define", {}, 10},
                      ErrorCase{"@", {}, 10}, ErrorCase{"\"" + std::string(254, 'x') + "\"", {}, 10},
                      ErrorCase{"\"" + std::string(200, 'x') + "\"\n/*0:2*/\"" + std::string(54, 'y') + "\"", {}, 10},
                      ErrorCase{std::string(2048, 'n'), {}, 10}, ErrorCase{"1." + std::string(70, '0'), {}, 10},
                      ErrorCase{"x\n/*1*/", {}, kAssertionError}, ErrorCase{"x\n/*1:2", {}, kAssertionError},
                      ErrorCase{"x\ny", {}, kAssertionError}, ErrorCase{"a b c", Limits(100, 2, 10, 10), 75},
                      ErrorCase{"f(); g();", Limits(100, 10, 1, 10), 56},
                      ErrorCase{"f(){a:;}", Limits(100, 10, 10, 0), 55},
                      ErrorCase{"a b c d", Limits(8, 10, 10, 10), 34}));

TEST(Tokenize, LongestLiteralFitsItsLengthByte) {
    Engine e;
    const Bytes tokens = e.Tokens("\"" + std::string(253, 'x') + "\"");
    EXPECT_EQ(tokens[1], 255);
    // The sum is the code and length bytes, the text, its NUL and the two-byte end. The length
    // byte holds the text length plus two, so 253 gives 255 and one more character would overflow
    // it.
    EXPECT_EQ(tokens.size(), 2u + 253 + 1 + 2);
}

TEST(Tokenize, ErrorNamesTheLineOfTheBadCharacter) {
    Engine e;
    try {
        e.Tokens("\n/*0:1*/int x;\n/*0:2*/x = $;");
        FAIL() << "no error";
    } catch (const InterpreterError& err) {
        EXPECT_EQ(err.number, 10);
        EXPECT_EQ(e.in.ctx.Curline, 2);
    }
}

TEST(Tokenize, BrokenMarkerFailsTheConsistencyCheck) {
    Engine e;
    try {
        e.Tokens("\n/*0*/x");
        FAIL() << "no error";
    } catch (const InterpreterError& err) {
        // Only the start is compared, because the line number at the end moves when the scanner's
        // source is edited.
        EXPECT_EQ(err.text.rfind("Assert(srcbuf != NULL) scanner, Line ", 0), 0u) << err.text;
    }
}

TEST(NextToken, ReadsEveryKindAndStaysOnEof) {
    Engine e;
    e.Tokens("\n/*2:7*/x 'q' 300 70000 2.5 \"hi\" += f()");
    struct Expect {
        std::int16_t code;
        std::int32_t value;
    };
    const Expect expected[] = {{T_IDENTIFIER, 1}, {T_CHRCONST, 'q'}, {T_INTCONST, 300}, {T_LNGCONST, 70000}};
    for (const Expect& x : expected) {
        EXPECT_EQ(NextToken(e.in), x.code);
        // Values are read at the width of their kind: 70000 needs 32 bits, the others fit in 16.
        EXPECT_EQ(x.code == T_LNGCONST ? e.in.ctx.TokenValue.Int32() : e.in.ctx.TokenValue.Int16(), x.value);
        EXPECT_EQ(e.in.ctx.Curfile, 2);
        EXPECT_EQ(e.in.ctx.Curline, 7);
    }
    EXPECT_EQ(NextToken(e.in), T_FLTCONST);
    EXPECT_EQ(e.in.ctx.TokenValue.Double(), 2.5);
    EXPECT_EQ(NextToken(e.in), T_STRCONST);
    EXPECT_EQ(e.in.memory.ReadString(e.in.ctx.TokenValue.Pointer()), "hi");
    // Codes from 0x80 up come back negative.
    EXPECT_EQ(NextToken(e.in), static_cast<std::int8_t>(T_ADDASSIGN));
    EXPECT_EQ(e.in.ctx.Token, T_ADDASSIGN);
    EXPECT_EQ(NextToken(e.in), T_FUNCTREF);
    EXPECT_EQ(e.in.ctx.Curfunction, e.in.FunctionTable());
    EXPECT_EQ(NextToken(e.in), '(');
    EXPECT_EQ(NextToken(e.in), ')');
    // Reading on at the end is allowed: the reader stays on T_EOF and its value is 0 each time.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(NextToken(e.in), T_EOF);
        EXPECT_EQ(e.in.ctx.TokenValue.Int32(), 0);
    }
}

TEST(NextToken, StringLiteralsAreReadOnlyToTheProgram) {
    Engine e;
    e.Tokens("\"hi\"");
    NextToken(e.in);
    EXPECT_EQ(ErrorOf([&] { e.in.memory.Store8(e.in.ctx.TokenValue.Pointer(), 'x'); }), kInvalidMemoryAccess);
}

TEST(SkipPair, PassesNestedBracketsOrRestoresOnEof) {
    Engine e;
    e.Tokens("(a(b)c)d");
    // SkipPair starts with the opening bracket as the current token and leaves the token after its
    // match current.
    NextToken(e.in);
    SkipPair(e.in, '(', ')');
    EXPECT_EQ(e.in.ctx.Token, T_IDENTIFIER);
    EXPECT_EQ(e.in.ctx.TokenValue.Int16(), 4);  // d

    e.Tokens("(a(b)c");
    NextToken(e.in);
    // Taken just after the bracket was read, so a failed search has to bring the position back
    // here instead of leaving it at the end.
    const ProgramPointer start = e.in.ctx.Progptr;
    EXPECT_EQ(ErrorOf([&] { SkipPair(e.in, '(', ')'); }), 6);
    EXPECT_EQ(e.in.ctx.Progptr, start);
}

// Between any two token boundaries the walk agrees with what NextToken reads: names are
// resolved exactly where an identifier or a function reference was read.
TEST(ReadingResolvesNames, AgreesWithTheReader) {
    Engine e;
    e.Tokens("\n/*1:3*/struct s 'q' 300 70000 2.5 \"hi\" += a ( )\n/*1:4*/ { 7 ; f ( ) ; 1 }");
    NextToken(e.in);
    // Each position lies between two tokens. The first is the one after struct, whose reading also
    // took the line marker.
    std::vector<ProgramPointer> boundaries{e.in.ctx.Progptr};
    std::vector<bool> resolves;  // by the token read after each boundary
    while (NextToken(e.in) != T_EOF) {
        resolves.push_back(e.in.ctx.Token == T_IDENTIFIER || e.in.ctx.Token == T_FUNCTREF);
        boundaries.push_back(e.in.ctx.Progptr);
    }
    ASSERT_EQ(boundaries.size(), 20u);
    for (std::size_t i = 0; i < boundaries.size(); ++i) {
        bool expected = false;
        for (std::size_t j = i; j < boundaries.size(); ++j) {
            EXPECT_EQ(ReadingResolvesNames(e.in, boundaries[i], boundaries[j]), expected) << i << ".." << j;
            // Token j lies after boundary j, so it counts only from the next end on. When start
            // and end are equal nothing is read and the answer is false. The last boundary has no
            // entry in resolves.
            if (j < resolves.size()) expected = expected || resolves[j];
        }
    }
    // Backwards, into a token, past the end (through T_EOF) or into another stream.
    EXPECT_TRUE(ReadingResolvesNames(e.in, boundaries[3], boundaries[2]));
    // A walk that cannot end on its target answers true, as if it had met a name. The token
    // between these two boundaries is the constant 300, so nothing else can give true here.
    EXPECT_TRUE(ReadingResolvesNames(e.in, boundaries[2], AddOffset(boundaries[3], -1)));
    EXPECT_TRUE(ReadingResolvesNames(e.in, boundaries[18], AddOffset(boundaries[19], 2)));
    EXPECT_TRUE(ReadingResolvesNames(e.in, boundaries[0], MakePointer(999, OffsetOf(boundaries[1]))));
}

}  // namespace
}  // namespace veskor::interp
