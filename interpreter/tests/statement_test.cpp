// Whole runs of small programs through the complete engine: statements, calls, goto,
// setjmp/longjmp, the built-ins, the statement hook and what a run leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "interpreter.h"
#include "run.h"

namespace veskor::interp {
namespace {

// Runs whole C programs given as text and compares the exit value, or the error number and its
// line. RunProgram with only a source builds a fresh host and interpreter for each run, while the
// other overload works on an interpreter the test has prepared, with runActive already set, so
// that its state can be inspected afterwards. Tables of small programs feed Programs and
// EntryPrograms, the latter running each function in three settings. The remaining tests record
// the lines at which the statement hook is called, count the memory still live after a run and
// drive recursion and nesting to their limits.
constexpr const char* kJmp =
    "typedef char jmp_buf[92];\nint setjmp(jmp_buf env);\nvoid longjmp(jmp_buf env, int value);\n";

// result alone cannot tell an exit value of 7 from error 7, so error has to be looked at first.
// line is filled only for a failed run and is 0 otherwise, which matches the defaults in
// ProgramCase.
struct Outcome {
    std::int16_t result;  // exit value, or the error number
    std::int16_t error;   // 0 when the run ended normally
    std::int16_t line;    // the error's line
};

// The caller owns the interpreter and must have set runActive. Nothing is reset here, so a second
// call on the same interpreter also shows what the first one left behind.
Outcome RunProgram(Interpreter& in, const std::string& source) {
    const std::int16_t r = RunInterpreter(in, source, {"test.c"});
    // Curline is read straight after the run, while it still stands where the error was raised.
    // The typed zero keeps the conditional expression a 16-bit one; a plain 0 would make it an
    // int, and the braces do not allow that to be narrowed.
    return {r, in.errorNumber, in.errorNumber != 0 ? in.ctx.Curline : std::int16_t{0}};
}

Outcome RunProgram(const std::string& source) {
    // The host is declared before the interpreter that is built on it, and so is destroyed after
    // it.
    HeadlessHost host;
    Interpreter in(host, StandardEngineHooks());
    in.runActive = true;
    return RunProgram(in, source);
}

// A row that should end normally gives only the exit value and leaves error and line at 0. A row
// that should fail puts 0 in exitValue as a filler, because it is not compared. Adding a row needs
// no other change: the test chooses its checks from error alone.
struct ProgramCase {
    const char* name;
    std::string source;
    std::int16_t exitValue;  // expected when error is 0
    std::int16_t error = 0;
    std::int16_t line = 0;
};

void PrintTo(const ProgramCase& c, std::ostream* os) {
    *os << c.name;
}

// Four tables instantiate this fixture: Statements, RepeatedSkips, Calls and Jumps. GoogleTest
// puts that prefix in front of the test name, so each instantiation of one fixture needs a prefix
// of its own, while EntryPrograms may use Statements again because it is another fixture.
class Programs : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(Programs, EndAsExpected) {
    const ProgramCase& c = GetParam();
    // Each row gets an interpreter of its own, so no row can depend on the globals, labels or
    // memory of an earlier one.
    const Outcome o = RunProgram(c.source);
    if (c.error == 0) {
        // The line goes into the message because a program that fails unexpectedly is otherwise
        // hard to place: result then holds only the error number.
        EXPECT_EQ(o.error, 0) << "line " << o.line;
        // The values are built so that a wrong path shows up in a digit. In
        // BlockArrayInitialisersStoreTheirListsEachTime the three passes add 1+4+0+6 = 11, 2+5+0+6
        // = 13 and 3+6+0+6 = 15, which makes 39, and the final step gives 39 * 10 + 8 = 398. Each
        // pass overwrites elements with 50, so an initialiser that ran only once would give
        // another sum.
        EXPECT_EQ(o.result, c.exitValue);
    } else {
        EXPECT_EQ(o.error, c.error);
        EXPECT_EQ(o.line, c.line);
    }
}

// Control flow: each program returns a value that only the right path gives.
INSTANTIATE_TEST_SUITE_P(
    Statements, Programs,
    ::testing::Values(
        ProgramCase{"LongConditionIsTrueAsAWhole",
                    "int main(void) { long n = 65536L; int c = 0; while (n) { c++; break; } return c; }", 1},
        ProgramCase{"DoBreakSkipsCondition",
                    "int calls;\nint f(void) { calls++; return 1; }\n"
                    "int main(void) { do { break; } while (f()); return calls; }",
                    0},
        ProgramCase{"ReturnFromInsideDo",
                    "int g(int x) { int y = 0; do { if (x) return 1; y++; } while (1); }\n"
                    "int main(void) { return g(1); }",
                    1},
        ProgramCase{"InnerDoKeepsBreakAndContinue",
                    "int main(void) { int i, n = 0; for (i = 0; i < 3; i++) { int k = 0;\n"
                    "do { k++; if (k == 1) continue; if (k == 3) break; } while (k < 5); n = n * 10 + k; }\n"
                    "return n; }",
                    333},
        ProgramCase{"ContinueInSwitchContinuesLoop",
                    "int main(void) { int i, n = 0; for (i = 0; i < 4; i++) { switch (i) { case 1: continue;\n"
                    "default: if (i == 3) continue; } n += i; } return n; }",
                    2},
        ProgramCase{"DefaultBeforeMatchingCase",
                    "int main(void) { int a = 9; switch (2) { default: a = 0; break; case 2: a = 2; } return a; }", 2},
        ProgramCase{"DefaultWhenNothingMatches",
                    "int main(void) { int a = 9; switch (7) { case 1: a = 1; break; default: a = 5; case 2: a += 2; }\n"
                    "return a; }",
                    7},
        ProgramCase{
            "SwitchFallsThroughAndBreaks",
            "int main(void) { int a = 0; switch (1) { case 0: a = 100; case 1: a += 1; case 2: a += 10; break;\n"
            "case 3: a += 1000; } return a; }",
            11},
        ProgramCase{
            "SwitchOnLongValue",
            "int main(void) { long v = 65537L; switch (v) { case 1: return 1; case 65537L: return 2; } return 3; }", 2},
        ProgramCase{"GotoOutOfNestedBlocksAndBack",
                    "int main(void) { int n = 0, i = 0;\n"
                    "again: { { n++; if (n < 3) goto again; } }\n"
                    "for (i = 0; i < 5; i++) { while (1) { if (i == 2) goto done; break; } }\n"
                    "done: if (n == 3) goto inner;\n n = 100;\n"
                    "{ n += 10; inner: n += i; }\n return n; }",
                    5},
        ProgramCase{"GotoInsideSwitchBody",
                    "int main(void) { int n = 0, s;\n for (s = 0; s < 2; s++) switch (s) {\n"
                    " case 0: n += 1; goto two;\n case 1: n += 100; { if (s) goto out; }\n two: n += 10; break; }\n"
                    " out: return n; }",
                    111},
        ProgramCase{"GotoOutOfUnbracedLoop",
                    "int main(void) { int i = 0; while (1) if (++i == 4) goto out; out: return i; }", 4},
        ProgramCase{"PointerToOwnStructCopiesWholeStruct",
                    "struct node { int v; struct node *next; };\n"
                    "int main(void) { struct node n[2], *r = n; int d; n[1].v = 7; n[1].next = 0; n[0].next = &n[1];\n"
                    "d = (n[0].next + 1) - n; *r = *r->next; return r->v * 10 + d; }",
                    72},
        ProgramCase{
            "BlockInitialiserRunsOnEachEntry",
            "int calls;\nint f(void) { return ++calls; }\n"
            "int main(void) { int k, s = 0; for (k = 0; k < 3; k++) { int i = f(); s += i; } return s * 10 + calls; }",
            63},
        ProgramCase{"BlockArrayInitialisersStoreTheirListsEachTime",
                    "typedef int trio[3]; struct p { int a; int b[2]; };\n"
                    "int main(void) { int k, s = 0; for (k = 0; k < 3; k++) {\n"
                    "int b[3] = {1, 2, 3}; trio t = {4, 5, 6}; char n[][4] = {\"ab\", \"cd\"}; struct p q[2] = {1, 2, "
                    "3, 4, 5, 6};\n"
                    "s += b[k] + t[k] + n[1][0] - 'c' + q[1].b[1]; b[(k + 1) % 3] = t[(k + 1) % 3] = n[1][0] = "
                    "q[1].b[1] = 50; }\n"
                    "{ int once[2] = {7, 8}; s = s * 10 + once[1]; }\n"
                    "return s; }",
                    398},
        ProgramCase{"ReturnCommaListGivesLast",
                    "int f(void) { int a = 1, b = 2; return a, b; }\nint main(void) { return f(); }", 2},
        ProgramCase{"ForWithParenthesesInThirdExpression",
                    "int main(void) { int i, n = 0; for (i = 0; i < 10; i = (i + (1 + 1))) n++; return n; }", 5},
        ProgramCase{"ForWithoutCondition", "int main(void) { int i = 0; for (;;) { if (++i > 6) break; } return i; }",
                    7},
        ProgramCase{
            "ElseChains",
            "int c(int x) { if (x < 0) return 1; else if (x == 0) return 2; else { if (x > 5) return 3; } return 4; }\n"
            "int main(void) { return c(-1) * 1000 + c(0) * 100 + c(9) * 10 + c(2); }",
            1234},
        ProgramCase{"SkippedStatementsOfEveryKind",
                    "int main(void) { int x = 0, y = 0;\n"
                    "if (x) do { x++; } while (x < 3); else y += 1;\n"
                    "if (x) for (;;) { } else y += 10;\n"
                    "if (x) switch (x) { case 1: y = 99; break; default: y = 98; } else y += 100;\n"
                    "if (x) while (1) x++; else if (x) y = 97; else y += 1000;\n"
                    "if (x) { { y = 96; } } else { y += 10000; }\n"
                    "return y == 11111; }",
                    1},
        ProgramCase{"MisplacedDeclaration", "int main(void) { int a;\na = 1;\nlong a;\nreturn a; }", 0, 40, 3},
        ProgramCase{"BreakOutsideLoop", "int main(void) {\nbreak;\n}", 0, 29, 2},
        ProgramCase{"ContinueInSwitchWithoutLoop", "int main(void) { switch (1) {\ncase 1: continue; }\nreturn 0; }", 0,
                    30, 2},
        ProgramCase{"BreakInFunctionCalledFromLoop",
                    "void f(void) {\nbreak;\n}\nint main(void) { int i; for (i = 0; i < 2; i++) f(); return 0; }", 0,
                    29, 2},
        ProgramCase{"MissingSemicolon", "int main(void) { int a;\na = 1\n}", 0, 23, 3},
        // Faults of the program that reached internal checks: each gives the dialect's error
        // on the program's line.
        ProgramCase{"CallThroughNullPointer", "int main(void) { int (*f)(int);\nf = 0;\nreturn f(1); }", 0, 99, 3},
        ProgramCase{"CallThroughNullPointerInALoop",
                    "int one(int v) { return v; }\nint main(void) { int (*f)(int) = one; int i, s = 0;\n"
                    "for (i = 0; i < 3; i++) {\nif (i == 2) f = 0;\ns += (*f)(i); }\nreturn s; }",
                    0, 99, 5},
        ProgramCase{"ArraySizedByParameter",
                    "void f(int n)\n{ char t[n];\nt[0] = 0; }\nint main(void) { f(3); return 0; }", 0, 76, 2},
        ProgramCase{"ArraySizedByLocal",
                    "void f(void)\n{ int k = 2;\nchar t[k + 1]; }\nint main(void) { f(); return 0; }", 0, 76, 3},
        ProgramCase{"StaticInitialisedFromParameter",
                    "int f(int n)\n{\nstatic int *p = &n;\nreturn 0; }\nint main(void) { return f(3); }", 0, 76, 3},
        ProgramCase{
            "ArraySizedBySizeofOfParameter",
            "int f(long n)\n{ char t[sizeof n];\nstatic int k = sizeof t; return k; }\nint main(void) { return f(3); }",
            4},
        ProgramCase{"BitFieldAtFileLevel", "int a;\nstruct s { int a:3; };\nint main(void) { return 0; }", 0, 23, 2},
        ProgramCase{"BitFieldAfterAFunction", "int main(void) { return 0; }\nint x:3;\n", 0, 23, 2},
        ProgramCase{"ImplicitIntFunctionWithBlankBeforeItsList", "#define NONE (void)\nmain NONE { return 2; }", 2},
        ProgramCase{"ImplicitIntNameBeforeExpandedParentheses", "#define N (0)\nint x;\na N;\n", 0, 16, 3},
        ProgramCase{"GotoToLabelAfterAMissingSemicolon",
                    "int main(void) { int i = 0, n = 0;\ngoto in;\nwhile (i < 5) {\nn += 10\nin: i++;\n}\nreturn n; }",
                    0, 23, 5},
        ProgramCase{"GotoToLabelOutsideTheFunctionBody",
                    "int main(void) {\ngoto x;\nreturn 0; }\nint t[2] = { x: 1, 2 };\n", 0, 77, 3},
        ProgramCase{"GotoToLabelInsideACondition", "int main(void) { int x = 1;\ngoto y;\nif (y:3) x = 2;\nreturn x; }",
                    0, 18, 3},
        ProgramCase{"ByteThatReadsAsALineEnd", "int main(void) {\nreturn 0; \x8a }\n", 0, 10, 2}));

// Going in to a statement at a label, by goto or by a switch's case or default label inside
// an inner statement: each function t() returns a value only C's path gives (found with
// gcc). Each runs once, four times from a loop (the statements then replay what they
// remembered), and in a program that calls setjmp (every statement keeps its context).
struct EntryCase {
    const char* name;
    // The text may bring its own globals and helper functions, but at file level it must not
    // define main or b, nor the names declared in kJmp, since the wrapper programs add those.
    // Globals have to be set inside t(), because one program calls it four times:
    // GotoIntoForBodySkipsHead starts with calls = 0 for that reason.
    std::string function;  // defines int t(void)
    // The looped program returns four times this value as a 16-bit int, so it must stay at or
    // below 8191. The largest one in the table, 2033, gives 8132.
    std::int16_t value;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

// A fixture apart from Programs, since its rows are fragments and not whole programs: TakeCsPath
// adds the main functions and runs three programs for each row.
class EntryPrograms : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryPrograms, TakeCsPath) {
    const EntryCase& c = GetParam();
    // The line end before main ends whatever line the fragment stops on, so the wrapper cannot run
    // into its last token.
    const Outcome once = RunProgram(c.function + "\nint main(void) { return t(); }");
    EXPECT_EQ(once.error, 0) << "line " << once.line;
    EXPECT_EQ(once.result, c.value);
    // Summing the four results shows a single wrong pass: with a value of 545 the total must be
    // 2180. A first pass that is right followed by wrong replays therefore fails here although the
    // run before this one succeeded.
    const Outcome looped =
        RunProgram(c.function + "\nint main(void) { int k, s = 0; for (k = 0; k < 4; k++) s += t(); return s; }");
    EXPECT_EQ(looped.error, 0) << "line " << looped.line;
    EXPECT_EQ(looped.result, 4 * c.value);
    // setjmp gives 0 when it is called directly, so t() runs. Nothing in the program jumps back,
    // so -1 would mean that setjmp itself returned something else. The declarations in kJmp come
    // first because both jmp_buf and setjmp have to be known before they are used.
    const Outcome kept = RunProgram(std::string(kJmp) + "jmp_buf b;\n" + c.function +
                                    "\nint main(void) { if (setjmp(b)) return -1; return t(); }");
    EXPECT_EQ(kept.error, 0) << "line " << kept.line;
    EXPECT_EQ(kept.result, c.value);
}

// In GotoIntoWhileBody the jump skips the condition and the first `n += 10`: n is 1 and i is 1
// after that pass, four full passes add 11 each, and 5 * 100 + 45 is 545. GotoIntoForBodySkipsHead
// leaves calls at 0, because the start expression of the loop is never run. DuffsDevice has count
// 11, so n is 18 / 8 = 2 and the switch enters at case 3: three copies, then one round of eight,
// 11 in all, and the other characters stay '.'.
INSTANTIATE_TEST_SUITE_P(
    Statements, EntryPrograms,
    ::testing::Values(
        EntryCase{"GotoIntoWhileBody",
                  "int t(void) { int i = 0, n = 0; goto inside; while (i < 5) { n += 10; inside: n++; i++; } return i "
                  "* 100 + n; }",
                  545},
        EntryCase{"GotoIntoUnbracedWhile",
                  "int t(void) { int i = 7, n = 0; goto in; while (i < 4) in: n += ++i; return n * 10 + i; }", 88},
        EntryCase{"GotoIntoForBody",
                  "int t(void) { int i = 1, n = 0; goto in; for (i = 0; i < 4; i++) { n += 10; in: n += i; } return n "
                  "* 10 + i; }",
                  264},
        EntryCase{"GotoIntoForBodySkipsHead",
                  "int calls; int f(void) { return ++calls; }\n"
                  "int t(void) { int i = 2, n = 0; calls = 0; goto in; for (i = f(); i < 5; i++) { in: n++; } return n "
                  "* 100 + calls * 10 + i; }",
                  305},
        EntryCase{"GotoIntoDoBody",
                  "int t(void) { int i = 3, n = 0; goto in; do { n += 100; in: n++; } while (--i > 0); return n; }",
                  203},
        EntryCase{"GotoIntoElseBranch",
                  "int t(void) { int n = 0; goto e; if (1) n = 1; else { n += 4; e: n += 2; } n += 10; return n; }",
                  12},
        EntryCase{"GotoIntoThenBranchSkipsElse",
                  "int t(void) { int n = 0; goto th; if (0) { n = 50; th: n += 3; } else n += 100; return n; }", 3},
        EntryCase{"GotoIntoNestedLoops",
                  "int t(void) { int i = 0, j = 2, n = 0; goto deep; while (i < 3) { for (j = 0; j < 3; j++) { n += "
                  "100; deep: n++; } i++; } return n; }",
                  607},
        EntryCase{
            "GotoWithinLoopBody",
            "int t(void) { int i = 0, n = 0; while (i < 10) { if (i == 3) goto skip; n += i; skip: i++; } return n; }",
            42},
        EntryCase{"GotoBackIntoLoopFromAfterIt",
                  "int t(void) { int i = 0, n = 0, r = 0; while (i < 3) { again: n += i; i++; } if (r++ < 2) { i = 1; "
                  "goto again; } return n * 10 + r; }",
                  93},
        EntryCase{"GotoIntoBlockPastInitialiser",
                  "int t(void) { int n = 1; goto in; { int k = 5; n = k; in: n += 2; } return n; }", 3},
        EntryCase{"GotoIntoSwitchBody",
                  "int t(void) { int n = 0; goto c; switch (9) { case 1: n = 1; c: n += 5; break; case 2: n += 100; } "
                  "return n; }",
                  5},
        EntryCase{"GotoIntoSwitchInLoop",
                  "int t(void) { int i = 1, n = 0; goto c; for (i = 0; i < 3; i++) switch (i) { case 0: n += 1; break; "
                  "c: case 1: n += 10; default: n += 100; } return n; }",
                  210},
        EntryCase{
            "GotoLabelAtBlockEnd",
            "int t(void) { int i = 0, n = 0; while (i < 4) { i++; if (i == 2) goto next; n += i; next: ; } return n; }",
            8},
        EntryCase{"DuffsDevice",
                  "int t(void) { char from[20], to[20]; int i, count = 11, n, s = 0; char *p = from, *d = to;\n"
                  "for (i = 0; i < 20; i++) { from[i] = (char) ('a' + i); to[i] = '.'; }\n"
                  "n = (count + 7) / 8;\n"
                  "switch (count % 8) {\n"
                  "case 0: do { *d++ = *p++;\n"
                  "case 7: *d++ = *p++;\n"
                  "case 6: *d++ = *p++;\n"
                  "case 5: *d++ = *p++;\n"
                  "case 4: *d++ = *p++;\n"
                  "case 3: *d++ = *p++;\n"
                  "case 2: *d++ = *p++;\n"
                  "case 1: *d++ = *p++;\n"
                  "} while (--n > 0);\n"
                  "}\n"
                  "for (i = 0; i < 20; i++) s = s * 3 % 10007 + to[i];\n"
                  "return s; }",
                  1578},
        EntryCase{"CaseInsideBlock",
                  "int t(void) { int x, n = 0; for (x = 0; x < 3; x++) switch (x) { case 0: { n += 1; case 1: n += 10; "
                  "} break; default: n += 100; } return n; }",
                  121},
        EntryCase{"CaseInsideIfBranches",
                  "int t(void) { int x, n = 0; for (x = 0; x < 4; x++) switch (x) { case 0: if (x) { case 1: n += 1; } "
                  "else { case 2: n += 20; } break; case 3: n += 300; } return n; }",
                  341},
        EntryCase{"CaseInsideWhileLoop",
                  "int t(void) { int x = 2, n = 0, k = 0; switch (x) { case 1: while (k < 3) { n += 100; case 2: n++; "
                  "k++; } } return n * 10 + k; }",
                  2033},
        EntryCase{"DefaultInsideBlock",
                  "int t(void) { int x, n = 0; for (x = 0; x < 3; x++) switch (x) { case 0: n += 1; break; { default: "
                  "n += 20; } } return n; }",
                  41},
        EntryCase{"InnerSwitchKeepsItsLabels",
                  "int t(void) { int x, n = 0; for (x = 0; x < 3; x++) switch (x) { case 0: switch (x + 1) { case 1: n "
                  "+= 1; break; case 2: n += 1000; } break; { case 2: n += 30; } } return n; }",
                  31},
        EntryCase{"UnbracedSwitchBody",
                  "int t(void) { int x, n = 0; for (x = 0; x < 3; x++) switch (x) case 1: n += 5; return n; }", 5},
        EntryCase{"UnbracedSwitchLabels",
                  "int t(void) { int x, n = 0; for (x = 0; x < 4; x++) { switch (x) case 1: case 2: n += x; switch (x) "
                  "default: n += 10; } return n; }",
                  43},
        EntryCase{"UnbracedSwitchBreak",
                  "int t(void) { int x, n = 0; for (x = 0; x < 3; x++) { switch (x) case 1: if (x) break; n += 100; } "
                  "return n + x; }",
                  303},
        EntryCase{"SkippedUnbracedSwitch",
                  "int t(void) { int n = 0; if (n) switch (n) case 1: n = 99; else n += 7; if (n == 7) switch (n) case "
                  "7: n += 1; return n; }",
                  8},
        EntryCase{"LabelledStatementAsBody",
                  "int t(void) { int x, n = 0; for (x = 0; x < 3; x++) switch (x) { case 0: if (x) case 1: n += 10; "
                  "else n += 1; } return n; }",
                  11}));

// Statements passed over again and again from the same place: each pass must leave the
// reading position, its line and what the statements after it see as the first pass did.
INSTANTIATE_TEST_SUITE_P(
    RepeatedSkips, Programs,
    ::testing::Values(
        ProgramCase{"LinesAfterSkippedBodies",
                    "int _lineno(void);\nint main(void) { int i, sum = 0;\nfor (i = 0; i < 3; i++) {\n"
                    "if (i < 0) {\nsum = 1000;\n}\nsum += _lineno();\nwhile (i < 0)\nsum = 2000;\n"
                    "sum += _lineno();\n}\nreturn sum; }",
                    51},
        ProgramCase{"ErrorAfterASkipOnALaterPass",
                    "int main(void) { int i; char a[4];\nfor (i = 0; i < 3; i++) {\nif (i > 5) {\na[0] = 1;\n"
                    "} a[i * 20] = 1;\n}\nreturn 0; }",
                    0, 99, 5},
        ProgramCase{"ErrorAfterASkippedCaseOnALaterPass",
                    "int main(void) { int i; char a[4];\nfor (i = 0; i < 3; i++) {\nswitch (i) { case 5:\na[0] = 1;\n"
                    "default: a[i * 20] = 1; }\n}\nreturn 0; }",
                    0, 99, 5},
        ProgramCase{"CasesWithMemberNamesPassedOver",
                    "struct node { int value; struct node *next; };\n"
                    "int main(void) { struct node a, b; struct node *p; int i, n = 0;\n"
                    "a.value = 1; a.next = &b; b.value = 2; b.next = 0;\nfor (i = 0; i < 4; i++) {\nswitch (i) {\n"
                    "case 0: n += a.value; break;\ncase 1: p = a.next; n += p->value * 10; break;\n"
                    "default: n += 100;\n}\n}\nreturn n; }",
                    221},
        ProgramCase{"LoopsLeftOnEveryPass",
                    "int main(void) { int i, j, k, n = 0;\nfor (i = 0; i < 4; i++) {\n"
                    "for (j = 0; j < i; j++) { n++; }\nk = 0; while (k < i) k++;\n"
                    "do { k--; if (k > 0) continue; } while (k > 0);\nn += 10;\n}\nreturn n; }",
                    46}));

// Argument mismatches give 44 on the line of the call. Otherwise an argument is converted to the
// declared type: in ArgumentsOfEveryWidth the char gets 300 - 256 = 44 and the int gets 70000 -
// 65536 = 4464. In StructResultsInALoopAndRecursion make(0) holds 1, 2, 3, so make(1).a is 1 + 2 =
// 3 and 3000 calls add up to 9000. The c member doubles at each level, so make(4).c is 3 * 16 =
// 48, which holds only if each call has a result of its own.
INSTANTIATE_TEST_SUITE_P(
    Calls, Programs,
    ::testing::Values(
        ProgramCase{"ArgumentToVoidList", "void f(void) { }\nint main(void) {\nf(1);\nreturn 0; }", 0, 44, 3},
        ProgramCase{"MissingArgument", "int f(int a) { return a; }\nint main(void) {\nreturn f();\n}", 0, 44, 3},
        ProgramCase{"PointerForInt", "int f(int a) { return a; }\nint main(void) { char *p = \"x\";\nreturn f(p);\n}",
                    0, 44, 3},
        ProgramCase{"ArgumentsOfEveryWidth",
                    "long f(int a, long b, double c, char *p, char d, int e) { return a + b + (long) (c * 2.0) + *p + "
                    "d + e; }\n"
                    "int main(void) { char s[2]; long big = 70000L; s[0] = 5;\n"
                    "return f(-1, 100000L, 2.5, s, 300, big) == 100000L - 1 + 5 + 5 + 44 + 4464; }",
                    1},
        ProgramCase{"LongConvertedToInt", "int f(int a) { return a; }\nint main(void) { return f(70000L) == 4464; }",
                    1},
        ProgramCase{"CharParameterSeesItsByte",
                    "int f(char c, int d) { return c * 100 + d; }\nint main(void) { return f(300, 7); }", 4407},
        ProgramCase{"StructOfOtherTag",
                    "struct a { int x; };\nstruct b { int x; };\nint f(struct a v) { return v.x; }\n"
                    "int main(void) { struct b w;\nw.x = 1;\nreturn f(w);\n}",
                    0, 44, 6},
        ProgramCase{"StructArgumentIsACopy",
                    "struct p { int x; long y; char name[12]; };\n"
                    "int f(struct p v) { v.x = 99; v.name[0] = 'z'; return v.x + (int) v.y + v.name[1]; }\n"
                    "int main(void) { struct p a; a.x = 1; a.y = 2L; a.name[0] = 'a'; a.name[1] = 3;\n"
                    "return f(a) * 10 + a.x + (a.name[0] == 'a'); }",
                    1042},
        ProgramCase{"StructResultsInALoopAndRecursion",
                    "struct big { long a; long b; long c; };\n"
                    "struct big make(int n) { struct big r; if (n == 0) { r.a = 1L; r.b = 2L; r.c = 3L; return r; }\n"
                    "r = make(n - 1); r.a += r.b; r.c += make(n - 1).c; return r; }\n"
                    "int main(void) { int i; long s = 0L; for (i = 0; i < 3000; i++) s += make(1).a;\n"
                    "return s == 9000L && make(4).c == 48L; }",
                    1},
        ProgramCase{
            "StructResultsInAGotoLoop",
            "struct big { long a; long b; long c; };\nstruct big make(long n) { struct big r; r.a = n; return r; }\n"
            "int main(void) { long i = 0L, s = 0L; struct big v;\n"
            "again: v = make(i); s += make(1L).a + v.a - i; if (++i < 20000L) goto again;\n return s == 20000L; }",
            1},
        ProgramCase{"ResultConvertedToDeclaredType",
                    "char c(void) { return 300; }\nlong l(void) { return 40000.0; }\nint i(void) { return 2.75; }\n"
                    "int main(void) { return (c() == 44) + (l() == 40000L) * 10 + (i() == 2) * 100; }",
                    111},
        ProgramCase{
            "ResultTakesDeclaredSignedness",
            "unsigned char f(int v) { return v; }\nunsigned g(int v) { return v; }\n"
            "unsigned long h(int v) { return v; }\nint k(void) { unsigned u = 65535u; return u; }\n"
            "typedef unsigned char byte;\nbyte b(long v) { return v; }\n"
            "int main(void) { return (f(-1) == 255) + (g(-1) > 0) * 10 + (h(-1) > 0) * 100 + (k() == -1) * 1000\n"
            "+ (b(-2L) == 254) * 10000; }",
            11111},
        ProgramCase{"PointerResultTakesDeclaredType",
                    "struct n { int v; };\nstruct n *as(void *p) { return p; }\nchar *cs(void *p) { return p; }\n"
                    "typedef struct n *np;\nnp tn(char *p) { return (void *) p; }\n"
                    "int main(void) { struct n x; char s[2]; x.v = 5; s[1] = 3;\n"
                    "return as(&x)->v * 100 + cs(s)[1] * 10 + tn((char *) &x)->v; }",
                    535},
        ProgramCase{"VoidPointerParametersTakeAnyObjectPointer",
                    "struct n { int v; };\nint f(void *p) { return p != 0; }\nint g(char **q) { return q[0][0]; }\n"
                    "int h(struct n *p) { return p->v; }\n"
                    "int main(void) { char *t[1]; struct n x; int a[2]; void *v; t[0] = \"x\"; v = t; x.v = 7;\n"
                    "return f(t) + f(&v) + f(a) + f(&x) + g(v) + (v = &x, h(v)); }",
                    131},
        ProgramCase{"IntForVoidPointer", "int f(void *p) { return 0; }\nint main(void) { int n = 1;\nreturn f(n);\n}",
                    0, 44, 3},
        ProgramCase{
            "FunctionPointers",
            "int twice(int x) { return 2 * x; }\nint add1(int x) { return x + 1; }\n"
            "int apply(int (*f)(int), int v) { return f(v); }\n"
            "int main(void) { int (*t[2])(int); t[0] = twice; t[1] = add1; return apply(t[0], 5) * 100 + (*t[1])(6); }",
            1007},
        ProgramCase{"IntFallingOffItsEnd", "int f(int a) { a++;\n}\nint main(void) { return f(1); }", 0, 45, 2},
        ProgramCase{"MainFallingOffItsEnd", "int main(void) { int a = 1; a++; }", 0},
        ProgramCase{"BareReturnInIntFunction", "int f(void) {\nreturn;\n}\nint main(void) { return f(); }", 0, 45, 2},
        ProgramCase{"ValueFromVoidFunction", "void f(void) {\nreturn 5;\n}\nint main(void) { f(); return 0; }", 0, 43,
                    2},
        ProgramCase{"MainTakesArgumentsItDoesNotDeclare", "int main() { return 4; }", 4},
        ProgramCase{"RecursionExhaustsDataSpace",
                    "int down(int n) { char pad[200];\npad[0] = 1; return down(n + 1) + pad[0];\n}\n"
                    "int main(void) { return down(0); }",
                    0, 57, 2},
        ProgramCase{"StoreBeyondLocalFrame",
                    "int f(void) { char a[4]; char *p = a;\np[40] = 1;\nreturn 0; }\nint main(void) { return f(); }", 0,
                    99, 2},
        ProgramCase{"PointerToFinishedFrame",
                    "int *f(void) { int x = 3; return &x; }\nint main(void) { int *p = f();\nreturn *p;\n}", 0, 99, 3},
        ProgramCase{
            "Lineno",
            "int _lineno(void);\nint f(void) {\nreturn _lineno();\n}\nint main(void) { return f() * 10 + _lineno(); }",
            35},
        ProgramCase{"UnknownFunctionAtRunTime", "int main(void) {\nreturn main2(1);\n}", 0, 48, 2}));

INSTANTIATE_TEST_SUITE_P(
    Jumps, Programs,
    ::testing::Values(
        ProgramCase{"SetjmpReturnsZeroThenTheValue",
                    std::string(kJmp) + "jmp_buf b; int depth;\n"
                                        "void deep(int n) { if (n == 0) longjmp(b, 7); deep(n - 1); }\n"
                                        "int main(void) { int x, tries = 0;\n x = setjmp(b); tries++;\n"
                                        "if (x == 0) deep(20);\n return x * 10 + tries; }",
                    72},
        ProgramCase{"LongjmpZeroGivesOne",
                    std::string(kJmp) + "jmp_buf b;\nint main(void) { int r = 0, n = 0;\n"
                                        "if ((r = setjmp(b)) == 0) { n++; longjmp(b, 0); }\n return r * 10 + n; }",
                    11},
        ProgramCase{"LongjmpFromLoopsRestoresCounters",
                    std::string(kJmp) +
                        "jmp_buf b;\nint main(void) { int i, k = 0, r;\n r = setjmp(b);\n"
                        "if (r < 3) { for (i = 0; i < 5; i++) { switch (i) { case 2: longjmp(b, r + 1); } } }\n"
                        "for (i = 0; i < 4; i++) { if (i == 1) continue; k++; }\n return r * 10 + k; }",
                    33},
        ProgramCase{"BufferNeverFilled",
                    std::string(kJmp) + "jmp_buf b;\nint main(void) {\nlongjmp(b, 1);\nreturn 0; }", 0, 58, 6},
        ProgramCase{"BufferOfFinishedStatement",
                    std::string(kJmp) + "jmp_buf b;\nint mark(void) { return setjmp(b); }\n"
                                        "int main(void) { mark();\nlongjmp(b, 1);\nreturn 0; }",
                    0, 58, 7},
        ProgramCase{"BufferTooSmall",
                    "int setjmp(char *b);\nint main(void) { char small[10];\nreturn setjmp(small);\n}", 0, 99, 3}));

// A host whose debugger asks to stop at the n-th statement, recording where it was asked.
class StoppingHost final : public HeadlessHost {
public:
    // A stopAt of 0 never stops the run, since the count it is compared with is at least 1 by
    // then.
    explicit StoppingHost(int stopAt) : stopAt_(stopAt) {}
    int DebuggerHook(Interpreter& in) override {
        // The line is recorded before the comparison, so the statement at which the run is stopped
        // is in the list as well.
        lines.push_back(in.ctx.Curline);
        return static_cast<int>(lines.size()) == stopAt_;
    }
    // The user's break, on the n-th poll, ends a step over as the workbench's host does.
    bool PollBreak() override {
        // Polls are counted even when no break is due, so a test can see that the key was looked
        // for. breakAtPoll at its default of 0 never matches, because the count is 1 or more here.
        ++polls;
        if (polls != breakAtPoll) return false;
        // From here on StepOverPending answers false, and that is what lets the hook be called
        // again while calls are still open.
        stepOver = false;
        return true;
    }
    bool StepOverPending() const override { return stepOver; }
    // Public, like the other members below, because tests set them before a run or read them after
    // it. Order and repeats both count: a line appears once for each call of the hook.
    std::vector<int> lines;
    bool stepOver = false;
    int polls = 0, breakAtPoll = 0;

private:
    int stopAt_;
};

TEST(StatementHook, ComesBeforeStatementsLoopsAndFunctionHeads) {
    StoppingHost host(0);
    Interpreter in(host, StandardEngineHooks());
    in.runActive = true;
    const Outcome o = RunProgram(in,
                                 "int f(int a)\n{\n  return a + 1;\n}\n"
                                 "int main(void)\n{\n  int i, s = 0;\n  for (i = 0; i < 2; i++)\n    s = f(s);\n"
                                 "  return s;\n}\n");
    EXPECT_EQ(o.error, 0);
    EXPECT_EQ(o.result, 2);
    // The start-up statement (at the end of the text); main's head; the initialised local;
    // the for statement, its start and each condition; the body statement and f's head and
    // return, twice; the final condition; return.
    const std::vector<int> expected = {11, 5, 7, 8, 8, 8, 9, 1, 3, 8, 9, 1, 3, 8, 10};
    EXPECT_EQ(host.lines, expected);
}

TEST(StatementHook, IsNotCalledInsideCallsMadeDuringAStepOver) {
    StoppingHost host(0);
    // Set before the run, so the step over is already pending at the first statement.
    host.stepOver = true;
    Interpreter in(host, StandardEngineHooks());
    in.runActive = true;
    const Outcome o = RunProgram(in,
                                 "int g(int a)\n{\n  return a * 2;\n}\n"
                                 "int f(int a)\n{\n  return g(a) + 1;\n}\n"
                                 "int main(void)\n{\n  int s = 1;\n  s = f(s);\n  return s;\n}\n");
    EXPECT_EQ(o.error, 0);
    // The nested calls still do their work: g(1) is 2 and f adds 1. Only the hook is held back.
    EXPECT_EQ(o.result, 3);
    // Only the statements outside every call: the start-up statement is the one call that
    // contains them all, so only it reaches the hook.
    EXPECT_EQ(host.lines, std::vector<int>{14});
    // The depth has to come back to 0 once the calls have returned; a count left above it would
    // still look like an open call to whatever runs next on this interpreter.
    EXPECT_EQ(in.flags.StepOverDepth, 0);
    EXPECT_GT(host.polls, 0) << "the statements inside the calls look for the break key";
}

TEST(StatementHook, ABreakInsideAStepOverBringsTheHookBackAtOnce) {
    StoppingHost host(0);
    host.stepOver = true;
    // Three polls come before this one, which fits main's head, its initialised local and the
    // statement that calls f. Adding a statement to main ahead of the call would move the break to
    // another place.
    host.breakAtPoll = 4;  // at the head of f, called from main
    Interpreter in(host, StandardEngineHooks());
    in.runActive = true;
    const Outcome o = RunProgram(in,
                                 "int g(int a)\n{\n  return a * 2;\n}\n"
                                 "int f(int a)\n{\n  return g(a) + 1;\n}\n"
                                 "int main(void)\n{\n  int s = 1;\n  s = f(s);\n  return g(s);\n}\n");
    EXPECT_EQ(o.error, 0);
    // f(1) gives 2 + 1 = 3 and g(3) gives 6, so the break changes what the hook sees and not what
    // the program computes.
    EXPECT_EQ(o.result, 6);
    // The start-up statement (the call of main holds everything else); then, from the head
    // of f on, every statement: those of the calls still open and of the calls made later.
    EXPECT_EQ(host.lines, (std::vector<int>{14, 5, 7, 1, 3, 13, 1, 3}));
    // Here the step over ended with calls open, so this checks that they are also counted out when
    // the pending state changed between their start and their end.
    EXPECT_EQ(in.flags.StepOverDepth, 0);
}

TEST(StatementHook, StopEndsTheRunWithZero) {
    // The third call of the hook comes at `int a = 5`, after the start-up statement and the head
    // of main, so main is stopped before it can return anything.
    StoppingHost host(3);
    Interpreter in(host, StandardEngineHooks());
    in.runActive = true;
    const Outcome o = RunProgram(in, "int main(void)\n{\n  int a = 5;\n  a++;\n  return a;\n}\n");
    EXPECT_EQ(o.error, 0);
    // A stop is not an error. The result is 0, whereas a run that had gone on to the end would
    // have returned 6.
    EXPECT_EQ(o.result, 0);
    // Exactly three: once the hook has asked for the stop, no further statement reaches it.
    EXPECT_EQ(host.lines.size(), 3u);
}

TEST(Runs, ReleaseEverythingAndDoNotMeet) {
    HeadlessHost host;
    Interpreter in(host, StandardEngineHooks());
    in.runActive = true;
    // The program leaves a temporary file open and 100 bytes allocated on purpose. It returns
    // counter only if both calls succeeded, so 42 also proves that there was something to release;
    // a null from either would give 0.
    const std::string leaky =
        "typedef int FILE;\nFILE *tmpfile(void);\nvoid *malloc(unsigned n);\n"
        "int counter = 41;\nint main(void) { FILE *f = tmpfile(); char *p = malloc(100);\n"
        "p[0] = 1; counter++; return f != 0 && p != 0 ? counter : 0; }";
    EXPECT_EQ(RunProgram(in, leaky).result, 42);
    // Checked straight after the run, while the interpreter still exists, so the release is the
    // work of the run's end and not of the destructor.
    EXPECT_EQ(in.memory.LiveCount(), 0u);
    EXPECT_EQ(RunProgram(in, leaky).result, 42) << "the second run starts from the initialiser";
    // This program does not declare counter. Error 7 shows that names from the previous run are
    // gone along with their values; a leftover symbol would let it return a number.
    EXPECT_EQ(RunProgram(in, "int main(void) {\nreturn counter;\n}").error, 7);
    EXPECT_EQ(in.memory.LiveCount(), 0u);
}

// However deep the recursion goes, it ends in an error of the run, not of the host.
TEST(Runs, RecursionWithoutFramesEndsInAnError) {
    // down has neither parameters nor locals, so its calls take no frame that could fill the data
    // space, the way RecursionExhaustsDataSpace ends with 57. Another limit has to end this
    // recursion.
    const Outcome o = RunProgram("int down(void) {\nreturn down();\n}\nint main(void) { return down(); }");
    // Either number is accepted, because which limit is met first is not part of what the test
    // promises. The line is the same for both.
    EXPECT_TRUE(o.error == 15 || o.error == 19) << o.error;
    EXPECT_EQ(o.line, 2);
}

// Statements nested as deep as the token area allows run or end in an error of the run
// (15 from the statements, 19 from the link pass), never in a crash of the host.
TEST(Runs, DeeplyNestedStatementsNeverCrash) {
    // The limits are passed to the constructor of each interpreter below, so they have to be
    // complete before the loop starts.
    MemoryLimits limits;
    // The token area has to take 30000 opening and 30000 closing braces, 60000 characters of
    // source, besides the rest of main.
    limits.ProgramSize = 65000;
    // Copying each literal into a std::string matters: the comparisons with "{" and "if (0) "
    // below then compare text, where two const char pointers would compare addresses.
    for (const std::string open : {"{", "if (1) ", "if (0) "}) {
        std::string source = "int main(void) { int a = 0;\n";
        // `if (1)` is four tokens where a brace is one, so 9000 levels already make 36000 tokens,
        // against 60000 for the braces with their closing halves.
        const int depth = open == "{" ? 30000 : 9000;
        for (int i = 0; i < depth; ++i) source += open;
        source += "a++;";
        // Only the braces need a partner. A chain of ifs ends by itself with the single `a++;`
        // that is the body of the innermost one.
        if (open == "{") source += std::string(depth, '}');
        source += "\nreturn a; }";
        HeadlessHost host;
        Interpreter in(host, StandardEngineHooks(), limits);
        in.runActive = true;
        const Outcome o = RunProgram(in, source);
        // A run that succeeds must also be right: a++ is reached through braces and through `if
        // (1)`, giving 1, and is skipped under `if (0)`, giving 0.
        if (o.error == 0)
            EXPECT_EQ(o.result, open == "if (0) " ? 0 : 1) << open;
        else
            EXPECT_TRUE(o.error == 15 || o.error == 19) << open << ": " << o.error;
        // This holds for either ending, so a run cut short deep inside nested statements has to
        // release its memory just as a finished one does.
        EXPECT_EQ(in.memory.LiveCount(), 0u);
    }
}

TEST(Runs, ErrorInsideNestedCallsKeepsItsLine) {
    const Outcome o = RunProgram(
        "int f(int n)\n{\n  if (n == 0)\n    return 1 / n;\n  return f(n - 1);\n}\n"
        "int main(void) { return f(5); }");
    EXPECT_EQ(o.error, 27);
    EXPECT_EQ(o.line, 4);
}

}  // namespace
}  // namespace veskor::interp
