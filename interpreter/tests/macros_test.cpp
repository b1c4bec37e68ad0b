// Macro definitions (parameter encoding and its errors) and expansion of single words,
// including the rescan guards and the bounds that keep runaway expansions finite.
#include "macros.h"

#include <gtest/gtest.h>

#include <vector>

#include "errors.h"

namespace veskor::interp {
namespace {

// Defines macros in a table and checks the stored form, then expands the word at the start of a
// text and checks the result, how far the position moved and whether a replacement was counted.
// Errors are compared by number. This helper tries a single definition in a table of its own, so
// the result never depends on earlier definitions; 0 means that it was accepted.
std::int16_t DefineError(std::string_view name, std::optional<std::string_view> params, std::string_view body) {
    MacroTable table;
    try {
        table.Define(name, params, body);
    } catch (const InterpreterError& e) {
        return e.number;
    }
    return 0;
}

TEST(MacroTableTest, EncodesParametersAndDropsBlanks) {
    MacroTable table;
    table.Define("F", "( a , bb )", "a  *  bb + \"a bb\" + x  y + 'a'");
    const MacroDef* f = table.Find("F");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->hasParams);
    EXPECT_EQ(f->paramCount, 2);
    // Parameters are stored as bytes from 0x80 up, so a becomes 0x80 and bb 0x81. Quoted text is
    // left alone, and a run of blanks goes away except between two words, where one blank keeps x
    // and y apart.
    EXPECT_EQ(f->body, "\x80*\x81+\"a bb\"+x y+'a'");

    table.Define("G", std::nullopt, "  kept   as is ");
    EXPECT_EQ(table.Find("G")->body, "  kept   as is ");
    EXPECT_FALSE(table.Find("G")->hasParams);

    table.Define("Z", "()", "0");
    // "()" differs from no list at all: the macro takes a call, with zero arguments.
    EXPECT_TRUE(table.Find("Z")->hasParams);
    EXPECT_EQ(table.Find("Z")->paramCount, 0);
}

TEST(MacroTableTest, SelfDefinitionAndUndefine) {
    MacroTable table;
    table.Define("X", std::nullopt, "X");
    // A macro defined as its own name leaves no entry, so the next definition of X is not a
    // duplicate.
    EXPECT_EQ(table.Find("X"), nullptr);
    table.Define("X", std::nullopt, "1");
    // The same definition is fine in a fresh table, so the error on the next line comes from X
    // being defined already, even with an equal body.
    EXPECT_EQ(DefineError("X", std::nullopt, "1"), 0);
    EXPECT_THROW(table.Define("X", std::nullopt, "1"), InterpreterError);
    table.Undefine("X");
    table.Undefine("NEVER");
    EXPECT_EQ(table.Find("X"), nullptr);
    EXPECT_EQ(table.Count(), 0u);
}

TEST(MacroTableTest, DefinitionErrors) {
    struct Case {
        const char* params;
        const char* body;
        std::int16_t error;
    };
    // Has to outlive cases, which keeps only a pointer into it.
    const std::string longName = "(" + std::string(80, 'p') + ")";
    // Ten parameters pass and eleven raise 33. In '\' the backslash takes the closing quote, so
    // the constant stays open. A # needs a parameter after it, unless it is doubled or stands in
    // quotes.
    const std::vector<Case> cases = {
        {"(a,b,c,d,e,f,g,h,i,j)", "a", 0},
        {"(a,b,c,d,e,f,g,h,i,j,k)", "a", 33},
        {"(a,)", "a", 33},
        {"(a b)", "a", 33},
        {"(,a)", "a", 33},
        {longName.c_str(), "a", 33},
        {"(a)", "\"open", 33},
        {"(a)", "'\\'", 33},
        {"(a)", "#a", 0},
        {"(a)", "x##a", 0},
        {"(a)", "# x", 86},
        {"(a)", "a #", 86},
        {"(a)", "\"#\" '#'", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DefineError("M", c.params, c.body), c.error) << c.params << " " << c.body;
}

struct ExpandCase {
    const char* text;
    const char* expansion;
    std::size_t consumed;
};

void PrintTo(const ExpandCase& c, std::ostream* os) {
    *os << c.text;
}

class ExpandTest : public testing::TestWithParam<ExpandCase> {
protected:
    // A and B refer to each other to exercise the rescan guard, and H expands to a function-like
    // name whose arguments come from the text after it.
    ExpandTest() {
        table_.Define("A", std::nullopt, "B");
        table_.Define("B", std::nullopt, "A + C");
        table_.Define("C", std::nullopt, "3");
        table_.Define("SQ", "(x)", "x*x");
        table_.Define("STR", "(x)", "#x");
        table_.Define("CAT", "(a,b)", "a##b");
        table_.Define("LIT", "(x)", "\"x\" 'x' x");
        table_.Define("H", std::nullopt, "SQ");
    }
    MacroTable table_;
};

TEST_P(ExpandTest, Expands) {
    std::size_t pos = 0;
    // Starts at a value that differs from 0, so a count that is never written shows up.
    int count = -1;
    EXPECT_EQ(ExpandIdentifier(table_, GetParam().text, pos, &count), GetParam().expansion);
    EXPECT_EQ(pos, GetParam().consumed);
    // A count of 0 has to go together with text that came through unchanged.
    EXPECT_EQ(count == 0, std::string_view(GetParam().text).substr(0, pos) == std::string_view(GetParam().expansion));
}

// SQ( C ) expands its argument first and gives 3*3, while CAT(C, C) pastes the words as written
// and gives CC. CAT(S,Q)(4) pastes SQ, which then takes the following "(4)", so 8 and 3 characters
// are used, 11 in all. Commas inside inner parentheses or quotes do not separate arguments.
INSTANTIATE_TEST_SUITE_P(Macros, ExpandTest,
                         testing::ValuesIn(std::vector<ExpandCase>{
                             {"plain rest", "plain", 5},
                             {"A;", "A + 3", 1},  // B's A is A's own name: left alone
                             {"SQ(2) tail", "2*2", 5},
                             {"SQ((1,2))", "(1,2)*(1,2)", 9},
                             {"SQ( C )", "3*3", 7},
                             {"STR( x  y )", "\"x  y\"", 11},
                             {"CAT(C, C)", "CC", 9},  // the pasted word is no macro
                             {"CAT(S,Q)(4)", "4*4", 11},
                             {"LIT(v)", "\"x\"'x'v", 6},
                             {"H(5)", "5*5", 4},
                             {"SQ(\"(,)\")", "\"(,)\"*\"(,)\"", 9},
                             {"SQ (2)", "2*2", 6},  // blanks may stand before the arguments
                             {"SQ;", "SQ", 2},      // a function-like name without "(" stays as it is
                             {"SQ", "SQ", 2},
                             {"SQ\n(2)", "SQ", 2},  // a call lies on one line
                         }));

TEST(MacroExpandTest, RunawayExpansionsAreBounded) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> defs;
        const char* text;
        std::int16_t error;
    };
    // Function-like macros that call themselves raise 32, directly or through each other. Six
    // nested D calls would make 4 to the power 6, 4096 copies of the 1, and raise 34 instead.
    const std::vector<Case> cases = {
        {{{"f(x)", "f(x)"}}, "f(1)", 32},
        {{{"f(x)", "g(x)"}, {"g(x)", "f(x)"}}, "f(1)", 32},
        {{{"D(x)", "x x x x"}}, "D(D(D(D(D(D(1))))))", 34},
        {{{"F(x)", "x"}}, "F(1", 18},
        {{{"F(x)", "x"}}, "F(1,2)", 71},
        {{{"F(x,y)", "x"}}, "F(1)", 71},
        {{{"F(x)", "x"}}, "F(1\n)", 18},
    };
    for (const Case& c : cases) {
        MacroTable table;
        for (const auto& [head, body] : c.defs) {
            const std::string_view h = head;
            table.Define(h.substr(0, h.find('(')), h.substr(h.find('(')), body);
        }
        std::size_t pos = 0;
        try {
            ExpandIdentifier(table, c.text, pos);
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const InterpreterError& e) {
            EXPECT_EQ(e.number, c.error) << c.text;
        }
    }
}

}  // namespace
}  // namespace veskor::interp
