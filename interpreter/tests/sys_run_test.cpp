// Whole runs that use the library: files and blocks a program leaves are released by the
// end of the run however it ended, and a second run in the same interpreter starts clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine.h"
#include "errors.h"
#include "interpreter.h"
#include "library_state.h"
#include "run.h"

namespace veskor::interp {
namespace {

// The declarations the programs need, as their headers would give them.
constexpr const char* kDeclarations =
    "typedef int FILE;\n"
    "FILE *fopen(char *name, char *mode);\nint fclose(FILE *f);\nint fputs(char *s, FILE *f);\n"
    "char *fgets(char *s, int n, FILE *f);\nint sprintf(char *b, char *f, ...);\n"
    "void exit(int status);\nvoid *malloc(unsigned n);\nvoid free(void *p);\n"
    "int strcmp(char *a, char *b);\n"
    "struct tm { int tm_sec; int tm_min; int tm_hour; int tm_mday; int tm_mon; int tm_year;\n"
    "            int tm_wday; int tm_yday; int tm_isdst; };\n"
    "struct tm *gmtime(long *t);\n";

// Runs whole C programs in one interpreter and checks the result, the error fields, the files on
// disk and the number of live blocks. The interpreter lives as long as the test, so two runs
// within a test show whether the first left anything behind. Each test gets its own directory,
// which the programs receive as argv[1].
class LibraryRuns : public ::testing::Test {
protected:
    LibraryRuns() : in(host, StandardEngineHooks()) { in.runActive = true; }

    // The declarations come first in the source, so error lines count them too. The result is
    // main's return value, the status given to exit, or the error number when an error ended the
    // run.
    std::int16_t Run(const std::string& body) {
        return RunInterpreter(in, std::string(kDeclarations) + body, {"test.c", dir});
    }
    // A file that does not exist reads as an empty string, just like an empty file.
    std::string Read(const std::string& name) {
        std::ifstream f(dir + "/" + name);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/veskor-sysrun-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Declared before the interpreter, which is constructed with it, so the host is built first
    // and destroyed last.
    HeadlessHost host;
    Interpreter in;
    std::string dir;
};

TEST_F(LibraryRuns, ExitInANestedCallClosesTheFilesAndTheNextRunReadsThem) {
    // leave(5) calls itself down to depth 0, so exit is reached six calls deep and has to unwind
    // all of them. One file is closed by the program and two are left to the end of the run, as
    // are the three blocks.
    const std::string writer =
        "FILE *f[3];\n"
        "void leave(int depth) { if (depth == 0) exit(3); leave(depth - 1); }\n"
        "int main(int argc, char **argv) {\n"
        "    char name[80]; int i;\n"
        "    for (i = 0; i < 3; i++) {\n"
        "        sprintf(name, \"%s/f%d\", argv[1], i);\n"
        "        f[i] = fopen(name, \"w\");\n"
        "        sprintf(name, \"file %d\", i);\n"
        "        fputs(name, f[i]);\n"
        "        malloc(100);\n"
        "    }\n"
        "    fclose(f[1]);\n"
        "    leave(5);\n"
        "    return 0;\n"
        "}\n";
    EXPECT_EQ(Run(writer), 3);
    // A call of exit is a normal end, even with a status other than zero.
    EXPECT_EQ(in.errorNumber, 0);
    EXPECT_EQ(Read("f0"), "file 0");
    EXPECT_EQ(Read("f2"), "file 2");
    EXPECT_EQ(in.memory.LiveCount(), 0u);

    // Running in the same interpreter, this counts the files whose line matches. The 3 expected
    // from it is that count, not the exit status of the writer.
    const std::string reader =
        "int main(int argc, char **argv) {\n"
        "    char name[80], line[20]; FILE *f; int i, same = 0;\n"
        "    for (i = 0; i < 3; i++) {\n"
        "        sprintf(name, \"%s/f%d\", argv[1], i);\n"
        "        f = fopen(name, \"r\");\n"
        "        sprintf(name, \"file %d\", i);\n"
        "        if (f != 0 && fgets(line, 20, f) != 0 && strcmp(line, name) == 0) same++;\n"
        "        fclose(f);\n"
        "    }\n"
        "    return same;\n"
        "}\n";
    EXPECT_EQ(Run(reader), 3);
    EXPECT_EQ(in.errorNumber, 0);
}

TEST_F(LibraryRuns, AnErrorEndsTheRunWithItsLineAndReleasesEverything) {
    const std::string program =
        "int main(int argc, char **argv) {\n"
        "    char name[80]; FILE *f; char *p;\n"
        "    sprintf(name, \"%s/once\", argv[1]);\n"
        "    f = fopen(name, \"w\");\n"
        "    p = malloc(10);\n"
        "    fputs(\"kept\", f);\n"
        "    free(p);\n"
        "    free(p);\n"
        "    return 0;\n"
        "}\n";
    // The run's result is the error number itself, since main never returned.
    EXPECT_EQ(Run(program), kInvalidMemoryAccess);
    // Counting the newlines keeps the expected line right when declarations are added. The second
    // free is on the eighth line of the program.
    const auto declarationLines = std::count(kDeclarations, kDeclarations + std::strlen(kDeclarations), '\n');
    EXPECT_EQ(in.ctx.Curline, declarationLines + 8) << "the second free";
    EXPECT_EQ(Read("once"), "kept") << "the open file was closed and flushed";
    EXPECT_EQ(in.memory.LiveCount(), 0u);
}

TEST_F(LibraryRuns, BlocksRunOutAtAHundredAndComeBackNextRun) {
    // Each outcome has its own number: 1 if one of the first hundred fails, 2 if one more
    // succeeds, 7 if the limit is exact. Nothing is freed, so blocks surviving into the second run
    // would turn its 7 into a 1.
    const std::string program =
        "int main() {\n"
        "    int i;\n"
        "    for (i = 0; i < 100; i++) if (malloc(8) == 0) return 1;\n"
        "    if (malloc(8) != 0) return 2;\n"
        "    return 7;\n"
        "}\n";
    EXPECT_EQ(Run(program), 7);
    EXPECT_EQ(Run(program), 7) << "the second run starts with no blocks";
}

TEST_F(LibraryRuns, GmtimeMembersByArrow) {
    // 31 days after the start of 1970 is the first of February: months count from 0, so the month
    // is 1 and the day 1, which gives 11.
    const std::string program =
        "int main() {\n"
        "    long t = 86400L * 31;\n"
        "    struct tm *p = gmtime(&t);\n"
        "    return p->tm_mon * 10 + p->tm_mday;\n"
        "}\n";
    EXPECT_EQ(Run(program), 1 * 10 + 1);
}

// A host may put its own work around every hook of the engine; the program's library calls
// still reach the interpreter's own library state.
TEST_F(LibraryRuns, LibraryCallsWorkWhenEveryHookIsWrapped) {
    int wrapped = 0;
    const auto wrap = [&wrapped](std::function<void(Interpreter&)>& hook) {
        ASSERT_TRUE(hook);
        // The old hook is copied into the new one before the assignment; calling through the
        // reference instead would make the hook call itself. The counter is held by reference, so
        // the hooks must not run after this test returns.
        hook = [inner = hook, &wrapped](Interpreter& i) {
            ++wrapped;
            inner(i);
        };
    };
    wrap(in.hooks.linkProgram);
    wrap(in.hooks.statement);
    wrap(in.hooks.conditionalExpr);
    wrap(in.hooks.callFunction);
    // The small return values tell which step failed, and 6 is twice(3). Calling a function of the
    // program as well as library functions takes both kinds of call through the wrapped hook.
    const std::string program =
        "int twice(int v) { return v * 2; }\n"
        "int main(int argc, char **argv) {\n"
        "    char name[80], line[20]; char *block; FILE *f; int n = 3;\n"
        "    sprintf(name, \"%s/wrapped\", argv[1]);\n"
        "    f = fopen(name, \"w\");\n"
        "    if (f == 0) return 1;\n"
        "    fputs(\"kept\", f);\n"
        "    fclose(f);\n"
        "    f = fopen(name, \"r\");\n"
        "    if (fgets(line, 20, f) == 0 || strcmp(line, \"kept\") != 0) return 2;\n"
        "    fclose(f);\n"
        "    block = malloc(16);\n"
        "    if (block == 0) return 3;\n"
        "    free(block);\n"
        "    return twice(n);\n"
        "}\n";
    EXPECT_EQ(Run(program), 6) << in.errorMessage;
    EXPECT_EQ(in.errorNumber, 0);
    EXPECT_EQ(Read("wrapped"), "kept");
    // A lower bound is enough to prove that the wrappers took part; the exact count depends on how
    // the engine runs the statements.
    EXPECT_GE(wrapped, 3) << "the link pass, the start-up statement and the call of twice";
    EXPECT_EQ(in.memory.LiveCount(), 0u);
}

// A compiled list's call of a named function against the token walk: the same result,
// error and line, output, and selectors of regions made after the calls, with the value
// stack ending at every depth around the calls and errors inside the arguments.
TEST_F(LibraryRuns, NamedCallsRunAsTheWalkRunsThem) {
    // note writes a letter each time it is called, so the output records how often and in what
    // order arguments were evaluated, which the sums alone could hide.
    const std::string head =
        "FILE *out;\n"
        "int note(void) { fputs(\"n\", out); return 1; }\n"
        "long twice(int v) { return v * 2L; }\n"
        "int depth(int n) { return n == 0 ? note() : 1 + depth(n - 1); }\n"
        "void nothing(int a, long b) { if (a > b) fputs(\"v\", out); }\n"
        "int first(char *p) { return p[0]; }\n"
        "int main(int argc, char **argv) {\n"
        "    char text[80]; int i; long s = 0;\n"
        "    sprintf(text, \"%s/out\", argv[1]);\n"
        "    out = fopen(text, \"w\");\n";
    // The pointer text contains the region of a block made after the calls, so a way of running
    // that used up more regions on the way shows up as different output.
    const std::string tail =
        "    sprintf(text, \"%p %ld\", malloc(2), s);\n"
        "    fputs(text, out);\n"
        "    fclose(out);\n"
        "    return (int) s;\n"
        "}\n";
    // The nested parentheses keep values on the stack while calls run. The first body adds 3, 7
    // and 11 in its loop and 4 for depth(3), so s is 25 after seven letters. The second divides by
    // zero when i reaches 2. In the third, nothing writes its letter only for i = 0, where 1 > 0,
    // and depth(i) is i + 1, so s grows for i = 2 and 3.
    const std::string bodies[] = {
        "    for (i = 0; i < 3; i++) s += twice(i) + (i + (i + (note() + twice(note()))));\n"
        "    s += depth(3);\n",
        // 27 inside the argument list, after the note() before it in the same list
        "    for (i = 0; i < 5; i++) s += twice(note() + 6 / (2 - i));\n",
        "    for (i = 0; i < 4; i++) { nothing(note(), twice(i)); if (depth(i) > 2) s += note(); }\n",
        // a const pointer argument for a pointer to non-const parameter
        "    s = depth(1); { const char *c = \"k\"; s += first(\"j\"); s += first(c); }\n",
    };
    std::vector<std::int16_t> outcomes;
    bool ended = false;
    for (const std::string& body : bodies) {
        const std::string program = head + body + tail;
        // The defaulted comparison covers all members, so a difference in any of them fails the
        // test.
        struct Outcome {
            std::int16_t result, error, line;
            std::string text, output;
            bool operator==(const Outcome&) const = default;
        };
        // Each run gets an interpreter of its own, so that only the stack limit and the way of
        // running can make a difference.
        const auto run = [&](std::uint16_t stackItems, bool compiled) {
            MemoryLimits limits;
            limits.StackItems = stackItems;
            Interpreter each(host, StandardEngineHooks(), limits);
            each.runActive = true;
            each.compiledForms = compiled;
            // Without this a run that stops before opening the file would be credited with the
            // output of the run before it.
            std::filesystem::remove(dir + "/out");
            Outcome o;
            o.result = RunInterpreter(each, std::string(kDeclarations) + program, {"test.c", dir});
            o.error = each.errorNumber;
            o.line = each.ctx.Curline;
            o.text = each.errorText;
            o.output = Read("out");
            return o;
        };
        // Raising the limit one item at a time moves the point where the stack is exhausted
        // through the calls and their arguments, and both ways must stop at the same place.
        for (std::uint16_t items = 4; items <= 24; ++items) {
            const Outcome compiled = run(items, true);
            const Outcome walked = run(items, false);
            EXPECT_EQ(compiled, walked) << items << " items: compiled " << compiled.error << " line " << compiled.line
                                        << " \"" << compiled.output << "\", walked " << walked.error << " line "
                                        << walked.line << " \"" << walked.output << "\"";
            // Guards against an empty comparison: if all limits stopped the program before it
            // wrote anything, equal outcomes would say nothing about the calls.
            ended = ended || (walked.error == 15 && !walked.output.empty());
        }
        // With 256 items the stack is no longer the limit, so what remains is the outcome of the
        // body itself.
        const Outcome full = run(256, true);
        EXPECT_EQ(full, run(256, false)) << body;
        outcomes.push_back(full.error);
    }
    EXPECT_TRUE(ended);  // some limit ends a run after output, inside the calls
    // One error number per body, in the order of the table above. Comparing the two ways only with
    // each other would also pass if both were wrong alike.
    EXPECT_EQ(outcomes, (std::vector<std::int16_t>{0, 27, 0, kConstToNonConst}));
}

}  // namespace
}  // namespace veskor::interp
