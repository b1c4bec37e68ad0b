// Stream calls and the file registry: files written and read back, standard streams and
// their console decision, registry limits and misuse of FILE values.
#include <cstdlib>

#include "stack.h"
#include "sys_test_support.h"

namespace veskor::interp::testing {
namespace {

// Calls library functions by number through a bench, with arguments typed as a program would pass
// them, and checks the outcome from the host side: file contents, registry count, open descriptors
// and the console begin and end counters. A FILE pointer from Open feeds the calls after it, and
// the file position carries over from one call to the next, so the steps inside a test cannot be
// reordered. Ending the run on the bench closes what the registry still holds.
enum : int {
    kGetchar = 10,
    kPutchar = 11,
    kGets = 12,
    kPuts = 13,
    kFopen = 21,
    kFclose = 22,
    kFgetc = 23,
    kFputc = 24,
    kFgets = 25,
    kFputs = 26,
    kFread = 27,
    kFwrite = 28,
    kFtell = 29,
    kFseek = 30,
    kUngetc = 31,
    kRename = 32,
    kRewind = 33,
    kFflush = 36,
    kRemove = 37,
    kTmpfile = 38,
    kTmpnam = 39,
};

// Both strings are first placed in program memory, because the call takes program pointers and not
// host strings. A result of 0 is the program's NULL, which callers test for.
ProgramPointer Open(LibraryBench& b, const std::string& name, const char* mode) {
    return b.Pointer(kFopen, {P(b.String(name)), P(b.String(mode))});
}

TEST(LibraryFiles, WrittenAndReadBack) {
    TempDir dir;
    LibraryBench b;
    const std::string name = dir.File("data.txt");
    ProgramPointer f = Open(b, name, "w");
    ASSERT_NE(f, 0u);
    // Standard streams are passed as the small plain values 0 to 4 in later tests, so a selector
    // above zero keeps an opened file apart from them.
    EXPECT_GT(SelectorOf(f), 0) << "a FILE value is a pointer of its own region";
    // Success is reported as 1 and not as the number of characters, which would be 11 here.
    EXPECT_EQ(b.Int(kFputs, {P(b.String("first line\n")), P(f, kInt)}), 1);
    EXPECT_EQ(b.Int(kFputc, {I('x'), P(f, kInt)}), 'x');
    // Only the low eight bits of 0x1e9 reach the file, and the result is 233, not a negative
    // number from sign extension.
    EXPECT_EQ(b.Int(kFputc, {I(0x1e9), P(f, kInt)}), 0xe9) << "the byte is written as unsigned char";
    const ProgramPointer block = b.String("ABCDEF");
    // The result counts items, not bytes: three items of two bytes each write all six letters.
    EXPECT_EQ(b.Int(kFwrite, {P(block, kVoid), I(2), I(3), P(f, kInt)}), 3);
    EXPECT_EQ(b.Long(kFtell, {P(f, kInt)}), 11 + 2 + 6);
    EXPECT_EQ(b.Int(kFclose, {P(f, kInt)}), 0);
    // The file is compared after fclose, since buffered bytes need not have reached the disk
    // before. The literal is split because the letters after \xe9 would otherwise be read as more
    // hex digits.
    EXPECT_EQ(ReadWholeFile(name),
              "first line\nx\xe9"
              "ABCDEF");

    f = Open(b, name, "r");
    ASSERT_NE(f, 0u);
    const ProgramPointer line = b.Buffer(40);
    EXPECT_EQ(b.Pointer(kFgets, {P(line), I(40), P(f, kInt)}), line);
    EXPECT_EQ(b.StringAt(line), "first line\n");
    // With n = 3 two characters and the terminator are stored, so the position stops at 13, right
    // before the A.
    EXPECT_EQ(b.Pointer(kFgets, {P(line), I(3), P(f, kInt)}), line);
    EXPECT_EQ(b.StringAt(line), "x\xe9") << "n - 1 characters at most";
    EXPECT_EQ(b.Int(kFgetc, {P(f, kInt)}), 'A');
    // Q differs from the A just read, so the next read shows that the pushed-back character is
    // delivered and not the file's own byte.
    EXPECT_EQ(b.Int(kUngetc, {I('Q'), P(f, kInt)}), 'Q');
    EXPECT_EQ(b.Int(kFgetc, {P(f, kInt)}), 'Q');
    const ProgramPointer got = b.Buffer(8);
    // Four items of two bytes are asked for, but only BCDEF is left: two whole items count, and
    // the F is consumed as half of a third.
    EXPECT_EQ(b.Int(kFread, {P(got, kVoid), I(2), I(4), P(f, kInt)}), 2) << "only five bytes remain";
    // The comparison stops after the two whole items, as the byte behind them belongs to the
    // incomplete one.
    EXPECT_EQ(b.StringAt(got).substr(0, 4), "BCDE");
    EXPECT_EQ(b.Int(kFgetc, {P(f, kInt)}), -1) << "the partial item is read all the same";
    EXPECT_EQ(b.Pointer(kFgets, {P(line), I(40), P(f, kInt)}), 0u) << "fgets at the end yields NULL";
    // Seeking must also lift the end-of-file state left by the reads above. Offset 6 is the l of
    // "line".
    EXPECT_EQ(b.Int(kFseek, {P(f, kInt), L(6), I(0)}), 0);
    EXPECT_EQ(b.Int(kFgetc, {P(f, kInt)}), 'l');
    // Origin 2 counts from the end, so -1 lands on the last of the 19 bytes.
    EXPECT_EQ(b.Int(kFseek, {P(f, kInt), L(-1), I(2)}), 0);
    EXPECT_EQ(b.Int(kFgetc, {P(f, kInt)}), 'F');
    EXPECT_EQ(b.Int(kFseek, {P(f, kInt), L(0), I(9)}), -1) << "an unknown origin";
    EXPECT_EQ(b.Int(kRewind, {P(f, kInt)}), 0);
    EXPECT_EQ(b.Long(kFtell, {P(f, kInt)}), 0);
    EXPECT_EQ(b.Int(kFclose, {P(f, kInt)}), 0);
    // Closing has to remove the registry entry too, or repeated opens would use up the limit.
    EXPECT_EQ(b.library().files.Count(), 0u);
}

// The file holds 17 bytes and the program's buffer 8, so the length the program claims is larger
// than the region behind the pointer.
TEST(LibraryFiles, ReadsThatOverrunTheBufferRaise99) {
    TempDir dir;
    LibraryBench b;
    const std::string name = dir.File("long.txt");
    {
        std::FILE* f = std::fopen(name.c_str(), "w");
        std::fputs("0123456789abcdef\n", f);
        std::fclose(f);
    }
    const ProgramPointer f = Open(b, name, "r");
    const ProgramPointer small = b.Buffer(8);
    EXPECT_EQ(b.Error(kFgets, {P(small), I(80), P(f, kInt)}), kInvalidMemoryAccess);
    // The failed call may have consumed input, so the position is reset before the next read.
    b.Int(kRewind, {P(f, kInt)});
    EXPECT_EQ(b.Error(kFread, {P(small, kVoid), I(1), I(16), P(f, kInt)}), kInvalidMemoryAccess);
    b.Int(kRewind, {P(f, kInt)});
    // Exactly eight bytes fit: fread adds no terminator, so a full buffer is no overrun.
    EXPECT_EQ(b.Int(kFread, {P(small, kVoid), I(1), I(8), P(f, kInt)}), 8);
    // The source of a write is bounded as well: 4 * 3 = 12 bytes are wanted from a region of 8.
    // The stream is open for reading only, yet the memory error is what gets raised.
    EXPECT_EQ(b.Error(kFwrite, {P(small, kVoid), I(4), I(3), P(f, kInt)}), kInvalidMemoryAccess);
}

TEST(LibraryFiles, OpenFailuresAndModes) {
    TempDir dir;
    LibraryBench b;
    EXPECT_EQ(Open(b, dir.File("missing"), "r"), 0u);
    EXPECT_EQ(Open(b, dir.File("x"), "q"), 0u) << "a mode that is not r, w or a";
    EXPECT_EQ(Open(b, dir.File("x"), ""), 0u);
    // A refused open must leave no entry behind.
    EXPECT_EQ(b.library().files.Count(), 0u);
    // A backslash in a name separates directories.
    std::filesystem::create_directory(dir.path() / "sub");
    // On the host a backslash is an ordinary name character, so without the conversion this would
    // create one oddly named file beside sub instead of a file within it.
    const ProgramPointer f = Open(b, dir.path().string() + "\\sub\\dos.txt", "w");
    ASSERT_NE(f, 0u);
    b.Int(kFclose, {P(f, kInt)});
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "sub" / "dos.txt"));
}

TEST(LibraryFiles, FifteenOpenAtMostAndTheSixteenthIsNotLeftOpen) {
    TempDir dir;
    LibraryBench b;
    // The iterator's own descriptor is counted as well, but equally in each measurement, so it
    // cancels out in the differences.
    auto openDescriptors = [] {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
        return n;
    };
    // Taken after the directory and the bench exist, so that whatever they hold open is part of
    // the baseline.
    const std::size_t before = openDescriptors();
    for (int i = 0; i < 15; ++i) ASSERT_NE(Open(b, dir.File("f" + std::to_string(i)), "w"), 0u) << i;
    EXPECT_EQ(Open(b, dir.File("f15"), "w"), 0u);
    // Temporary files share the limit of 15 with files opened by name.
    EXPECT_EQ(b.Pointer(kTmpfile, {}), 0u);
    // Exactly 15 more descriptors shows that the two refused calls left no host file open.
    EXPECT_EQ(openDescriptors(), before + 15);
    b.EndRun();
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(b.library().files.Count(), 0u);
}

TEST(LibraryFiles, TheRunClosesWhatTheProgramLeftOpen) {
    TempDir dir;
    LibraryBench b;
    ProgramPointer f[3];
    for (int i = 0; i < 3; ++i) {
        f[i] = Open(b, dir.File("n" + std::to_string(i)), "w");
        b.Int(kFputs, {P(b.String("kept " + std::to_string(i))), P(f[i], kInt)});
    }
    // Closing the middle file leaves a gap in the registry: the end of the run must close the
    // first and third files without touching the second again.
    EXPECT_EQ(b.Int(kFclose, {P(f[1], kInt)}), 0);
    EXPECT_EQ(b.library().files.Count(), 2u);
    b.EndRun();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadWholeFile(dir.File("n" + std::to_string(i))), "kept " + std::to_string(i));
    // The next run opens them again from an empty registry.
    for (int i = 0; i < 3; ++i) EXPECT_NE(Open(b, dir.File("n" + std::to_string(i)), "a"), 0u);
    // Append mode keeps the earlier contents, and a count of 3 rather than 5 shows that the two
    // files left open before are gone.
    EXPECT_EQ(b.library().files.Count(), 3u);
}

TEST(LibraryFiles, MisusedFileValuesRaise99) {
    TempDir dir;
    LibraryBench b;
    const ProgramPointer f = Open(b, dir.File("once"), "w");
    EXPECT_EQ(b.Int(kFclose, {P(f, kInt)}), 0);
    // These values fail in different ways: f was valid until it was closed, selector 77 was never
    // handed out by a call here, and the string pointer names real memory that is no FILE.
    struct Case {
        const char* what;
        int code;
        std::vector<Arg> args;
    } cases[] = {
        {"fclose twice", kFclose, {P(f, kInt)}},
        {"fputc on a closed file", kFputc, {I('a'), P(f, kInt)}},
        {"fgetc on a wild value", kFgetc, {P(MakePointer(77, 0), kInt)}},
        {"fputs on a string pointer", kFputs, {P(b.String("s")), P(b.String("not a file"), kInt)}},
    };
    for (const Case& c : cases) EXPECT_EQ(b.Error(c.code, c.args), kInvalidMemoryAccess) << c.what;
    EXPECT_EQ(b.library().files.Count(), 0u);
}

TEST(LibraryFiles, StandardStreamsMapAndDecideTheConsole) {
    TempDir dir;
    LibraryBench b;
    // Temporary host files stand in for the terminal, so output can be read back and input is
    // known in advance.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::FILE* input = std::tmpfile();
    std::fputs("typed\nline two\n", input);
    // The C library requires a reposition between writing to a stream and reading from it.
    std::rewind(input);
    b.host.streams[0] = input;
    b.host.streams[1] = out;
    b.host.streams[2] = err;
    b.host.inputRedirected = b.host.outputRedirected = false;

    EXPECT_EQ(b.Int(kFclose, {P(0, kInt)}), -1) << "fclose(stdin) closes nothing";
    EXPECT_EQ(b.Int(kFclose, {P(2, kInt)}), -1);
    // The last member is the number of console begin and end pairs the call must cause while
    // nothing is redirected.
    struct Case {
        const char* what;
        int code;
        std::vector<Arg> args;
        int brackets;
    } cases[] = {
        {"fputs to stdout, not redirected", kFputs, {P(b.String("o1 ")), P(1, kInt)}, 1},
        {"putchar", kPutchar, {I('!')}, 1},
        {"puts", kPuts, {P(b.String(" p"))}, 1},
        {"fputs to stdout again", kFputs, {P(b.String("")), P(1, kInt)}, 1},
        {"fputs to stderr", kFputs, {P(b.String("e1")), P(2, kInt)}, 1},
        {"fgetc from stdin", kFgetc, {P(0, kInt)}, 1},
        {"getchar", kGetchar, {}, 1},
    };
    for (const Case& c : cases) {
        // Reset for each case, so a missing or doubled bracket is blamed on the right call.
        b.host.begins = b.host.ends = 0;
        b.Call(c.code, c.args);
        // Call leaves its result untaken, so the value stack is emptied before the next case.
        b.in.ctx.Stackptr = 0;
        EXPECT_EQ(b.host.begins, c.brackets) << c.what;
        EXPECT_EQ(b.host.ends, c.brackets) << c.what;
    }
    EXPECT_EQ(ReadBack(out), "o1 ! p\n");
    // The count includes the newline that puts adds: 2 + 1 = 3.
    EXPECT_EQ(b.Int(kPuts, {P(b.String("ab"))}), 3) << "puts answers the characters written";
    EXPECT_EQ(ReadBack(err), "e1");

    // Redirected streams are not the console; stderr always is.
    b.host.inputRedirected = b.host.outputRedirected = true;
    b.host.begins = b.host.ends = 0;
    const ProgramPointer line = b.Buffer(20);
    EXPECT_EQ(b.Pointer(kFgets, {P(line), I(20), P(0, kInt)}), line);
    // The cases above took t and y from "typed" one at a time, and this line read continues in the
    // same stream.
    EXPECT_EQ(b.StringAt(line), "ped\n");
    EXPECT_EQ(b.Pointer(kGets, {P(line)}), line);
    EXPECT_EQ(b.StringAt(line), "line two") << "gets drops the newline";
    EXPECT_EQ(b.Pointer(kGets, {P(line)}), 0u) << "gets at the end of input";
    b.Int(kPutchar, {I('r')});
    EXPECT_EQ(b.host.begins, 0);
    // With both flags set stderr is still bracketed, and a flush alone is enough to cause it.
    b.Int(kFflush, {P(2, kInt)});
    EXPECT_EQ(b.host.begins, 1);
    EXPECT_EQ(b.host.ends, 1);
    // The test owns these streams: the program's fclose calls were refused and left them open.
    std::fclose(out);
    std::fclose(err);
    std::fclose(input);
}

// Values 3 and 4 name the auxiliary and printer devices, whose target files come from the
// environment. The variables are set before the bench is built and cleared after its scope ends.
TEST(LibraryFiles, AuxAndPrinterGoToTheirDevicesWithoutConsole) {
    TempDir dir;
    const std::string aux = dir.File("com1.out");
    const std::string prn = dir.File("lpt1.out");
    ::setenv("VESKOR_COM1", aux.c_str(), 1);
    ::setenv("VESKOR_LPT1", prn.c_str(), 1);
    {
        LibraryBench b;
        b.host.inputRedirected = b.host.outputRedirected = false;
        EXPECT_EQ(b.Int(kFputs, {P(b.String("to aux")), P(3, kInt)}), 1);
        EXPECT_EQ(b.Int(kFputc, {I('P'), P(4, kInt)}), 'P');
        EXPECT_EQ(b.host.begins, 0);
        // The program cannot close a device; its output becomes readable once the run ends.
        EXPECT_EQ(b.Int(kFclose, {P(4, kInt)}), -1);
        b.EndRun();
        EXPECT_EQ(ReadWholeFile(aux), "to aux");
        EXPECT_EQ(ReadWholeFile(prn), "P");
        // The device appends in the next run.
        b.Int(kFputs, {P(b.String("+")), P(4, kInt)});
        b.EndRun();
        EXPECT_EQ(ReadWholeFile(prn), "P+");
    }
    ::unsetenv("VESKOR_COM1");
    ::unsetenv("VESKOR_LPT1");
}

TEST(LibraryFiles, NamesRemoveRenameTmpfileTmpnam) {
    TempDir dir;
    LibraryBench b;
    const std::string a = dir.File("a"), c = dir.File("c");
    // Opening for writing and closing at once creates an empty file to rename.
    b.Int(kFclose, {P(Open(b, a, "w"), kInt)});
    EXPECT_EQ(b.Int(kRename, {P(b.String(a)), P(b.String(c))}), 0);
    EXPECT_FALSE(std::filesystem::exists(a));
    // The source has already moved, so the same call now fails.
    EXPECT_EQ(b.Int(kRename, {P(b.String(a)), P(b.String(c))}), -1);
    EXPECT_EQ(b.Int(kRemove, {P(b.String(c))}), 0);
    EXPECT_EQ(b.Int(kRemove, {P(b.String(c))}), -1);

    const ProgramPointer t = b.Pointer(kTmpfile, {});
    ASSERT_NE(t, 0u);
    b.Int(kFputs, {P(b.String("scratch")), P(t, kInt)});
    b.Int(kRewind, {P(t, kInt)});
    EXPECT_EQ(b.Int(kFgetc, {P(t, kInt)}), 's');
    // A temporary file occupies a registry entry like any other.
    EXPECT_EQ(b.library().files.Count(), 1u);

    const ProgramPointer own = b.Buffer(40);
    EXPECT_EQ(b.Pointer(kTmpnam, {P(own)}), own);
    // The name is copied to the host before the next call, so the two can be compared.
    const std::string first = b.StringAt(own);
    // With a null argument the name lies in memory the library provides, which the program can
    // read through the returned pointer.
    const ProgramPointer shared = b.Pointer(kTmpnam, {P(0)});
    ASSERT_NE(shared, 0u);
    EXPECT_NE(b.StringAt(shared), first);
    // Only a name is made; no file is created for it.
    EXPECT_FALSE(std::filesystem::exists(first));
}

}  // namespace
}  // namespace veskor::interp::testing
