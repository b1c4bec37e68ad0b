// The compiled statements against the token walk: over a table of programs, the statement
// hook must be called at the same points with the same file, line, reading position and
// engine state whether the compiled forms are on or off, and the runs must end alike,
// also when the debugger stops the run at one of those points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "interpreter.h"
#include "run.h"

namespace veskor::interp {
namespace {

// What the debugger can see at one call of the statement hook.
struct HookPoint {
    // Copied from Curfile and Curline at the moment of the call, so a compiled statement that
    // moves the current line too early or too late shows up as a mismatch here.
    std::int16_t file, line;
    // Compared in full but printed only by its low 16 bits, so two points that differ just in the
    // upper half fail the comparison while their "at" values look the same.
    std::uint32_t progptr;
    std::uint8_t token;
    // Must match exactly at each hook call. A compiled form that leaves an extra value behind, or
    // takes one too many, is caught at the next point even when the program's result comes out
    // right.
    std::int32_t stackptr;
    // The first two come from the interpreter's context and the last three from its flags. The
    // order matters, because the hook fills this struct by position and several neighbours share
    // one type, so a swap would still build.
    std::int16_t looping, switching, returning, breaking, continuing;
    // The defaulted operator compares each member, so a field added above joins the test without
    // further work. The printer and the positional initialiser in the hook still have to be
    // extended by hand.
    bool operator==(const HookPoint&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HookPoint; otherwise a failure prints raw bytes. The token is widened to int because a uint8_t
// would be streamed as a character. The three flags are printed without gaps in the order
// returning, breaking, continuing, so "flags 010" means that a break is under way.
void PrintTo(const HookPoint& p, std::ostream* os) {
    *os << "file " << p.file << " line " << p.line << " at " << (p.progptr & 0xFFFF) << " token " << int{p.token}
        << " stack " << p.stackptr << " loops " << p.looping << " switches " << p.switching << " flags " << p.returning
        << p.breaking << p.continuing;
}

// Plays the debugger in a run without a screen. It copies the state at each hook call and can ask
// for a stop at one chosen call, which lets two separate runs be compared point by point
// afterwards.
class RecordingHost final : public HeadlessHost {
public:
    // The number counts calls from 1. Zero asks for no stop, because the vector already holds at
    // least one point when its size is compared with it.
    explicit RecordingHost(std::size_t stopAt) : stopAt_(stopAt) {}
    // Takes values out of the live engine rather than keeping references, since the context and
    // the flags change as soon as the run goes on.
    int DebuggerHook(Interpreter& in) override {
        const Ctx& c = in.ctx;
        const EngineFlags& f = in.flags;
        // The point is stored before the stop is decided, so the call that stops the run is part
        // of the record. Brace initialisation refuses narrowing, so an engine field that becomes
        // wider than its counterpart here breaks the build instead of being cut off silently.
        points.push_back(HookPoint{c.Curfile, c.Curline, c.Progptr, c.Token, c.Stackptr, c.Looping, c.Switching,
                                   f.Returning, f.Breaking, f.Continuing});
        // Equality, not "at least", gives the stop answer exactly once. With stopAt 3 the calls
        // answer 0, 0, 1. Should the engine call the hook again after that, it gets 0 and the
        // extra point is recorded, so a run that does not end at the stop has a longer list than
        // its partner.
        return points.size() == stopAt_ ? 1 : 0;
    }

    // Public so that RunWith can move the list out when the run is over.
    std::vector<HookPoint> points;

private:
    std::size_t stopAt_;
};

// What is kept of one run after its interpreter is gone. Everything here is held by value, so
// records of several runs can be compared side by side.
struct RunRecord {
    std::vector<HookPoint> points;
    std::int16_t result = 0;
    // Zero stands for a run that ended without an error.
    std::int16_t error = 0;
    // Meaningful only together with a nonzero error; RunWith leaves it 0 otherwise.
    std::int16_t line = 0;
    // Not compared between the two runs, where it is meant to differ. It shows whether the
    // compiled forms were really in use.
    std::size_t compiledStatements = 0;
};

// Does one complete run with its own host and interpreter, so globals, static locals and
// statements compiled earlier cannot carry over from one run to the next. The source and the
// arguments are the same for both modes, which leaves the compiled flag as the one difference
// between a pair of runs.
RunRecord RunWith(const std::string& source, bool compiled, std::size_t stopAt = 0) {
    // Declared before the interpreter that is built on it, so it is destroyed after it.
    RecordingHost host(stopAt);
    Interpreter in(host, StandardEngineHooks());
    in.runActive = true;
    // Has to be set before the run starts, since statements are compiled in the course of it.
    in.compiledForms = compiled;
    RunRecord r;
    r.result = RunInterpreter(in, source, {"test.c"});
    r.error = in.errorNumber;
    // Curline is taken only when the run failed, where it tells the line of the error. After a
    // clean end the field is 0 in both modes, and where the engine's line happens to stand then is
    // not compared.
    r.line = in.errorNumber != 0 ? in.ctx.Curline : std::int16_t{0};
    // The host is not read again after this, so the list can be moved rather than copied; a deep
    // recursion may have recorded a great many points.
    r.points = std::move(host.points);
    // Read while the interpreter still exists, because the compiled statements belong to its run
    // state.
    r.compiledStatements = in.run.execution.statements.Count();
    return r;
}

// One row of the table. Rows are written by position, so a case that expects an error must spell
// out the field before it as well, as in "true, 27".
struct HookCase {
    const char* name;
    // An owning string rather than a pointer, because DirectFormCases puts a prelude in front of
    // the text and builds some programs at run time.
    std::string source;
    // False is a demand too: the test then expects no compiled statement at all even with the
    // forms on, as for the program that calls setjmp.
    bool compiles = true;    // some statement of it takes the compiled form
    std::int16_t error = 0;  // the error both runs end with
};

// Shows the case by its name in a failure instead of its bytes. No name generator is given to the
// suites, so the test names themselves carry just an index, and this text is what ties an index to
// a program.
void PrintTo(const HookCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no state of its own; each test makes its interpreters through RunWith.
class HookPoints : public ::testing::TestWithParam<HookCase> {};

// The token walk serves as the reference: no expected hook points or results are written down
// anywhere, only the expected error. A full pair of runs is compared first, then pairs that are
// stopped early, since a stop must unwind a compiled loop just as it unwinds a walked one.
TEST_P(HookPoints, AreTheWalksWithTheCompiledStatements) {
    const HookCase& c = GetParam();
    const RunRecord walked = RunWith(c.source, false);
    const RunRecord compiled = RunWith(c.source, true);
    // Makes sure that the reference really is the walk. If compiled forms were used here as well,
    // the comparison would set them against themselves.
    EXPECT_EQ(walked.compiledStatements, 0u);
    // Keeps the case from passing emptily. If the compiler refused the whole program, both runs
    // would be walks and would agree whatever the compiled forms do.
    if (c.compiles)
        EXPECT_GT(compiled.compiledStatements, 0u);
    else
        EXPECT_EQ(compiled.compiledStatements, 0u);
    // Ties the pair to the table. Comparing the runs with each other would not notice both failing
    // for the same unintended reason, such as a mistake in the program text; the line helps to
    // find that.
    EXPECT_EQ(walked.error, c.error) << "line " << walked.line;
    EXPECT_EQ(compiled.result, walked.result);
    EXPECT_EQ(compiled.error, walked.error);
    EXPECT_EQ(compiled.line, walked.line);
    // An assertion rather than an expectation, because the loop below indexes both lists by the
    // length of the walk's and would read past the end of a shorter one.
    ASSERT_EQ(compiled.points.size(), walked.points.size());
    // Ends at the first difference, as later points mostly follow from it. The printed index
    // counts from 0 while stops count from 1, so a difference at index 4 belongs to the call that
    // stop 5 ends.
    for (std::size_t i = 0; i < walked.points.size(); ++i) ASSERT_EQ(compiled.points[i], walked.points[i]) << i;
    // A stop at any of the first points ends both runs alike.
    for (std::size_t stop = 1; stop <= walked.points.size() && stop <= 40; ++stop) {
        // Each stop needs two fresh runs, so the bound of 40 means at most 80 more runs for a
        // case. Without it the long loops and the deep recursions, which pass a great many points,
        // would be repeated once for each point.
        const RunRecord w = RunWith(c.source, false, stop);
        const RunRecord k = RunWith(c.source, true, stop);
        // Comparing the vectors covers their lengths as well, so it also fails when one mode goes
        // on calling the hook after the stop and the other does not.
        ASSERT_EQ(k.points, w.points) << "stop " << stop;
        // The result of a stopped run is compared with the walk's and not with a fixed value, so
        // the test does not depend on what the engine returns for a stop.
        ASSERT_EQ(k.result, w.result) << "stop " << stop;
        ASSERT_EQ(k.error, w.error) << "stop " << stop;
    }
}

// Each program here stands alone, with no prelude. Heads and conditions are spread over lines on
// purpose: the part that fails must report the line it stands on, not that of the statement. In
// ErrorInAnExpressionBodyOfEachLoop the last loop fails on its second pass, where i is 1 and 1 /
// (i - 1 + z) divides by 0. In ReturnsFromInsideLoops find(42) leaves two nested loops at i = 6, j
// = 7 with 67, and count(7) adds 7, giving 74. GotoLeavesTheFunctionToTheWalk still expects
// compiled statements, as g has a loop without a goto.
INSTANTIATE_TEST_SUITE_P(
    Statements, HookPoints,
    ::testing::Values(
        HookCase{"ForWhileAndDoWithBreakAndContinue",
                 "int main(void)\n{\n    int i, j, n = 0;\n    for (i = 0; i < 4; i++) {\n"
                 "        if (i == 1)\n            continue;\n        j = 0;\n        while (j < 5) {\n"
                 "            j++;\n            if (j == 3) break;\n            n += j;\n        }\n"
                 "        do {\n            n++;\n            if (n % 2) continue;\n            n += 10;\n"
                 "        } while (n < 20);\n    }\n    return n;\n}\n"},
        HookCase{"ReturnsFromInsideLoops",
                 "int find(int k)\n{\n    int i, j;\n    for (i = 0; i < 10; i++)\n"
                 "        for (j = 0; j < 10; j++)\n            if (i * j == k)\n                return i * 10 + j;\n"
                 "    return -1;\n}\nint count(int k)\n{\n    int n = 0;\n    while (1) {\n        n++;\n"
                 "        do\n            if (n == k) return n;\n        while (0);\n    }\n}\n"
                 "int main(void)\n{\n    return find(42) + count(7);\n}\n"},
        HookCase{"ForHeadsOverLinesAndEmptyParts",
                 "int main(void)\n{\n    int i = 0, s = 0;\n    for (;\n         i < 5;\n         i++)\n"
                 "        s += i;\n    for (i = 0;\n         ;\n         )\n    {\n        if (++i > 3)\n"
                 "            break;\n        ;\n    }\n    for (; i; i--) ;\n    return s + i;\n}\n"},
        HookCase{
            "IfElseChainsAndBlocksWithDeclarations",
            "int sign(int v)\n{\n    if (v < 0) {\n        int m = -1;\n        return m;\n    } else if (v == 0)\n"
            "        return 0;\n    else {\n        int k;\n        k = 1;\n        { int z = k + 1; k = z - 1; }\n"
            "        return k;\n    }\n}\nint main(void)\n{\n    int t = 0, i;\n"
            "    for (i = -2; i <= 2; i++) t = t * 3 + sign(i) + 1;\n    return t;\n}\n"},
        HookCase{"SwitchInsideACompiledLoop",
                 "int main(void)\n{\n    int i, n = 0;\n    for (i = 0; i < 6; i++) {\n        switch (i % 3) {\n"
                 "        case 0: n += 1; break;\n        case 1: { int k; for (k = 0; k < i; k++) n += 2; }\n"
                 "        default: n += 4;\n        }\n        if (n > 30) break;\n    }\n    return n;\n}\n"},
        HookCase{"GotoLeavesTheFunctionToTheWalk",
                 "int f(int n)\n{\n    int i;\n    for (i = 0; i < n; i++)\n        if (i == 3) goto out;\n"
                 "    return 0;\nout:\n    return i;\n}\nint g(int n)\n{\n    int s = 0;\n    while (n--) s += n;\n"
                 "    return s;\n}\nint main(void)\n{\n    return f(5) + g(4);\n}\n"},
        HookCase{"ErrorInTheFirstLineOfAForHead",
                 "int main(void)\n{\n    int i, z = 0;\n    for (i = 1 / z;\n         i < 3;\n         i++)\n"
                 "        ;\n    return i;\n}\n",
                 true, 27},
        HookCase{"ErrorInTheSecondLineOfAForHead",
                 "int main(void)\n{\n    int i, z = 0;\n    for (i = 0;\n         i < 3 / z;\n         i++)\n"
                 "        ;\n    return i;\n}\n",
                 true, 27},
        HookCase{"ErrorInTheThirdLineOfAForHead",
                 "int main(void)\n{\n    int i, z = 0;\n    for (i = 0;\n         i < 3;\n         i += 1 / z)\n"
                 "        ;\n    return i;\n}\n",
                 true, 27},
        HookCase{"ErrorInAConditionOfADoOverLines",
                 "int main(void)\n{\n    int n = 3, z = 0;\n    do {\n        n--;\n    } while (n >\n"
                 "             1 / z);\n    return n;\n}\n",
                 true, 27},
        HookCase{"StatementsAfterARefusedOne",
                 "int main(void)\n{\n    int i, n = 0;\n    for (i = 0; i < 3; i++) {\n        n += i;\n"
                 "        n = (n, n + 1);\n        { int unused; unused = 0; }\n        n++;\n    }\n"
                 "    return n;\n}\n"},
        HookCase{"StructAsAConditionFailsOnTheBodysLine",
                 "struct P { int x; };\nint main(void)\n{\n    struct P p;\n    int n = 0;\n    while (n < 2)\n"
                 "        n++;\n    if (p)\n        return 1;\n    return n;\n}\n",
                 true, 51},
        HookCase{"BreakOutsideALoopIsAnError",
                 "int main(void)\n{\n    int n = 1;\n    if (n)\n        break;\n"
                 "    return n;\n}\n",
                 true, 29},
        HookCase{"ContinueInASwitchOutsideALoop",
                 "int main(void)\n{\n    int n = 1;\n    switch (n) {\n    case 1:\n        continue;\n    }\n"
                 "    return n;\n}\n",
                 true, 30},
        HookCase{"VoidFunctionReturningAValue",
                 "void f(void)\n{\n    if (1)\n        return 3;\n}\n"
                 "int main(void)\n{\n    f();\n    return 0;\n}\n",
                 true, 43},
        HookCase{"StructResultsInALoop",
                 "struct P { int x, y; };\nstruct P make(int v)\n{\n    struct P p;\n    p.x = v;\n    p.y = v * 2;\n"
                 "    return p;\n}\nint main(void)\n{\n    int i, s = 0;\n    struct P q;\n"
                 "    for (i = 0; i < 4; i++) {\n        q = make(i);\n        s += q.x + q.y;\n    }\n"
                 "    return s;\n}\n"},
        HookCase{"ConditionsOfEveryKindOverExpressionBodies",
                 "int step(int v)\n{\n    return v + 1;\n}\nint main(void)\n{\n    int i = 0, n = 0;\n"
                 "    long big = 65536L;\n    char c = 2;\n    unsigned u = 40000u;\n    double d = 0.5;\n"
                 "    int *p = &n;\n    while (i < 3)\n        i = step(i);\n    while (!(i == 6)) i++;\n"
                 "    while (c) c--;\n    if (big) n++;\n    if (big * 1L) n++;\n"
                 "    for (; u; u /= 200u) n++;\n    if (d) n++;\n    if (p) n++;\n"
                 "    do\n        n += 2;\n    while (n < 20 && i);\n"
                 "    for (i = 0; i, i < 3; i++)\n        n = step(n);\n    while (i--, i > 0) n++;\n"
                 "    big = 0;\n    while (big) n = 99;\n    return n;\n}\n"},
        HookCase{"ErrorInAnExpressionBodyOfEachLoop",
                 "int main(void)\n{\n    int i, z = 0, n = 0;\n    for (i = 0; i < 3; i++)\n        n += i;\n"
                 "    while (n > 0)\n        n -= 1;\n    do\n        n++;\n    while (n < 2);\n"
                 "    for (i = 0; i < 3; i++)\n        n = n +\n            1 / (i - 1 + z);\n    return n;\n}\n",
                 true, 27},
        HookCase{"StructConditionOfAForFailsOnTheBodysLine",
                 "struct P { int x; };\nint main(void)\n{\n    struct P p;\n    int n = 0;\n    for (; n, p;\n"
                 "         n++)\n        n++;\n    return n;\n}\n",
                 true, 51},
        HookCase{"CloseBraceAsTheBodyOfAnIf",
                 "int main(void)\n{\n    int i, t = 0;\n    for (i = 0; i < 4; i++) {\n        t += i;\n"
                 "        if (i > 0)\n\n    }\n    return t * 10 + i;\n}\n"},
        HookCase{"StatementAfterACallOverTwoLines",
                 "int f(int a, int b)\n{\n    return a + b;\n}\nint main(void)\n{\n    int n;\n    n = f(1,\n"
                 "2)  ;  n = n + 1;\n    if (n > 0)\n        n = f(n,\n  1); n = n * 2; return n 0;\n}\n",
                 true, 23},
        HookCase{"ProgramThatCallsSetjmpIsWalked",
                 "typedef char jmp_buf[92];\nint setjmp(jmp_buf env);\nvoid longjmp(jmp_buf env, int value);\n"
                 "jmp_buf b;\nint main(void)\n{\n    int i, n = 0;\n    for (i = 0; i < 3; i++) n += i;\n"
                 "    if (setjmp(b) == 0)\n        longjmp(b, 2);\n    return n;\n}\n",
                 false}));

// Programs whose loops and statements take the direct forms of their lists (comparisons,
// "!", truth, assignments and steps of plain integer objects and elements) and each case
// that must leave the list to run: unsigned operands, wrap-around, division by zero, an
// index out of range, a value stack nearly full.
const char kDirectPrelude[] =
    "int g = 3;\nlong gl = 100000L;\nchar gc = -2;\nunsigned gu = 40000u;\nint ga[5];\nchar cs[6];\n"
    "long la[3];\nunsigned char ua[4] = {0, 200, 0, 1};\n";

// Builds the table in a function because part of it is generated by loops and each program gets
// the shared prelude in front.
std::vector<HookCase> DirectFormCases() {
    // Several failures come only after some good passes, so that a form has already run when its
    // special case arrives. In ModuloByZeroInALoopBody z is 3, 2, 1 and then 0, so the fourth pass
    // raises 27. IndexOutOfRangeInALoopBody stores into ga[0] to ga[4] and raises 99 at ga[5]. In
    // NullPointerMemberInALoop p is &a, then &b, then null, so the third pass fails. The stores
    // and steps at 32767 and 127 count on a 16-bit int and an 8-bit signed char: i++ from 32767
    // must equal -32768.
    std::vector<HookCase> cases = {
        {"ComparisonsOfEveryWidthWithConstantsAndObjects",
         "int main(void)\n{\n    int i, n = 0, neg = -5;\n    long l = 65536L;\n    char c = -1;\n"
         "    static int st = 7;\n    for (i = -3; i < 4; i++) {\n        if (i <= neg) n += 1;\n"
         "        if (i > c) n += 2;\n        if (i >= st) n += 4;\n        if (i == c) n += 8;\n"
         "        if (i != 0) n += 16;\n        if (l > i) n += 32;\n        if (c < l) n += 64;\n"
         "        if (gl >= 100000L) n += 128;\n        if (gc < -1) n++;\n    }\n    while (n > 70000L) n--;\n"
         "    while (l > 65530) l--;\n    do n -= 3; while (n >= 1000);\n    return n + (int) l;\n}\n"},
        {"UnsignedOperandsCompareUnsigned",
         "int main(void)\n{\n    unsigned u = 40000u;\n    unsigned char uc = 200;\n    int n = 0, i = -1;\n"
         "    if (u > 0) n += 1;\n    if (u > i) n += 2;\n    if (i < u) n += 4;\n    if (uc > 100) n += 8;\n"
         "    while (gu > 39998) gu--;\n    if (u >= 40000) n += 16;\n    return n + gu;\n}\n"},
        {"NotAndTruthOfObjectsAndElements",
         "int main(void)\n{\n    int i, n = 0, z = 0;\n    long big = 65536L;\n    char c = 0;\n"
         "    for (i = 0; i < 5; i++) ga[i] = i % 2;\n    for (i = 0; i < 5; i++)\n        if (!ga[i]) n++;\n"
         "    for (i = 0; i < 4; i++)\n        if (!ua[i]) n += 10;\n    if (!ga[3]) n += 100;\n"
         "    if (!big) n += 1000;\n    if (big) n += 2000;\n    if (!c) n += 4000;\n    if (z) n = 0;\n"
         "    la[1] = 65536L;\n    if (!la[1]) n = 1;\n    if (!cs[5]) n += 8000;\n    return n;\n}\n"},
        {"CompoundAssignmentsWrapAsTheListDoes",
         "int main(void)\n{\n    int i = 32767, n = 0, three = 3;\n    long big = 2147483647L;\n    char c = 127;\n"
         "    i += 1;\n    big += 1;\n    c += 1;\n    n = i == -32768;\n    n += big < 0;\n    n += c == -128;\n"
         "    i -= three;\n    i *= 3;\n    i /= 7;\n    i %= 100;\n    i <<= 2;\n    i >>= 1;\n    i &= 0x7F;\n"
         "    i |= 0x100;\n    i ^= 0x55;\n    big *= three;\n    big += i;\n    c -= three;\n    g += c;\n"
         "    gl %= three;\n    gl <<= 20;\n    n += i + (int) (big >> 16) + c + g + (int) (gl >> 4);\n    return "
         "n;\n}\n"},
        {"StepsOfEveryWidthAndSign",
         "int main(void)\n{\n    int i = 32767, n = 0;\n    long l = -1L;\n    char c = -128;\n"
         "    unsigned u = 0;\n    i++;\n    ++l;\n    c--;\n    --u;\n    n = i == -32768;\n    n += l == 0;\n"
         "    n += c == 127;\n    n += u == 65535u;\n    for (i = 0; i < 10; ++i) --l;\n    for (; i > 0; i--) c++;\n"
         "    gc++;\n    return n * 1000 + (int) l + c + gc;\n}\n"},
        {"StoresOfConstantsAndObjectsConvert",
         "int main(void)\n{\n    int i, n;\n    long l;\n    char c;\n    unsigned u;\n    l = 70000L;\n"
         "    i = 70000L;\n    c = 300;\n    u = 40000u;\n    n = i;\n    l = c;\n    c = n;\n    i = l;\n"
         "    for (i = 0; i < 5; i++) ga[i] = 1000;\n    for (i = 0; i < 6; i++) cs[i] = i;\n"
         "    for (i = 0; i < 3; i++) la[i] = c;\n    n = 513;\n    cs[2] = n;\n    ga[4] = c;\n"
         "    la[2] = n;\n    cs[3] = 70000L;\n    ga[u % 5] = 7;\n"
         "    return ga[0] + ga[4] + cs[2] + cs[3] + cs[5] + (int) la[0] + (int) la[2] + n + (int) l + c + u % "
         "1000;\n}\n"},
        {"ParametersAndStaticLocals",
         "int f(int a, long b, char c)\n{\n    static int calls = 0;\n    calls++;\n    a += c;\n"
         "    b -= a;\n    while (a < 10) a++;\n    if (b > 0) b = a;\n    return a + (int) b + calls;\n}\n"
         "int main(void)\n{\n    int i, s = 0;\n    for (i = 0; i < 4; i++) s += f(i, 100L * i, -i);\n    return "
         "s;\n}\n"},
        {"DivisionByZeroInAForsThirdExpression",
         "int main(void)\n{\n    int i, z = 2, n = 0;\n    for (i = 0; i < 5;\n         i /= z)\n"
         "    {\n        n++;\n        z--;\n        if (n > 3) break;\n    }\n    return n;\n}\n",
         true, 27},
        {"ModuloByZeroInALoopBody",
         "int main(void)\n{\n    int i, z = 3;\n    long l = 50L;\n    for (i = 0; i < 5; i++)\n"
         "        l %= z--;\n    return (int) l;\n}\n",
         true, 27},
        {"DivisionByZeroOfALongObject",
         "int main(void)\n{\n    long l = 9L, z = 0L;\n    l /= z;\n    return (int) l;\n}\n", true, 27},
        {"IndexOutOfRangeInALoopBody",
         "int main(void)\n{\n    int i;\n    for (i = 0; i <= 5; i++)\n        ga[i] = 2;\n    return ga[0];\n}\n",
         true, 99},
        {"NegativeIndexInACondition",
         "int main(void)\n{\n    int i = 2, n = 0;\n    while (i > -3) {\n        if (!ga[i]) n++;\n        i--;\n"
         "    }\n    return n;\n}\n",
         true, 99},
        {"IndexOutOfRangeStoringAnObject",
         "int main(void)\n{\n    int i, v = 4;\n    for (i = 0; i < 9; i++)\n        cs[i] = v;\n    return "
         "cs[0];\n}\n",
         true, 99},
        {"ConstantIndexOneBeyondTheEnd",
         "int main(void)\n{\n    int n = 0;\n    ga[4] = 1;\n    n += 1;\n    ga[5] = 1;\n    return n;\n}\n", true,
         99},
        {"ConstObjectsAreNotStoredInto",
         "int main(void)\n{\n    const int k = 2;\n    int n = 0;\n    n++;\n    k = 3;\n    return n;\n}\n", true, 12},
        {"DoublesBetweenDirectForms",
         "int main(void)\n{\n    int i, n = 0;\n    double d = 0.5;\n    for (i = 0; i < 4; i++) {\n        d *= 3.0;\n"
         "        n += i;\n        if (n > 2) n++;\n    }\n    d = d * 1e308;\n    for (i = 0; i < 2; i++) n++;\n"
         "    d = d * 1e308;\n    return n;\n}\n",
         true, 89},
        {"ArithmeticOnMembersAndObjects",
         "struct pt {\n    int x;\n    char c;\n    long w;\n};\nstruct rec {\n    int id;\n    struct pt at;\n"
         "    unsigned u;\n    struct rec *next;\n};\nstruct rec pool[3];\n"
         "int main(void)\n{\n    struct rec *r = &pool[0];\n    struct rec o;\n    int i, k = 7, n = 0;\n"
         "    long total = 0L;\n    pool[0].next = &pool[1];\n    pool[1].next = &pool[2];\n"
         "    for (i = 0; i < 40; i++) {\n        r->at.x = (r->at.x + i * 1000) % 30001;\n"
         "        r->at.c = r->at.x + k;\n        r->at.w = (r->at.w + r->at.x + r->at.c) * 3L % 100000L;\n"
         "        r->next->id = r->at.x * 3 - r->id << 2 >> 1 & 0x7FFF | 3 ^ k;\n"
         "        r->next->next->at.x += r->next->id / 3 - (r->at.c == k) + (r->at.x >= r->id);\n"
         "        o.at.w = r->at.x * 300;\n        o.at.x = o.at.w;\n        o.u = r->at.x - 40000;\n"
         "        o.at.c -= o.at.x % 7;\n        total += r->at.w + r->next->next->at.x;\n        n = o.at.c + r->id;\n"
         "        k = k * 31 % 1000 + o.at.x / 100;\n    }\n"
         "    return (int) (total % 30000L) + n + k + pool[1].id + (int) (o.u % 1000u) + pool[2].at.x;\n}\n"},
        {"UnsignedMembersAndLongChainsLeaveTheList",
         "struct in {\n    unsigned u;\n    unsigned char b;\n    int v;\n};\nstruct a3 {\n    struct in i;\n};\n"
         "struct a2 {\n    struct a3 t;\n};\nstruct a1 {\n    struct a2 t;\n};\nstruct a0 {\n    struct a1 t;\n"
         "    int arr[3];\n};\n"
         "int main(void)\n{\n    struct a0 s;\n    struct in m;\n    int i, n = 0;\n    m.u = 65000u;\n"
         "    m.b = 250;\n    for (i = 0; i < 6; i++) {\n        m.v = m.u + i;\n        m.u += 300;\n"
         "        m.b += 3;\n        n = n + m.b % 7;\n        s.t.t.t.i.v = m.v + i;\n"
         "        s.t.t.t.i.u = s.t.t.t.i.v * 2 + 1;\n        s.arr[1] = s.t.t.t.i.v + n;\n"
         "        n = n + (1 + (2 + (3 + (4 + (5 + (6 + (7 + (8 + (9 + s.arr[1] % 3)))))))));\n    }\n"
         "    return n + m.v % 100 + (int) (s.t.t.t.i.u % 1000u);\n}\n"},
        {"MembersOfStructsDeclaredInBlocks",
         "int main(void)\n{\n    int i, n = 0;\n    for (i = 0; i < 6; i++) {\n        if (i % 2) {\n"
         "            struct odd {\n                int a;\n                long b;\n            } v;\n"
         "            v.a = i * 3;\n            v.b = v.a + 70000L;\n            n += v.a + (int) (v.b % 100L);\n"
         "        } else {\n            struct even {\n                long b;\n                char a;\n"
         "            } v;\n            v.a = i * 50;\n            v.b = v.a - 1;\n"
         "            n += v.a + (int) (v.b % 100L);\n        }\n    }\n    return n;\n}\n"},
        {"NullPointerMemberInALoop",
         "struct node {\n    int v;\n    struct node *next;\n};\nstruct node a, b;\n"
         "int main(void)\n{\n    struct node *p = &a;\n    int n = 0;\n    a.next = &b;\n"
         "    while (n < 10) {\n        n++;\n        p->v = p->v + n;\n        p = p->next;\n    }\n"
         "    return n;\n}\n",
         true, 99},
        {"DivisionByZeroOfAMember",
         "struct q {\n    int d;\n    long n;\n};\nint main(void)\n{\n    struct q s;\n    int i;\n"
         "    s.d = 3;\n    s.n = 100L;\n    for (i = 0; i < 5; i++) {\n        s.n = s.n / s.d + i;\n"
         "        s.d = s.d - 1;\n    }\n    return (int) s.n;\n}\n",
         true, 27},
        {"StoresIntoMembersOfAConstStruct",
         "struct k {\n    int a;\n    int b;\n};\nint main(void)\n{\n    const struct k c = {1, 2};\n"
         "    struct k m;\n    int i;\n    for (i = 0; i < 3; i++) m.a = c.a + c.b * i;\n    c.a = m.a + 1;\n"
         "    return m.a + c.a;\n}\n"},
        {"ReturnsOfCastObjectsOfEveryWidth",
         "long fib(int n)\n{\n    if (n < 2)\n        return (long) n;\n    return fib(n - 1) + fib(n - 2);\n}\n"
         "unsigned char low(int v)\n{\n    return (unsigned char) v;\n}\n"
         "int narrow(long v)\n{\n    if (v > 0)\n        return (int) v;\n    return\n        (char)\n"
         "        v;\n}\nlong wide(unsigned u, char c)\n{\n    if (c < 0) return (long) c;\n    return (long) u;\n}\n"
         "int main(void)\n{\n    long t = fib(7);\n    t += low(-3) + low(300);\n    t += narrow(70000L) + "
         "narrow(-200L);\n"
         "    t += wide(65535u, 1) + wide(0, -1);\n    return (int) (t % 1000);\n}\n"},
        {"OperatorsOnCallResultsOfEveryWidth",
         "int half(int v)\n{\n    return v / 2;\n}\nlong twice(long v)\n{\n    return v * 2;\n}\n"
         "char low(int v)\n{\n    return v;\n}\nunsigned big(void)\n{\n    return 65535u;\n}\n"
         "double third(int v)\n{\n    return v / 3.0;\n}\nchar *text(void)\n{\n    return \"abc\";\n}\n"
         "int main(void)\n{\n    long t = 0;\n    int i;\n    for (i = -2; i < 3; i++) {\n"
         "        t += twice(i) - half(i * 7);\n        t += half(32767) + half(32767) + low(i * 100);\n"
         "        t += twice(70000L) * half(i) % 1000;\n        t += i < half(i) + low(300);\n"
         "        t += (big() + big()) % 7 + (long) third(i) + (low(i) << half(6));\n"
         "        t += (text() + 1) - text();\n    }\n    return (int) (t % 30000);\n}\n"},
        {"DivisionByZeroOfCallResults",
         "int same(int v)\n{\n    return v;\n}\nint main(void)\n{\n    int i, s = 0;\n"
         "    for (i = 3; i >= 0; i--)\n        s += 100 / same(i) % same(i + 7);\n    return s;\n}\n",
         true, 27},
        {"DivisionByZeroInAReturnOverLines",
         "int f(int n, int z)\n{\n    if (n > 2)\n        return n +\n            n / z;\n    return (long) n;\n}\n"
         "int main(void)\n{\n    int i, s = 0;\n    for (i = 0; i < 5; i++) s += f(i, 0);\n    return s;\n}\n",
         true, 27},
        {"DivisionByZeroInAReturnOnTheLineAfterIt",
         "int f(int n, int z)\n{\n    if (n > 2)\n        return\n            n / z;\n    return (long) n;\n}\n"
         "int main(void)\n{\n    int i, s = 0;\n    for (i = 0; i < 5; i++) s += f(i, 0);\n    return s;\n}\n",
         true, 27},
        {"VoidFunctionReturningACastOverLines",
         "int total;\nvoid f(int n)\n{\n    if (n < 2)\n        return;\n    total += n;\n    return\n        (long) "
         "n;\n}\n"
         "int main(void)\n{\n    f(1);\n    f(3);\n    return total;\n}\n",
         true, 43},
    };
    // A recursion that fills the value stack: its statements meet every amount of room left,
    // pad changing how many items stand below the deepest call.
    for (int pad = 0; pad < 5; ++pad) {
        // Each level of padding leaves one pending left operand 1 on the value stack while deep
        // runs. With pad 2 main returns 1 + (1 + (deep(0))), so the recursion starts two items
        // higher than with pad 0 and meets the limit at another statement or another step within
        // one.
        std::string open, close;
        for (int k = 0; k < pad; ++k) {
            // Opened and closed in the same pass, so the parentheses balance for any pad,
            // including 0, where both strings stay empty.
            open += "1 + (";
            close += ")";
        }
        // The recursion has no way out: c[1] is 1, so the return of 0 is not taken, and n + deep(n
        // + 1) keeps its left operand waiting at each level. The run must therefore end with error
        // 15, in both modes at the same point. The five cases share one name and are told apart by
        // their index.
        cases.push_back(
            {"ValueStackNearlyFull",
             "int deep(int n)\n{\n    int i, s = 0;\n    long l = 0;\n    char c[3];\n    s += n;\n    l += s;\n"
             "    s = n;\n    c[1] = 1;\n    c[2] = s;\n    s++;\n    for (i = 0; i < 2; i++) l -= i;\n"
             "    if (!c[1]) return 0;\n    if (s > n) s--;\n    return n + deep(n + 1);\n}\n"
             "int main(void)\n{\n    return " +
                 open + "deep(0)" + close + ";\n}\n",
             true, 15});
    }
    // The same with member arithmetic, whose lists need more room than the others.
    for (int pad = 0; pad < 5; ++pad) {
        // Padding as in the loop above, again shifting the start by 0 to 4 items.
        std::string open, close;
        for (int k = 0; k < pad; ++k) {
            open += "1 + (";
            close += ")";
        }
        // The innermost parentheses make the right side s.x + (s.x * (s.x + (s.x + 1))) hold five
        // operands before the first addition can be done, so this statement reaches the limit with
        // more room left than a simple one. The call is unconditional, and only error 15 ends the
        // program.
        cases.push_back({"MemberArithmeticWithTheValueStackNearlyFull",
                         "struct p {\n    int x;\n    long y;\n};\nint deep(int n)\n{\n    struct p s;\n    s.x = n;\n"
                         "    s.y = s.x * 2L + 1;\n    s.x = (s.x + 1) * (s.x - 1) % 1000;\n    s.y -= s.x + (s.x * "
                         "(s.x + (s.x + 1)));\n"
                         "    return s.x + deep(n + 1);\n}\nint main(void)\n{\n    return " +
                             open + "deep(0)" + close + ";\n}\n",
                         true, 15});
    }
    for (HookCase& c : cases) c.source = kDirectPrelude + c.source;
    return cases;
}

// A second set of parameters for the same test body; the prefix keeps its names apart from those
// of the first. ValuesIn copies the elements, so the returned vector may be a temporary.
INSTANTIATE_TEST_SUITE_P(DirectForms, HookPoints, ::testing::ValuesIn(DirectFormCases()));

}  // namespace
}  // namespace veskor::interp
