// exit, system, the console calls with their bracketing and the user break, the time
// calls on the program's struct tm, and the directory search.
#include <cstdlib>
#include <fstream>

#include "interpreter.h"
#include "program_time.h"
#include "sys.h"
#include "stack.h"
#include "sys_test_support.h"

namespace veskor::interp::testing {
namespace {

// Calls library functions by number on a LibraryBench and checks their results together with what
// its host recorded: console text, brackets, prompts, breaks and commands. Arguments go on the
// expression stack first and the function number last, and CallLibraryFunction selects the routine
// from that number, so these values must match the library's own numbering. Helpers such as Int
// and Long take the number and the arguments and hand back the typed result.
enum : int {
    kExit = 1,
    kSystem = 2,
    kFindfirst = 5,
    kFindnext = 6,
    kGetch = 16,
    kPutch = 17,
    kClrscr = 18,
    kCursor = 19,
    kAsctime = 54,
    kGmtime = 55,
    kLocaltime = 56,
    kMktime = 57,
    kTime = 58
};

// exit leaves by exception, and its status travels on the expression stack: the function number
// has been consumed and the 3 below it remains for whoever catches ProgramExit.
TEST(LibraryConsole, ExitLeavesItsStatusForTheRun) {
    LibraryBench b;
    PushInt(b.in, 3);
    PushInt(b.in, kExit);
    EXPECT_THROW(CallLibraryFunction(b.in), ProgramExit);
    ASSERT_EQ(b.in.ctx.Stackptr, 1);
    EXPECT_EQ(PopInt(b.in), 3);
}

TEST(LibraryConsole, SystemRunsTheCommandInterpreter) {
    LibraryBench b;
    ::unsetenv("COMSPEC");
    struct Case {
        const char* command;
        std::int16_t status;
    } cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"true", 0}, {"false", 1}};
    // The program receives the decoded exit code, so "exit 3" gives 3 and not the raw wait status
    // that POSIX system() returns.
    for (const Case& c : cases) EXPECT_EQ(b.Int(kSystem, {P(b.String(c.command))}), c.status) << c.command;
    EXPECT_EQ(b.Int(kSystem, {P(0)}), 1) << "system(NULL): a command interpreter is there";
    // Four commands plus the NULL query make five brackets; the query opens one as well.
    EXPECT_EQ(b.host.begins, 5);
    EXPECT_EQ(b.host.ends, 5);
    EXPECT_EQ(b.host.prompts, 0);
    // COMSPEC names the interpreter when set.
    TempDir dir;
    const std::string marker = dir.File("ran");
    ::setenv("COMSPEC", "/bin/sh", 1);
    b.host.stepping = true;
    EXPECT_EQ(b.Int(kSystem, {P(b.String("echo hi > " + marker))}), 0);
    EXPECT_EQ(ReadWholeFile(marker), "hi\n");
    EXPECT_EQ(b.host.prompts, 1) << "a stepped program's command waits for a key";
    ::setenv("COMSPEC", "/nonexistent/shell", 1);
    // An interpreter that cannot be started gives -1 for a command, and the NULL query then
    // answers 0 instead of 1.
    EXPECT_EQ(b.Int(kSystem, {P(b.String("true"))}), -1);
    EXPECT_EQ(b.Int(kSystem, {P(0)}), 0);
    ::unsetenv("COMSPEC");
}

// A host that runs the command itself: system() hands it the text, returns its status
// and brackets the call as console I/O.
TEST(LibraryConsole, SystemLeavesTheCommandToTheHost) {
    struct Case {
        const char* command;
        int status;
        bool stepping;
        std::int16_t result;
        int prompts;
    } cases[] = {
        {"echo hello-from-child; exit 3", 3, false, 3, 0},
        {"", 0, false, 0, 0},
        {"no-such-program --flag 'quoted arg'", 127, false, 127, 0},
        {"a shell that could not start", -1, false, -1, 0},
        {"exit 255", 255, true, 255, 1},
    };
    // Setting commandStatus makes the host take the command. onCommand runs during the call, when
    // one more bracket must have been opened than closed; the initial -1 exposes a callback that
    // did not run. Status 255 must arrive as 255, not as -1.
    for (const Case& c : cases) {
        LibraryBench b;
        b.host.commandStatus = c.status;
        b.host.stepping = c.stepping;
        int bracketsOpen = -1;
        b.host.onCommand = [&] { bracketsOpen = b.host.begins - b.host.ends; };
        EXPECT_EQ(b.Int(kSystem, {P(b.String(c.command))}), c.result) << c.command;
        EXPECT_EQ(b.host.commands, std::vector<std::string>{c.command}) << c.command;
        EXPECT_EQ(bracketsOpen, 1) << c.command << ": the child runs inside the console bracket";
        EXPECT_EQ(b.host.ends, 1) << c.command;
        EXPECT_EQ(b.host.prompts, c.prompts) << c.command;
    }
    // NULL differs from the empty string: "" reaches the host as a command, while NULL is answered
    // without one.
    LibraryBench b;
    b.host.commandStatus = 0;
    EXPECT_EQ(b.Int(kSystem, {P(0)}), 1) << "system(NULL) asks no child to run";
    EXPECT_TRUE(b.host.commands.empty());
}

// What the program wrote before system() is in its stream when the child starts.
TEST(LibraryConsole, SystemFlushesTheProgramsOutputFirst) {
    // The file is read back by path while out is still open, so it shows just what has left the
    // stdio buffer. Without a flush before the command, seen would be empty.
    LibraryBench b;
    TempDir dir;
    const std::string path = dir.File("out.txt");
    std::FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    b.host.streams[1] = out;
    std::fputs("before the child\n", out);
    std::string seen;
    b.host.commandStatus = 0;
    b.host.onCommand = [&] { seen = ReadWholeFile(path); };
    EXPECT_EQ(b.Int(kSystem, {P(b.String("true"))}), 0);
    EXPECT_EQ(seen, "before the child\n");
    std::fclose(out);
}

// An extended key arrives as 0 followed by a scan code and is folded into one value: 0x3B | 0x80 =
// 0xBB. Ctrl-C counts as a break in both modes, but a stepped program also receives it as key 3.
// The bracket must close on the break and end-of-input paths too.
TEST(LibraryConsole, GetchKeysAndTheBreakKey) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool stepping;
        std::int16_t result;
        int breaks;
    } cases[] = {
        {"a plain key", {'a'}, false, 'a', 0},
        {"F1 is its scan code OR 0x80", {0, 0x3B}, false, 0xBB, 0},
        {"Ctrl-C ends the call with 0", {3}, false, 0, 1},
        {"Ctrl-C while stepped is a key", {3}, true, 3, 1},
        {"end of input", {}, false, -1, 0},
    };
    for (const Case& c : cases) {
        LibraryBench b;
        b.host.keys.assign(c.keys.begin(), c.keys.end());
        b.host.stepping = c.stepping;
        EXPECT_EQ(b.Int(kGetch, {}), c.result) << c.what;
        EXPECT_EQ(b.host.breaks, c.breaks) << c.what;
        EXPECT_EQ(b.host.begins, 1) << c.what;
        EXPECT_EQ(b.host.ends, 1) << c.what;
    }
}

TEST(LibraryConsole, PutchClrscrCursorGoToTheConsole) {
    LibraryBench b;
    EXPECT_EQ(b.Int(kClrscr, {}), 0);
    EXPECT_EQ(b.Int(kCursor, {I(10), I(4)}), 0);
    EXPECT_EQ(b.Int(kPutch, {I('Z')}), 0);
    EXPECT_EQ(b.host.console, "<clear><10,4>Z");
    EXPECT_EQ(b.host.begins, 3);
    EXPECT_EQ(b.host.ends, 3);
}

// The time zone is process-wide, so it is pinned to UTC for predictable results and restored
// afterwards. The optional keeps a TZ that was unset apart from one set to an empty text.
class LibraryTime : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override {
        if (savedTz_)
            ::setenv("TZ", savedTz_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    std::optional<std::string> savedTz_;
};

TEST_F(LibraryTime, TimeGmtimeMktimeAsctime) {
    LibraryBench b;
    const ProgramPointer t = b.Buffer(4);
    const std::int32_t now = b.Long(kTime, {P(t, kLong)});
    EXPECT_EQ(b.in.memory.LoadS32(t), now);
    EXPECT_NEAR(now, static_cast<double>(std::time(nullptr)), 5);
    EXPECT_EQ(b.Long(kTime, {P(0, kLong)}), now) << "time(NULL) stores nothing";

    b.in.memory.Store32(t, 951782400u + 3661u);  // 2000-02-29 01:01:01 UTC
    b.Call(kGmtime, {P(t, kLong)});
    ASSERT_EQ(b.in.ctx.Stackptr, 1);
    EXPECT_EQ(b.in.Top().Type, kStruct);
    // Nine 2-byte fields make 18 bytes. The stack entry is inspected before PopPointer removes it.
    EXPECT_EQ(b.in.Top().Size, 18);
    const ProgramPointer tm = PopPointer(b.in);
    const std::tm g = ReadProgramTm(b.in.memory, tm);
    EXPECT_EQ(g.tm_year, 100);
    EXPECT_EQ(g.tm_mon, 1);
    EXPECT_EQ(g.tm_mday, 29);
    EXPECT_EQ(g.tm_hour, 1);
    EXPECT_EQ(g.tm_min, 1);
    EXPECT_EQ(g.tm_sec, 1);
    EXPECT_EQ(g.tm_wday, 2);
    EXPECT_EQ(g.tm_yday, 59);
    EXPECT_EQ(b.Pointer(kLocaltime, {P(t, kLong)}), tm) << "one static struct tm";
    const ProgramPointer text = b.Pointer(kAsctime, {P(tm, kStruct)});
    EXPECT_EQ(b.StringAt(text), "Tue Feb 29 01:01:01 2000\n");

    // mktime normalises the program's struct in place.
    b.in.memory.Store16(AddOffset(tm, 6), 0);  // tm_mday 0: the last day of January
    // Offset 16 is the ninth and last field, tm_isdst. From February 29 back to January 31 is 29
    // days, hence the 29 * 86400 seconds subtracted below.
    b.in.memory.Store16(AddOffset(tm, 18 - 2), 0);
    EXPECT_EQ(b.Long(kMktime, {P(tm, kStruct)}), 951782400 + 3661 - 29 * 86400);
    EXPECT_EQ(ReadProgramTm(b.in.memory, tm).tm_mday, 31);
    EXPECT_EQ(ReadProgramTm(b.in.memory, tm).tm_mon, 0);
    EXPECT_EQ(b.Error(kGmtime, {P(0, kLong)}), kInvalidMemoryAccess);
}

TEST(LibraryTimeText, AsctimeStaysInsideItsTables) {
    std::tm t{};
    t.tm_wday = 9;
    t.tm_mon = -1;
    t.tm_mday = 1;
    t.tm_year = 70;
    EXPECT_EQ(FormatAscTime(t), "??? ???  1 00:00:00 1970\n");
}

TEST(LibraryFind, FindfirstAndFindnextWalkATree) {
    TempDir dir;
    for (const char* name : {"b.C", "a.c", "notes.txt", ".hidden.c"}) std::ofstream(dir.path() / name) << "12345";
    std::filesystem::create_directory(dir.path() / "sub.c");
    LibraryBench b;
    const ProgramPointer block = b.Buffer(286);
    // The block carries the search from findfirst to findnext, so the same one is passed
    // throughout. The loop ends on the first non-zero result, which must be -1 even when nothing
    // matched.
    auto names = [&](const std::string& pattern, int attributes) {
        std::vector<std::string> found;
        std::int16_t r = b.Int(kFindfirst, {P(b.String(pattern)), P(block, kStruct), I(attributes)});
        while (r == 0) {
            found.push_back(b.in.memory.ReadString(AddOffset(block, 30)));
            r = b.Int(kFindnext, {P(block, kStruct)});
        }
        EXPECT_EQ(r, -1);
        return found;
    };
    const std::string base = dir.path().string();
    using V = std::vector<std::string>;
    // Matching ignores case and accepts a backslash as separator. Attribute 0 leaves out hidden
    // names and directories; 0x10 adds the directory sub.c, and 0x02 adds .hidden.c. A missing
    // directory gives an empty result, not an error.
    EXPECT_EQ(names(base + "/*.c", 0), (V{"a.c", "b.C"}));
    EXPECT_EQ(names(base + "\\*.C", 0x10), (V{"a.c", "b.C", "sub.c"}));
    EXPECT_EQ(names(base + "/*.c", 0x02), (V{".hidden.c", "a.c", "b.C"}));
    EXPECT_EQ(names(base + "/?.c", 0), (V{"a.c", "b.C"}));
    EXPECT_EQ(names(base + "/*.*", 0), (V{"a.c", "b.C", "notes.txt"}));
    EXPECT_EQ(names(base + "/*.none", 0), V{});
    EXPECT_EQ(names(base + "/missing/*.*", 0), V{});

    ASSERT_EQ(b.Int(kFindfirst, {P(b.String(base + "/notes.txt")), P(block, kStruct), I(0)}), 0);
    EXPECT_EQ(b.in.memory.LoadU8(AddOffset(block, 21)) & 0x20, 0x20) << "archive bit";
    EXPECT_EQ(b.in.memory.LoadS32(AddOffset(block, 26)), 5);
    EXPECT_NE(b.in.memory.LoadU16(AddOffset(block, 24)), 0) << "packed date";
    EXPECT_EQ(b.Int(kFindnext, {P(block, kStruct)}), -1);
    EXPECT_EQ(b.Int(kFindnext, {P(block, kStruct)}), -1) << "a finished search stays finished";
    EXPECT_EQ(b.Int(kFindnext, {P(b.Buffer(286), kStruct)}), -1) << "a block findfirst never filled";
    // The name field alone starts at offset 30, so a 20-byte block cannot hold the record and the
    // call raises.
    EXPECT_EQ(b.Error(kFindfirst, {P(b.String(base + "/*.*")), P(b.Buffer(20), kStruct), I(0)}), kInvalidMemoryAccess);
}

}  // namespace
}  // namespace veskor::interp::testing
