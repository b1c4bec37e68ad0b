// Whole runs: preparation through the start-up statement, the error path with the run's
// limits, exit values, and nothing left allocated afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core_test_support.h"
#include "run.h"
#include "stack.h"
#include "symbol.h"

namespace veskor::interp {
namespace {

using namespace testing;

// Counts the calls a run makes to its host. The hook returns 0 and no break is reported, so the
// host itself never interrupts a run; a test can set stepping beforehand.
class CountingHost : public WorkbenchHost {
public:
    void DispatchWhileBusy() override { ++dispatches; }
    void OpenBusyIndicator() override { ++opened; }
    void CloseBusyIndicator() override { ++closed; }
    void ShowOutputScreen() override { ++outputShown; }
    void BeginConsoleIo() override {}
    void EndConsoleIo() override {}
    int DebuggerHook(Interpreter&) override { return 0; }
    bool PollBreak() override { return false; }
    bool Stepping() const override { return stepping; }

    int dispatches = 0, opened = 0, closed = 0, outputShown = 0;
    bool stepping = false;
};

// To be called after RunInterpreter has returned, whether with a value or an error. The error
// number and message are left out on purpose, since they outlive the run for the caller to read.
void ExpectNothingAllocated(const Interpreter& in) {
    EXPECT_FALSE(in.AreasAllocated());
    EXPECT_EQ(in.memory.LiveCount(), 0u);
    EXPECT_FALSE(in.identifiers.IsOpen());
    EXPECT_EQ(in.areas.programBytes, 0);
    EXPECT_EQ(in.ctx.Stackptr, 0);
    EXPECT_EQ(in.ctx.NextVar, nullptr);
    EXPECT_EQ(in.ctx.NextData, 0u);
    EXPECT_EQ(in.areas.nextFunction, 0u);
}

// Has a function, a variable and a label, and is longer than the 20 set as program size in the
// limit table.
const char* const kProgram = "int main()\n{\n  int x;\nagain:\n  x = 1;\n  return x;\n}\n";

struct LimitCase {
    const char* what;
    MemoryLimits limits;
    std::int16_t error;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of LimitCase. Without
// it, a failing row would be shown as raw bytes.
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.what;
}

// Starts from the default limits and lets the callback change them, so a row lowers one limit and
// the others cannot cause its error. The callback is a plain function pointer, so the lambdas may
// not capture.
MemoryLimits With(void (*set)(MemoryLimits&)) {
    MemoryLimits l;
    set(l);
    return l;
}

class RunLimits : public ::testing::TestWithParam<LimitCase> {};

// The link pass and the executor are stand-ins: the link pass takes data space for the one
// variable, the executor pushes the statement's value twice.
TEST_P(RunLimits, EndTheRunWithTheirError) {
    const LimitCase& c = GetParam();
    CountingHost host;
    EngineHooks hooks;
    hooks.linkProgram = [](Interpreter& in) { AllocateData(in, 2, true); };
    hooks.statement = [](Interpreter& in) {
        PushInt(in, 1);
        PushInt(in, 2);
    };
    Interpreter in(host, hooks, c.limits);
    // An error number comes back through the same return value as an exit value; errorNumber,
    // checked next, is what tells the two apart.
    EXPECT_EQ(RunInterpreter(in, kProgram, {"prog.c"}), c.error) << c.what;
    EXPECT_EQ(in.errorNumber, c.error) << c.what;
    EXPECT_EQ(in.errorMessage, ErrorMessage(c.error)) << c.what;
    // Compares the two counts with each other, not with 1, so the check asks for balance wherever
    // in the run the limit was hit.
    EXPECT_EQ(host.opened, host.closed) << c.what;
    ExpectNothingAllocated(in);
}

// One stack item admits the first push of the statement hook and refuses the second. One byte of
// data space refuses the two that the link hook asks for.
INSTANTIATE_TEST_SUITE_P(
    Table, RunLimits,
    ::testing::Values(LimitCase{"stack", With([](MemoryLimits& l) { l.StackItems = 1; }), 15},
                      LimitCase{"program size", With([](MemoryLimits& l) { l.ProgramSize = 20; }), 34},
                      LimitCase{"variables", With([](MemoryLimits& l) { l.Variables = 0; }), 55},
                      LimitCase{"functions", With([](MemoryLimits& l) { l.Functions = 0; }), 56},
                      LimitCase{"data space", With([](MemoryLimits& l) { l.DataSpace = 1; }), 57},
                      LimitCase{"symbol table", With([](MemoryLimits& l) { l.SymbolTable = 1; }), 75}));

TEST(Run, ExitValueComesFromTheValueStack) {
    struct Case {
        const char* what;
        void (*statement)(Interpreter&);
        std::int16_t result;
    } cases[] = {
        {"main returns", [](Interpreter& in) { PushInt(in, 3); }, 3},
        {"exit deep inside",
         [](Interpreter& in) {
             // The value must be pushed before the throw: the exception carries none, and the run
             // takes its result from the stack.
             PushInt(in, 7);
             throw ProgramExit{};
         },
         7},
        {"stopped",
         [](Interpreter& in) {
             PushInt(in, 0);
             throw RunStop{};
         },
         0},
    };
    for (const Case& c : cases) {
        HeadlessHost host;
        EngineHooks hooks;
        hooks.statement = c.statement;
        Interpreter in(host, hooks);
        EXPECT_EQ(RunInterpreter(in, kProgram, {"prog.c"}), c.result) << c.what;
        // Neither ProgramExit nor RunStop counts as an error, so the number stays 0 even when the
        // run returns 7.
        EXPECT_EQ(in.errorNumber, 0) << c.what;
        ExpectNothingAllocated(in);
    }
}

TEST(Run, StartupStatementCallsMainWithTheArgumentVector) {
    // Without a definition main gets a record of its own at the start-up statement.
    for (const char* program : {kProgram, "int x;\n"}) {
        HeadlessHost host;
        std::vector<std::int16_t> codes;
        std::vector<std::string> args;
        EngineHooks hooks;
        // Instead of executing the statement, the hook reads its tokens to the end. The first is
        // already in ctx.Token on entry, so the loop begins with it and calls NextToken
        // afterwards.
        hooks.statement = [&](Interpreter& in) {
            std::int16_t argc = 0;
            ProgramPointer argv = 0;
            for (std::int16_t t = in.ctx.Token; t != T_EOF; t = NextToken(in)) {
                codes.push_back(t);
                // TokenValue belongs to the current token, so both constants are saved before the
                // next one is fetched.
                if (t == T_INTCONST) argc = in.ctx.TokenValue.Int16();
                if (t == T_LNGCONST) argv = in.ctx.TokenValue.Pointer();
            }
            // The vector holds four-byte program pointers. With three arguments they lie at
            // offsets 0, 4 and 8, and the closing null at 12.
            for (int i = 0; i < argc; ++i)
                args.push_back(in.memory.ReadString(in.memory.LoadU32(AddOffset(argv, 4 * i))));
            EXPECT_EQ(in.memory.LoadU32(AddOffset(argv, 4 * argc)), 0u);
            EXPECT_EQ(in.ctx.Curfunction->IsMain, 1);
            EXPECT_EQ(in.ctx.Curfunction->Body, 0u);
            // Supplies the exit value that the run is expected to return below.
            PushInt(in, 0);
        };
        Interpreter in(host, hooks);
        EXPECT_EQ(RunInterpreter(in, program, {"prog.c", "one", "two words"}), 0);
        // This compares addresses, not text, and works because the loop's list holds kProgram
        // itself. A main defined in the source scans as T_FUNCTION, one that is not as T_FUNCTREF.
        const std::int16_t mainToken = program == kProgram ? T_FUNCTION : T_FUNCTREF;
        // Spelled out, the statement is return main(3, (char **)address); with the address as a
        // long constant.
        const std::vector<std::int16_t> expected = {T_RETURN, mainToken, '(', T_INTCONST, ',', '(', T_CHAR,
                                                    '*',      '*',       ')', T_LNGCONST, ')', ';'};
        EXPECT_EQ(codes, expected) << program;
        EXPECT_EQ(args, (std::vector<std::string>{"prog.c", "one", "two words"}));
    }
}

TEST(Run, BusyIndicatorAndOutputScreen) {
    for (bool stepping : {false, true}) {
        CountingHost host;
        host.stepping = stepping;
        Interpreter in(host);
        RunInterpreter(in, kProgram, {"prog.c"});
        EXPECT_EQ(host.opened, 1);
        EXPECT_EQ(host.closed, 1);
        // The output screen is shown once after a normal run and not at all while stepping.
        EXPECT_EQ(host.outputShown, stepping ? 0 : 1);
        EXPECT_GT(host.dispatches, 0);
    }
}

TEST(Run, ErrorsKeepTheirPositionAndTheNextRunStartsEmpty) {
    HeadlessHost host;
    Interpreter in(host);
    // The bad character is on the second line of the main source, which is file 0. For that file
    // errorText stays empty; an included file gets its name and line there.
    EXPECT_EQ(RunInterpreter(in, "int x;\nint y = $;\n", {"prog.c"}), 10);
    EXPECT_EQ(in.ctx.Curfile, 0);
    EXPECT_EQ(in.ctx.Curline, 2);
    EXPECT_EQ(in.errorText, "");
    ExpectNothingAllocated(in);

    std::int16_t firstId = 0;
    std::size_t functions = 0;
    // Looks inside the run, because the identifier table is closed and the areas are released once
    // it returns. Finding "z" at number 1 shows that x and y of the failed run are gone.
    in.hooks.statement = [&](Interpreter& i) {
        firstId = i.identifiers.Find("z");
        functions = i.areas.nextFunction;
        PushInt(i, 0);
    };
    EXPECT_EQ(RunInterpreter(in, "int z;\n", {"prog.c"}), 0);
    EXPECT_EQ(in.errorNumber, 0);
    EXPECT_EQ(firstId, 1);
    EXPECT_EQ(functions, 1u);  // only the start-up statement's main
}

TEST(Run, AreaAllocationFailureEndsWith34AndReleasesWhatWasTaken) {
    // Moves the point of failure through the allocations one by one, so that release is checked
    // with differing amounts already taken. The range must stay within what a run allocates, or no
    // failure would occur and 34 would not come back.
    for (std::size_t n = 1; n <= 8; ++n) {
        HeadlessHost host;
        Interpreter in(host);
        in.FailAllocationAfter(n);
        EXPECT_EQ(RunInterpreter(in, kProgram, {"prog.c"}), 34) << n;
        EXPECT_EQ(in.errorNumber, 34);
        ExpectNothingAllocated(in);
    }
}

TEST(Run, FailedConsistencyCheckCarriesItsText) {
    HeadlessHost host;
    EngineHooks hooks;
    // Fails from inside the link hook; condition, place and line number must all reappear in the
    // message.
    hooks.linkProgram = [](Interpreter&) { AssertFailed("Ctx.Curfunc != NULL", "linker", 42); };
    Interpreter in(host, hooks);
    EXPECT_EQ(RunInterpreter(in, kProgram, {"prog.c"}), kAssertionError);
    EXPECT_EQ(in.errorMessage, "Assert(Ctx.Curfunc != NULL) linker, Line 42");
}

TEST(MarkLines, EveryLineAfterItsMarkerThenTheClosingOne) {
    EXPECT_EQ(MarkLines("a\nb"), "\n/*0:1*/a\n/*0:2*/b\n/*0:3*/");
    // A final newline ends the last line and does not begin another: three lines close with marker
    // 4. Empty source has no lines and gets the closing marker 1 alone.
    EXPECT_EQ(MarkLines("a\n\nb\n"), "\n/*0:1*/a\n/*0:2*/\n/*0:3*/b\n/*0:4*/");
    EXPECT_EQ(MarkLines(""), "\n/*0:1*/");
    Engine e;
    // The scanner turns the markers into line tokens, so the positions survive without adding
    // anything else to the stream.
    EXPECT_EQ(e.Tokens(MarkLines("x\ny")), Cat({Line(0, 1), Id(1), Line(0, 2), Id(2), Line(0, 3), End()}));
}

class IncludedFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number in the name keeps test processes running at the same time out of each
        // other's directory.
        dir_ = std::filesystem::temp_directory_path() / ("spine_run_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / "bad.h") << "int a;\nint b = `;\n";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(IncludedFile, ErrorTextNamesTheFileAndLine) {
    HeadlessHost host;
    Interpreter in(host);
    const std::string name = (dir_ / "bad.h").string();
    const std::string source = "int x;\n#include \"" + name + "\"\nint main(){}\n";
    EXPECT_EQ(RunInterpreter(in, source, {"prog.c"}), 10);
    EXPECT_EQ(in.ctx.Curfile, 1);
    EXPECT_EQ(in.ctx.Curline, 2);
    EXPECT_EQ(in.errorText, " " + name + " Line 2: ");
    ExpectNothingAllocated(in);
}

TEST(Run, ErrorDirectiveTextGoesInFrontOfTheMessage) {
    HeadlessHost host;
    Interpreter in(host);
    // The blanks around the directive's text are reduced to a single one at the end, which
    // separates it from the message that follows.
    EXPECT_EQ(RunInterpreter(in, "#error  not yet  \nint main(){}\n", {"prog.c"}), 97);
    EXPECT_EQ(in.errorText, "not yet ");
}

}  // namespace
}  // namespace veskor::interp
