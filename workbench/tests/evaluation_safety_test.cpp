// What evaluating watch texts at a pause leaves of the paused program: its position, value
// stack, frames, open files and error state as before, whatever the text (well-formed or
// not, with calls that return, raise errors, exit, longjmp or loop until the user's
// break); texts without calls change no byte of its memory; and the run then ends with the
// output of a run without watches.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "evaluation.h"
#include "library_state.h"
#include "paused_program.h"

namespace veskor::workbench {
namespace {

using testing::PausedProgram;

// Checks watch evaluation against one C program, run without watches by PlainRun and stepped by
// SteppedRun, which evaluates texts from a Texts generator at its stops. Around each evaluation
// SteppedRun takes snapshots with State, and with MemoryBytes where asked, and asserts that they
// are equal afterwards. The tests then compare the Outcome of both runs. A last test evaluates one
// chosen call per fresh program, covering a return, errors, exit, longjmp and a user break.
const std::string kProgram = std::string(testing::kDeclarations) +
                             "struct rec { int a; long b; char name[8]; };\n"
                             "int g1 = 3; long gl = 100000; double gd = 1.5; char gs[12]; int garr[5];\n"
                             "struct rec grec; struct rec *gp; int *gip; int *gnull;\n"
                             "jmp_buf jb;\n"
                             "int ok(int x) { int y = x + 1; return y * 2; }\n"
                             "int bad(int x) { return 10 / x; }\n"
                             "int leave(int x) { exit(x); return 0; }\n"
                             "int jump(int x) { longjmp(jb, x + 1); return 0; }\n"
                             "int deep(int n) { if (n == 0) return bad(0); return deep(n - 1) + 1; }\n"
                             "int spin(int n) { while (n >= 0) n = n + 0; return 0; }\n"
                             "int work(int n) {\n"
                             "    int k, s = 0;\n"
                             "    for (k = 0; k < n; k++) s += k * g1;\n"
                             "    return s;\n"
                             "}\n"
                             "int main() {\n"
                             "    int i, total = 0, jumped;\n"
                             "    char buf[16];\n"
                             "    int *heap;\n"
                             "    jumped = setjmp(jb);\n"
                             "    if (jumped) { printf(\"jumped %d\\n\", jumped); return 1; }\n"
                             "    strcpy(gs, \"global\"); strcpy(grec.name, \"rec\"); gp = &grec; gip = garr;\n"
                             "    heap = malloc(6); heap[0] = 9;\n"
                             "    printf(\"at %p\\n\", heap);\n"
                             "    for (i = 0; i < 5; i++) {\n"
                             "        garr[i] = i * i;\n"
                             "        total += work(i);\n"
                             "        buf[i] = 'a' + i; buf[i + 1] = 0;\n"
                             "        grec.a = i; grec.b = gl + i;\n"
                             "        printf(\"%d %d %s\\n\", i, total, buf);\n"
                             "    }\n"
                             "    free(heap);\n"
                             "    printf(\"end %d %ld %s\\n\", total, grec.b, gs);\n"
                             "    return total % 100;\n"
                             "}\n";

// Everything of the paused program that an evaluation must leave as it was, as numbers.
std::vector<std::int64_t> State(interp::Interpreter& in) {
    using P = std::intptr_t;
    const interp::Ctx& c = in.ctx;
    // Pointers enter as integers, so their identity is compared and not what they point at. The
    // vector grows with the stack and the frame chain, so a missing or added entry makes two
    // snapshots unequal as well.
    std::vector<std::int64_t> s = {
        c.Progptr,
        c.SavedProgptr,
        c.SavedToken,
        P(c.SavedVar),
        c.Curfile,
        c.Curline,
        P(c.Curvar),
        P(c.Curfunction),
        P(c.Linkfunction),
        c.Stackptr,
        c.Token,
        P(c.Curfunc),
        P(c.NextVar),
        P(c.Curstruct.first),
        P(c.Curstruct.last),
        c.NextData,
        c.Looping,
        c.Switching,
        in.errorNumber,
        static_cast<std::int64_t>(Library(in).files.Count()),
        static_cast<std::int64_t>(Library(in).blocks.Count()),
        static_cast<std::int64_t>(in.areas.nextFunction),
        in.flags.StepOverDepth,
        in.flags.SkipDepth,
        in.flags.Returning,
        in.flags.Breaking,
        in.flags.Continuing,
        in.flags.LongjmpPending,
        in.flags.NestingDepth,
        in.flags.AddressOperand,
        in.flags.ConstExprMode,
    };
    for (std::uint8_t b : c.TokenValue.bytes) s.push_back(b);
    // Items are numbered from 1, and the one at Stackptr is the last in use. With Stackptr 0
    // nothing is added, and slots above it are not compared, so an evaluation may leave leftovers
    // there.
    for (std::int32_t i = 1; i <= c.Stackptr; ++i) {
        const interp::StackItem& item = in.ItemAt(i);
        s.insert(s.end(), {item.Flags, item.Unsigned, item.PtrLevel, item.IsAddress, item.Size, item.Type,
                           P(item.Members), P(item.Tag)});
        for (std::uint8_t b : item.Value.bytes) s.push_back(b);
    }
    // Goes from the innermost frame outwards to the null Prev. A frame that a failed call left
    // behind would show up here, as would a changed block depth in one of the program's own
    // frames.
    for (const interp::FunctionFrame* f = c.Curfunc; f != nullptr; f = f->Prev)
        s.insert(s.end(), {P(f->Function), f->FrameBase, f->ParamSize, f->BlockDepth});
    return s;
}

// The bytes of every live region of program memory.
std::map<std::uint16_t, std::vector<std::uint8_t>> MemoryBytes(interp::Interpreter& in) {
    std::map<std::uint16_t, std::vector<std::uint8_t>> regions;
    // The counter is wider than a selector: a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would not end.
    for (std::uint32_t s = 1; s <= 0xFFFF; ++s) {
        const auto selector = static_cast<std::uint16_t>(s);
        if (!in.memory.IsLive(selector)) continue;
        const auto bytes = in.memory.Bytes(selector);
        // A copy, since the live bytes may change under the evaluation that follows. With the
        // selector as key, a region taken or released also makes two maps differ.
        regions.emplace(selector, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    return regions;
}

// Watch texts: names, subscripts, members, stars, constants and broken pieces; with calls
// of functions that return, divide by zero (deep inside, too), exit or longjmp when asked.
class Texts {
public:
    Texts(unsigned seed, bool calls) : random_(seed), calls_(calls) {}

    // On average one text in four comes from kJunk, one is a bare name or call, and two are
    // composed of a prefix, a name or call and zero to two postfixes, such as "*", "garr" and
    // "[i]" for "*garr[i]".
    std::string Next() {
        std::string text;
        switch (Pick(4)) {
            case 0: text = Of(kJunk); break;
            case 1: text = calls_ ? Of(kCalls) : Of(kNames); break;
            default:
                text = Of(kPrefixes) + (calls_ && Pick(2) == 0 ? Of(kCalls) : Of(kNames));
                for (int n = Pick(3); n > 0; --n) text += Of(kPostfixes);
                break;
        }
        // One text in six is cut to between 0 and size - 1 characters, so "gp->b" can become
        // "gp-". An empty text is skipped, because Pick(0) would ask for the range 0 to -1, which
        // the distribution does not allow.
        if (Pick(6) == 0 && !text.empty()) text.resize(static_cast<std::size_t>(Pick(static_cast<int>(text.size()))));
        return text;
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    std::string Of(const std::vector<std::string>& pieces) {
        return pieces[static_cast<std::size_t>(Pick(static_cast<int>(pieces.size())))];
    }

    // Not all of these resolve: nosuch is declared nowhere, and k, s, n and x belong to functions
    // other than main. gnull is a global that no statement assigns, so it stays null.
    const std::vector<std::string> kNames = {"i",  "total", "buf",   "heap",   "g1", "gl", "gd", "gs", "garr",   "grec",
                                             "gp", "gip",   "gnull", "jumped", "k",  "s",  "n",  "x",  "nosuch", "jb"};
    const std::vector<std::string> kPrefixes = {"", "", "*", "&", "-", "(", "!", "~"};
    const std::vector<std::string> kPostfixes = {"[0]", "[2]", "[i]", "[99]", ".a", ".name", "->b",
                                                 "->a", ".zz", "[",   "(",    ")",  "[-1]",  "[g1]"};
    const std::vector<std::string> kJunk = {
        "@",           "#",        "1.5e",   "'",      "\"ab",     "0x",        "999999", "3.25", "'c'",  "\"str\"",
        "sizeof(int)", "(char)g1", "g1?1:2", "g1,2",   "",         " ",         ";",      "}",    "{",    "if",
        "x:",          "case 1:",  "g1=5",   "return", "(long)gl", "garr[1]+1", "$",      "\\",   "gs[0]"};
    // ok(3) gives (3 + 1) * 2 = 8, and garr[ok(0)] reads garr[2]. deep(3) calls itself down to
    // deep(0), where bad(0) divides by zero. spin is absent, since only a break ends its loop and
    // SteppedRun requests none.
    const std::vector<std::string> kCalls = {"ok(3)",   "ok(g1)",        "bad(0)",     "bad(1)",     "leave(4)",
                                             "jump(2)", "deep(3)",       "work(3)",    "ok(bad(0))", "garr[ok(0)]",
                                             "ok(",     "work(jump(1))", "deep(ok(1))"};
    std::mt19937 random_;
    bool calls_;
};

struct Outcome {
    std::int16_t result = 0;
    std::int16_t error = 0;
    std::string output;
    int evaluations = 0;
    int failed = 0;  // lines that end in " ??"
};

// Steps through the program, evaluating `perPause` texts at every stop and checking what
// each leaves; without a generator, steps only.
Outcome SteppedRun(Texts* texts, bool sameMemory, int perPause = 3) {
    PausedProgram p;
    Outcome o;
    p.host.onPause = [&](interp::Interpreter& in, const HookDecision&) {
        for (int n = 0; texts != nullptr && n < perPause; ++n) {
            const std::string text = texts->Next();
            const auto before = State(in);
            const auto memory = sameMemory ? MemoryBytes(in) : decltype(MemoryBytes(in)){};
            const std::string line = EvaluateWatch(in, &p.host.control, text);
            ++o.evaluations;
            // Without the length test, size() - 3 would wrap for a shorter line and compare would
            // throw.
            if (line.size() >= 3 && line.compare(line.size() - 3, 3, " ??") == 0) ++o.failed;
            // ASSERT macros return from the enclosing function, here the lambda, which therefore
            // has to return void. A failure also skips the remaining texts and the Step below.
            ASSERT_EQ(State(in), before) << "text: " << text;
            if (sameMemory) {
                // The maps are compared inside ASSERT_TRUE, so a failure prints the watch text and
                // not two dumps of memory.
                ASSERT_TRUE(MemoryBytes(in) == memory) << "text: " << text;
            }
            // A call in the text runs program statements under the same control, and it must not
            // end the pause it was made from.
            ASSERT_TRUE(p.host.control.Paused()) << "text: " << text;
        }
        p.host.control.Step();
    };
    EXPECT_TRUE(p.host.control.Step());
    p.host.control.BeginRun();
    o.result = p.Run(kProgram);
    o.error = p.in.errorNumber;
    p.host.control.EndRun(o.error);
    o.output = p.host.Output();
    return o;
}

// The reference for the stepped runs: the same program under Run instead of Step, with no pause
// hook set. Its result is 30, as work adds 0, 0, 3, 9 and 18 for i from 0 to 4.
Outcome PlainRun() {
    PausedProgram p;
    EXPECT_TRUE(p.host.control.Run());
    p.host.control.BeginRun();
    Outcome o;
    o.result = p.Run(kProgram);
    o.error = p.in.errorNumber;
    o.output = p.host.Output();
    return o;
}

// The output without the line that shows where the heap block lies: calls made by watches
// take regions of their own, so later blocks lie elsewhere.
std::string WithoutAddresses(const std::string& output) {
    // Copies line by line, newline included. A last line without a newline is kept up to the end
    // of the text.
    std::string out;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        end = end == std::string::npos ? output.size() : end + 1;
        if (output.compare(start, 3, "at ") != 0) out.append(output, start, end - start);
        start = end;
    }
    return out;
}

class RandomWatches : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomWatches, TextsWithoutCallsChangeNothingOfTheProgram) {
    const Outcome plain = PlainRun();
    ASSERT_EQ(plain.error, 0);
    // The first pass of the loop: i and total are 0 and buf holds "a". Finding it shows that the
    // reference itself ran, so two equally empty outputs cannot pass.
    ASSERT_NE(plain.output.find("\n0 0 a\n"), std::string::npos) << plain.output;
    Texts texts(GetParam(), false);
    const Outcome watched = SteppedRun(&texts, true);
    // More than 100 evaluations means at least 34 pauses at three texts each. The two counts below
    // keep the test from passing on texts that all fail or all succeed.
    EXPECT_GT(watched.evaluations, 100);
    EXPECT_GT(watched.failed, 10);
    EXPECT_GT(watched.evaluations - watched.failed, 10);
    EXPECT_EQ(watched.error, 0);
    EXPECT_EQ(watched.result, plain.result);
    EXPECT_EQ(watched.output, plain.output);
}

TEST_P(RandomWatches, CallsThatFailOrLeaveFailOnlyTheirEvaluation) {
    const Outcome plain = PlainRun();
    Texts texts(GetParam() * 7919u, true);
    // Memory is not compared, since called functions are program code that writes its own locals.
    // State is still checked after every text.
    const Outcome watched = SteppedRun(&texts, false);
    EXPECT_GT(watched.failed, 10);
    EXPECT_GT(watched.evaluations - watched.failed, 10);
    EXPECT_EQ(watched.error, 0);
    EXPECT_EQ(watched.result, plain.result);
    EXPECT_EQ(WithoutAddresses(watched.output), WithoutAddresses(plain.output));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomWatches, ::testing::Values(1u, 2u, 3u, 4u, 5u));

// One text at the first stop inside the loop, then the run to its end.
struct LeavingCase {
    std::string text;
    std::string line;
};

// If jump(1) really reached the setjmp in main, the program would print "jumped 2" and return 1;
// if leave(9) ended the run, the rest of the output would be missing. Comparing result and output
// with the plain run rules out both.
TEST(EvaluatedCalls, EachWayOutOfACallFailsItsLineAndTheProgramGoesOn) {
    const Outcome plain = PlainRun();
    const std::vector<LeavingCase> cases = {
        {"ok(3)", "int ok(3)=8"},    {"bad(0)", "bad(0) ??"},   {"deep(4)", "deep(4) ??"},
        {"leave(9)", "leave(9) ??"}, {"jump(1)", "jump(1) ??"}, {"spin(0)", "spin(0) ??"},
    };
    for (const LeavingCase& c : cases) {
        PausedProgram p;
        std::string line;
        p.host.onPause = [&](interp::Interpreter& in, const HookDecision& d) {
            if (line.empty() && d.line > 30) {
                // An endless call is ended by the break key, some statements into it.
                if (c.text.rfind("spin", 0) == 0) p.host.breakAfter = 200;
                line = EvaluateWatch(in, &p.host.control, c.text);
                // Cleared, so that the break does not hit the program's own statements later.
                p.host.breakAfter = 0;
                EXPECT_EQ(in.errorNumber, 0);
            }
            p.host.control.Step();
        };
        ASSERT_TRUE(p.host.control.Step());
        p.host.control.BeginRun();
        EXPECT_EQ(p.Run(kProgram), plain.result) << c.text;
        EXPECT_EQ(p.in.errorNumber, 0) << c.text;
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(WithoutAddresses(p.host.Output()), WithoutAddresses(plain.output)) << c.text;
    }
}

}  // namespace
}  // namespace veskor::workbench
