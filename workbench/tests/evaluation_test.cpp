// Evaluation and formatting at a pause: the line of every kind of value, and what an
// evaluation leaves of the paused program (nothing but the side effects of its calls).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluation.h"
#include "paused_program.h"
#include "value_format.h"

namespace veskor::workbench {
namespace {

using testing::LineOf;
using testing::PausedProgram;

// Values of every kind, built by the program in its own memory; the run pauses at the
// marked line through a breakpoint.
const std::string kValues = std::string(testing::kDeclarations) +
                            "struct pt { int x; int y; };\n"
                            "union un { int i; char c; };\n"
                            "int twice(int a) { return a * 2; }\n"
                            "int fails(int a) { return 10 / a; }\n"
                            "char big[200];\n"
                            "int many[60];\n"
                            "int main() {\n"
                            "    int i = 5; unsigned int u = 65535; char c = 'A'; char nl = 10;\n"
                            "    unsigned char uc = 200; char sc = -56; unsigned char ua = 'z';\n"
                            "    long l = 70000; long nl2 = -70000; unsigned long ul = 3000000000UL;\n"
                            "    double d = 2.5;\n"
                            "    int a[3]; int m[2][3]; char s[10]; char *sp; char e[5]; char full[3];\n"
                            "    int *p; int *np; int **pp; struct pt pt; struct pt *ptp; union un un;\n"
                            "    int (*fp)(); int *ap[2]; int *freed; char *wild; long *lp; double *dp;\n"
                            "    int k;\n"
                            "    a[0] = 1; a[1] = 2; a[2] = 3;\n"
                            "    for (k = 0; k < 6; k++) m[k / 3][k % 3] = k + 1;\n"
                            "    strcpy(s, \"hello\"); sp = s;\n"
                            "    e[0] = 233; e[1] = '\\t'; e[2] = '\"'; e[3] = '\\\\'; e[4] = 0;\n"
                            "    full[0] = 'a'; full[1] = 'b'; full[2] = 'c';\n"
                            "    p = &i; np = 0; pp = &p; pt.x = 3; pt.y = 4; ptp = &pt; un.i = 7;\n"
                            "    fp = twice; ap[0] = &i; ap[1] = 0; lp = &l; dp = &d;\n"
                            "    freed = malloc(4); free(freed); wild = (char *)0x12340010L;\n"
                            "    for (k = 0; k < 150; k++) big[k] = 'x';\n"
                            "    for (k = 0; k < 60; k++) many[k] = k;\n"
                            "    k = 0; /* pause */\n"
                            "    return i;\n"
                            "}\n";

// The whole line has to match, except for pp, whose entry gives only the beginning because an
// address follows it.
struct FormatCase {
    std::string text;
    std::string line;
};

// All texts are evaluated at one pause, in this order. sc and uc hold the same byte, as 200 - 256
// = -56, hence 0xc8 for both. full has no terminator, so its string ends with the array. m[1][2]
// is 6 because the loop stores k + 1 there when k is 5. np shows as NULL and only *np fails,
// whereas freed and wild fail even as plain pointers.
const std::vector<FormatCase> kFormats = {
    {"i", "int i=5"},
    {"u", "unsigned int u=65535"},
    {"c", "char c='A'"},
    {"nl", "char nl=10 (0x0a)"},
    {"uc", "unsigned char uc=200 (0xc8)"},
    {"sc", "char sc=-56 (0xc8)"},
    {"ua", "unsigned char ua='z'"},
    {"l", "long l=70000"},
    {"nl2", "long nl2=-70000"},
    {"ul", "unsigned long ul=3000000000"},
    {"d", "float d=2.5"},
    {"a", "int a[3]=1,2,3"},
    {"a[1]", "int a[1]=2"},
    {"a[a[0]]", "int a[a[0]]=2"},
    {"m", "int m[2][3]=1,2,3,4,5,6"},
    {"m[1][2]", "int m[1][2]=6"},
    {"s", "char s[10]=\"hello\""},
    {"sp", "char *sp->\"hello\""},
    {"*sp", "char *sp='h'"},
    {"e", "char e[5]=\"\\xe9\\t\\\"\\\\\""},
    {"full", "char full[3]=\"abc\""},
    {"p", "int *p->5"},
    {"*p", "int *p=5"},
    {"np", "int *np=NULL"},
    {"pp", "int **pp->"},  // what it points to is a pointer: shown as selector:offset below
    {"pt", "struct pt pt"},
    {"pt.x", "int pt.x=3"},
    {"ptp->y", "int ptp->y=4"},
    {"un", "union un un"},
    {"un.i", "int un.i=7"},
    {"lp", "long *lp->70000"},
    {"dp", "float *dp->2.5"},
    {"fp", "int (*fp)()"},
    {"*fp", "int (*fp)()"},
    {"fp(3)", "int fp(3)=6"},
    {"ptp", "struct pt *ptp"},
    {"ap[0]", "int ap[0]->5"},
    {"**pp", "int **pp=5"},
    {"-i", "int -i=-5"},
    {"ap", "int *ap[2]=5,NULL"},
    {"twice(4)", "int twice(4)=8"},
    {"twice(i)", "int twice(i)=10"},
    {"(i)", "int (i)=5"},
    {"7", "int 7=7"},
    {"'q'", "int 'q'=113"},
    {"\"ab\"", "char \"ab\"=\"ab\""},
    {"sizeof(long)", "int sizeof(long)=4"},
    // Texts that cannot be evaluated at the pause.
    {"nosuch", "nosuch ??"},
    {"pt.z", "pt.z ??"},
    {"i.x", "i.x ??"},
    {"i+1", "i+1 ??"},
    {"a[", "a[ ??"},
    {"", " ??"},
    {"@", "@ ??"},
    {"fails(0)", "fails(0) ??"},
    {"nothere(1)", "nothere(1) ??"},
    {"freed", "freed ??"},
    {"*freed", "*freed ??"},
    {"wild", "wild ??"},
    {"*np", "*np ??"},
    {"a[k]", "a[k] ??"},  // k is 60 here: out of the array's bounds
};

// GoogleTest builds a new fixture for each test, so each has its own program, and a value changed
// in one test does not reach the next.
class Formats : public ::testing::Test {
protected:
    // Runs the program to its pause and calls check there; the run then ends normally.
    void AtPause(const std::function<void(interp::Interpreter&)>& check) {
        // The line is found by its marker, so the program text can grow above it. The marked
        // statement k = 0 has not run at the stop, which is why k still holds 60 from the last
        // loop.
        program.host.breakpoints.Set(LineOf(kValues, "/* pause */"));
        program.host.onPause = [&](interp::Interpreter& in, const HookDecision& d) {
            EXPECT_EQ(d.pause, PauseReason::Breakpoint);
            check(in);
            program.host.control.Run();
        };
        ASSERT_TRUE(program.host.control.Run());
        program.host.control.BeginRun();
        // main returns i, so a check that assigns to i has to leave 5 in it.
        EXPECT_EQ(program.Run(kValues), 5) << program.in.errorNumber << " " << program.in.errorMessage;
        program.host.control.EndRun(program.in.errorNumber);
        // Exactly one pause also proves that check was called; with a missed breakpoint a test
        // could otherwise pass without having tested anything.
        EXPECT_EQ(program.host.pauses.size(), 1u);
    }

    PausedProgram program;
};

TEST_F(Formats, EveryKindOfValueShowsItsLine) {
    AtPause([&](interp::Interpreter& in) {
        for (const FormatCase& c : kFormats) {
            const std::string line = EvaluateWatch(in, &program.host.control, c.text);
            // The address after the arrow is not fixed, so only the part before it is compared
            // here; its form is checked in the next test.
            if (c.text == "pp")
                EXPECT_EQ(line.substr(0, c.line.size()), c.line);
            else
                EXPECT_EQ(line, c.line) << "text: " << c.text;
        }
    });
}

TEST_F(Formats, PointersShowAsSelectorAndOffset) {
    AtPause([&](interp::Interpreter& in) {
        const std::string line = EvaluateWatch(in, &program.host.control, "pp");
        // The address takes nine characters: four, a colon and four more. With the 10 of "int
        // **pp->" the line has 19, and the colon stands at index 14.
        ASSERT_EQ(line.size(), std::string("int **pp->").size() + 9) << line;
        EXPECT_EQ(line[std::string("int **pp->").size() + 4], ':');
        // The same form for an address value.
        const std::string address = EvaluateWatch(in, &program.host.control, "&i");
        EXPECT_EQ(address.rfind("int &i=", 0), 0u) << address;
        EXPECT_EQ(address.size(), 7u + 9u);
    });
}

TEST_F(Formats, ALineEndsAt110CharactersAndAStringAtItsRoom) {
    AtPause([&](interp::Interpreter& in) {
        const std::string strings = EvaluateWatch(in, &program.host.control, "big");
        // "char big[200]=" is 14 characters: 94 letters fit between the quotes.
        EXPECT_EQ(strings, "char big[200]=\"" + std::string(94, 'x') + "\"");
        const std::string numbers = EvaluateWatch(in, &program.host.control, "many");
        // Uncut, the 60 numbers and their commas would take 169 characters after the 13 of "int
        // many[60]=", so the list is cut off at the limit.
        EXPECT_EQ(numbers.size(), kLineLimit);
        EXPECT_EQ(numbers.rfind("int many[60]=0,1,2,3,", 0), 0u);
    });
}

TEST_F(Formats, OnlyObjectsAreModifiableAndModifyDataAssignsWithConversion) {
    AtPause([&](interp::Interpreter& in) {
        StepControl* control = &program.host.control;
        bool modifiable = false;
        // FormatValue and ModifyData are called through Guarded, which hands an error back as a
        // result that is not ok, as for the assignment to 7 below.
        EXPECT_TRUE(Guarded(in, control, [&] { modifiable = FormatValue(in, "i").modifiable; }).ok());
        EXPECT_TRUE(modifiable);
        // What a call returns is a value without a place in the program, so there is nothing to
        // store into.
        EXPECT_TRUE(Guarded(in, control, [&] { modifiable = FormatValue(in, "twice(1)").modifiable; }).ok());
        EXPECT_FALSE(modifiable);
        // Both texts end at their newline, so "rest" takes no part. Stored into a char, 66.7
        // becomes 66, which is 'B'.
        EXPECT_TRUE(Guarded(in, control, [&] { ModifyData(in, "c\nrest", "66.7\nrest"); }).ok());
        EXPECT_EQ(EvaluateWatch(in, control, "c"), "char c='B'");
        const EvaluationResult bad = Guarded(in, control, [&] { ModifyData(in, "7", "1"); });
        EXPECT_FALSE(bad.ok());
        // The assignment stays; the program then returns the new value of i.
        EXPECT_TRUE(Guarded(in, control, [&] { ModifyData(in, "i", "5"); }).ok());
    });
}

TEST(Evaluation, AValueChangedAtAPauseIsWhatTheRestOfTheRunSees) {
    PausedProgram program;
    program.host.breakpoints.Set(LineOf(kValues, "/* pause */"));
    std::string before, after;
    program.host.onPause = [&](interp::Interpreter& in, const HookDecision&) {
        StepControl* control = &program.host.control;
        before = EvaluateWatch(in, control, "*p");
        // The new value is computed from the old one: 5 * 4 + 1 = 21. As p points at i, *p shows
        // the change without being assigned itself.
        EXPECT_TRUE(Guarded(in, control, [&] { ModifyData(in, "i", "i * 4 + 1"); }).ok());
        after = EvaluateWatch(in, control, "*p");
        control->Run();
    };
    ASSERT_TRUE(program.host.control.Run());
    program.host.control.BeginRun();
    // main ends with return i, so the value stored at the pause comes back as the result of the
    // run.
    EXPECT_EQ(program.Run(kValues), 21);
    EXPECT_EQ(before, "int *p=5");
    EXPECT_EQ(after, "int *p=21");
}

TEST(Evaluation, OutsideARunEveryWatchFails) {
    PausedProgram program;
    EXPECT_EQ(EvaluateWatch(program.in, nullptr, "i"), "i ??");
}

// Printable characters stay as they are, except that the double quote and the backslash get a
// backslash; the single quote does not. Bytes without a short escape become \x and two lowercase
// hex digits, among them 0x7F and 0xE9.
TEST(Evaluation, EscapedCharacters) {
    const std::vector<std::pair<std::uint8_t, std::string>> cases = {
        {'a', "a"},    {' ', " "},    {'~', "~"},     {'\b', "\\b"}, {'\t', "\\t"},   {'\n', "\\n"},   {'\f', "\\f"},
        {'\r', "\\r"}, {'"', "\\\""}, {'\\', "\\\\"}, {'\'', "'"},   {0x01, "\\x01"}, {0x7F, "\\x7f"}, {0xE9, "\\xe9"}};
    for (const auto& [c, text] : cases) {
        // AppendEscaped adds to the string it is given, hence a fresh one for each case.
        std::string out;
        AppendEscaped(out, c);
        EXPECT_EQ(out, text) << static_cast<int>(c);
    }
}

}  // namespace
}  // namespace veskor::workbench
