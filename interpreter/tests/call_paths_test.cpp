// Calls of named functions run by the compiled lists and by the token walk: over a table of
// programs, both runs must print what C prints (16-bit int, 32-bit long) or end with the
// same error on the same line, and must reach the statement hook on the same lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine.h"
#include "interpreter.h"
#include "run.h"

namespace veskor::interp {
namespace {

// Keeps the program's standard output in a file of its own and the lines of the hook.
class CapturingHost final : public HeadlessHost {
public:
    // Appends the current line each time the interpreter calls it, so a loop body leaves its line
    // once per pass. The answer is the same 0 on each call, which means the hook itself gives the
    // two runs nothing to differ by.
    int DebuggerHook(Interpreter& in) override {
        lines.push_back(in.ctx.Curline);
        return 0;
    }
    bool OutputRedirected() const override { return true; }
    // Stream 1 is the program's standard output; any other number gets a null pointer. The file
    // stays owned by out_, so a caller must not close what it receives.
    std::FILE* ProgramStream(int n) override { return n == 1 ? out_.get() : nullptr; }

    // Reads the file from its start, so it returns everything printed in the run and a second call
    // gives the same text again. The host must still be alive, because the file goes with it.
    std::string Output() {
        // The program wrote to this same stream: pending bytes have to be flushed, and the
        // position moved back, before C allows reading after writing. Without the rewind, reading
        // would begin where the last write ended and find nothing.
        std::fflush(out_.get());
        std::rewind(out_.get());
        std::string text;
        // The character is held in an int so that EOF, which is negative, stays distinct from a
        // byte of value 255. A char here could end the text early at such a byte, or fail to
        // notice the end at all.
        for (int c = std::fgetc(out_.get()); c != EOF; c = std::fgetc(out_.get())) text += static_cast<char>(c);
        return text;
    }

    // Lines in the order they were reached, repeats included. RunProgram moves the vector out once
    // the run is over.
    std::vector<std::int16_t> lines;

private:
    // Lets unique_ptr close the stream with fclose in place of delete. It is called only for a
    // non-null pointer.
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // Each host opens its own temporary file, so the output of the walked run cannot mix with that
    // of the compiled one. The file is removed when it is closed, and as it is opened in binary
    // mode, newlines come back exactly as written.
    std::unique_ptr<std::FILE, Close> out_{std::tmpfile()};
};

// What is left of a run after its host and interpreter are gone. All members are values, so two
// outcomes can be held side by side and compared.
struct Outcome {
    std::string output;
    std::int16_t error = 0;
    std::int16_t line = 0;
    std::vector<std::int16_t> hookLines;
};

// Runs one source from a clean start: host and interpreter are built anew on each call, so no
// state carries over from one run to the next. The host is declared first and is therefore
// destroyed after the interpreter that was given it.
Outcome RunProgram(const std::string& source, bool compiled) {
    CapturingHost host;
    Interpreter in(host, StandardEngineHooks());
    in.runActive = true;
    // The one setting that differs between the two runs of a case: false takes the token walk,
    // true the compiled lists. It has to be set before the run starts.
    in.compiledForms = compiled;
    Outcome o;
    RunInterpreter(in, source, {"test.c"});
    o.error = in.errorNumber;
    // The current line counts only when the run ended with an error. Otherwise 0 is stored, which
    // matches the default of CallCase::line, so cases that succeed need not name a line.
    o.line = in.errorNumber != 0 ? in.ctx.Curline : std::int16_t{0};
    o.output = host.Output();
    o.hookLines = std::move(host.lines);
    return o;
}

// One row of the table. Rows for programs that succeed stop after the output and leave error and
// line at 0.
struct CallCase {
    const char* name;
    std::string source;
    std::string output;  // what gcc's build prints, with int taken as 16 bits
    std::int16_t error = 0;
    std::int16_t line = 0;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show a parameter,
// so a failure names the case and does not dump its contents.
void PrintTo(const CallCase& c, std::ostream* os) {
    *os << c.name;
}

class CallPaths : public ::testing::TestWithParam<CallCase> {};

// Both runs are held against the table and not merely against each other, so a mistake shared by
// the two paths still fails.
TEST_P(CallPaths, GiveCsResultsInTheWalkAndInTheCompiledLists) {
    const CallCase& c = GetParam();
    const Outcome walked = RunProgram(c.source, false);
    const Outcome compiled = RunProgram(c.source, true);
    // Iterating over the addresses lets the label be picked by comparing pointers. The
    // expectations do not stop the test, so one failure still shows output, error and line for
    // both runs.
    for (const Outcome* o : {&walked, &compiled}) {
        const char* how = o == &walked ? "walked" : "compiled";
        EXPECT_EQ(o->output, c.output) << how;
        EXPECT_EQ(o->error, c.error) << how;
        EXPECT_EQ(o->line, c.line) << how;
    }
    // The host stack a call level takes differs between the two, and so does the depth 15
    // comes at.
    if (c.error != 15) {
        // The table holds no hook lines, so here the walk is the reference. Length, order and
        // repeats must all agree. Error 57 is still compared: both runs must fill the data space
        // after the same statements.
        EXPECT_EQ(compiled.hookLines, walked.hookLines);
    }
}

// Expected numbers follow from 16-bit wrapping: 70000 as int is 70000 - 65536 = 4464, 40000 is
// 40000 - 65536 = -25536, and 300 as char is 300 - 256 = 44. In
// RepeatedCallsKeepWhatTheirFirstCallsFound n wraps as well: in the last pass 31421 + 30120 =
// 61541 becomes -3995, and the n++ after it gives -3994. The selector case prints addresses, so it
// depends on the exact order in which frames get selectors. Names become part of the test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Calls, CallPaths,
    ::testing::Values(
        CallCase{"RecursionAndMutualRecursion",
                 "#include <stdio.h>\nint fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\n"
                 "int odd(int n);\nint even(int n) { return n == 0 ? 1 : odd(n - 1); }\n"
                 "int odd(int n) { return n == 0 ? 0 : even(n - 1); }\n"
                 "int main(void) { printf(\"%d %d %d\\n\", fib(15), even(10), odd(7)); return 0; }\n",
                 "610 1 1\n"},
        CallCase{"ArgumentsAndResultsOfEveryType",
                 "#include <stdio.h>\nstruct P { int x; long y; char c; };\n"
                 "char nextc(char c) { return c + 1; }\nlong twice(long v) { return v * 2; }\n"
                 "double half(double d) { return d / 2; }\nchar *skip(char *s) { return s + 1; }\n"
                 "struct P swap(struct P p) { long t = p.x; p.x = (int) p.y; p.y = t; p.c++; return p; }\n"
                 "unsigned char low(unsigned char b) { return b; }\nint main(void)\n{\n    struct P p, q;\n"
                 "    p.x = 3; p.y = 40000L; p.c = 'a';\n    q = swap(p);\n"
                 "    printf(\"%c %ld %.2f %s %d %ld %c %d %d\\n\", nextc('a'), twice(40000L), half(5.0), "
                 "skip(\"xyz\"), q.x, q.y, q.c, p.x, low(200));\n    return 0;\n}\n",
                 "b 80000 2.50 yz -25536 3 b 3 200\n"},
        CallCase{"ArgumentsConvertToTheirParameters",
                 "#include <stdio.h>\nint asint(int v) { return v; }\nlong aslong(long v) { return v; }\n"
                 "char aschar(char v) { return v; }\nunsigned asuns(unsigned v) { return v; }\n"
                 "double asdouble(double v) { return v; }\nint main(void)\n{\n"
                 "    unsigned u = 65535u; char c = -2; long l = 70000L;\n"
                 "    printf(\"%d %d %ld %ld %d %u %.1f %d\\n\", asint(l), asint(3.9), aslong(c), aslong(u), "
                 "aschar(300), asuns(-1), asdouble(7), aschar(l));\n    return 0;\n}\n",
                 "4464 3 -2 65535 44 65535 7.0 112\n"},
        CallCase{"ResultsConvertToTheReturnType",
                 "#include <stdio.h>\nchar c300(void) { return 300; }\nint i70000(void) { return 70000L; }\n"
                 "unsigned neg(void) { return -1; }\nlong fromint(int v) { return v; }\n"
                 "int fromdouble(void) { return 2.75; }\ndouble fromlong(void) { return 5L; }\n"
                 "unsigned char uc(void) { return -56; }\nint main(void)\n{\n"
                 "    printf(\"%d %d %u %ld %d %.1f %d %d\\n\", c300(), i70000(), neg(), fromint(-3), fromdouble(), "
                 "fromlong(), uc(), neg() > 0);\n    return 0;\n}\n",
                 "44 4464 65535 -3 2 5.0 200 1\n"},
        // The same sites many times over: plans of arguments, kept layouts and bodies, and
        // the fall-backs beside them.
        CallCase{"RepeatedCallsKeepWhatTheirFirstCallsFound",
                 "#include <stdio.h>\n"
                 "#include <string.h>\n"
                 "struct P { int x; long y; char c; };\n"
                 "int asint(int v) { return v; }\n"
                 "char aschar(char v) { return v; }\n"
                 "long aslong(long v) { return v; }\n"
                 "double asdouble(double v) { return v; }\n"
                 "long twice(long v) { return v * 2; }\n"
                 "char *skip(char *s) { return s + 1; }\n"
                 "int first(const char *s) { return s[0]; }\n"
                 "struct P bump(struct P p) { p.x++; p.y += 2; p.c++; return p; }\n"
                 "unsigned char low(int v) { return v; }\n"
                 "long widen(int v) { return v; }\n"
                 "int narrow(long v) { return v; }\n"
                 "unsigned asuns(int v) { return v; }\n"
                 "int none(void) { return 7; }\n"
                 "int jumps(int v) { if (v > 2) goto big; return v; big: return v * 10; }\n"
                 "int main(void)\n"
                 "{\n"
                 "    struct P p;\n"
                 "    int i, n = 0;\n"
                 "    long l = 0;\n"
                 "    double d = 0;\n"
                 "    char *s = \"abcdef\";\n"
                 "\n"
                 "    p.x = 1; p.y = 2; p.c = 'a';\n"
                 "    for (i = 0; i < 5; i++) {\n"
                 "        n += asint(i) + aschar(300 + i) + first(s) + low(250 + i) + narrow(l) + none() + jumps(i);\n"
                 "        l += aslong(i) + twice(l + 70000L) + widen(-i) + (long) strlen(skip(s));\n"
                 "        d += asdouble(i);\n"
                 "        p = bump(p);\n"
                 "        if (asuns(-1) > 0)\n"
                 "            n++;\n"
                 "        switch (i) {\n"
                 "        case 3: n += asint(i) + jumps(i) + none(); break;\n"
                 "        default: l += twice(i);\n"
                 "        }\n"
                 "    }\n"
                 "    printf(\"%d %ld %.1f %d %ld %c %u\\n\", n, l, d, p.x, p.y, p.c, asuns(-1) > 0u);\n"
                 "    return 0;\n"
                 "}\n",
                 "-3994 16940703 10.0 6 12 f 1\n"},
        CallCase{"TooFewArguments",
                 "#include <stdio.h>\nint add(int a, int b) { return a + b; }\nint main(void)\n{\n"
                 "    int r = 0;\n    r = add(1);\n    return r;\n}\n",
                 "", 44, 6},
        CallCase{"TooManyArguments",
                 "#include <stdio.h>\nint add(int a, int b) { return a + b; }\nint main(void)\n{\n"
                 "    int r = 0;\n    r = add(1, 2, 3);\n    return r;\n}\n",
                 "", 44, 6},
        CallCase{"CallsThroughPointers",
                 "#include <stdio.h>\nint sq(int v) { return v * v; }\nint neg(int v) { return -v; }\n"
                 "int apply(int (*f)(int), int v) { return f(v); }\nint main(void)\n{\n"
                 "    int (*fp)(int) = sq;\n    int (*tab[2])(int);\n    tab[0] = sq; tab[1] = neg;\n"
                 "    printf(\"%d %d %d %d\\n\", fp(3), (*fp)(4), apply(neg, 5), tab[1](tab[0](6)));\n"
                 "    return 0;\n}\n",
                 "9 16 -5 -36\n"},
        CallCase{"CallsInConditionsAndArguments",
                 "#include <stdio.h>\nint dec(int *p) { return --*p; }\nint add(int a, int b) { return a + b; }\n"
                 "int main(void)\n{\n    int n = 4, s = 0;\n    while (dec(&n) > 0) s = add(s, add(n, 1));\n"
                 "    if (add(2, 2) == 4 && add(s, 0)) s = add(add(1, 2), add(3, s));\n"
                 "    printf(\"%d %d\\n\", s, n);\n    return 0;\n}\n",
                 "15 0\n"},
        // Frame bytes are used again by the next call: its locals still start at zero.
        CallCase{"EveryFrameStartsZeroed",
                 "#include <stdio.h>\n"
                 "int fill(void) { int a[20]; int i; for (i = 0; i < 20; i++) a[i] = i + 1; return a[19]; }\n"
                 "int small(int k) { int z; int w; return z + w + k; }\n"
                 "int large(void) { int a[20]; return a[0] + a[19]; }\nint main(void)\n{\n    int s1, s2;\n"
                 "    fill();\n    s1 = small(0);\n    fill();\n    s2 = large();\n"
                 "    printf(\"%d %d %d\\n\", fill(), s1, s2);\n    return 0;\n}\n",
                 "20 0 0\n"},
        CallCase{"DeepRecursionExhaustsTheStackOnTheCallsLine",
                 "int down(int n)\n{\n    return down(n + 1) + 1;\n}\nint main(void)\n{\n    return down(0);\n}\n", "",
                 15, 3},
        CallCase{"DeepRecursionFillsTheDataSpaceOnTheCallsLine",
                 "int down(int n)\n{\n    char big[400];\n    big[0] = 1;\n    return down(n + 1) + big[0];\n}\n"
                 "int main(void)\n{\n    return down(0);\n}\n",
                 "", 57, 5},
        // Frames take fresh selectors first, then the ones freed longest ago.
        CallCase{
            "FrameSelectorsComeInTheirOrder",
            "#include <stdio.h>\nint id(int v) { return v; }\n"
            "void show(int depth) { int x = depth; printf(\"%p \", (void *) &x); if (depth > 0) show(depth - 1); }\n"
            "int main(void)\n{\n    long i, s = 0;\n    show(1);\n    for (i = 0; i < 70000L; i++) s += id(1);\n"
            "    show(2);\n    printf(\"%ld\\n\", s);\n    return 0;\n}\n",
            "0007:0002 0009:0002 1182:0002 1184:0002 1186:0002 70000\n"},
        CallCase{"PointerIntoAReturnedFrame",
                 "int *where(void) { int x = 1; return &x; }\nint main(void)\n{\n    int *p;\n"
                 "    p = where();\n    return *p;\n}\n",
                 "", 99, 6},
        // More calls than there are selectors never handed out: the frames take freed ones,
        // and a pointer into a returned frame still fails.
        CallCase{"PointerIntoAFrameReturnedAfterManyCalls",
                 "#include <stdio.h>\nint id(int v) { return v; }\nint *where(void) { int x = 1; return &x; }\n"
                 "int main(void)\n{\n    long i, s = 0;\n    int *p;\n"
                 "    for (i = 0; i < 70000L; i++) s += id(1);\n    p = where();\n    printf(\"%ld\\n\", s);\n"
                 "    return *p;\n}\n",
                 "70000\n", 99, 11}),
    [](const ::testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veskor::interp
