// The formatted calls over their argument frame: output to streams, strings and the
// console, input from strings, streams and standard input.
#include "format_io.h"
#include "sys_test_support.h"

namespace veskor::interp::testing {
namespace {

// Runs the formatted calls with arguments laid out as a program's argument frame and compares the
// text, the stored values and the returned count. Output tests read back a program buffer, a host
// stream or the console text; input tests load the stored values from program memory. Conversions
// take their sizes from the program's types, a 16-bit int and a 32-bit long, so an argument of the
// wrong width would shift those after it.
enum : int {
    kScanf = 14,
    kPrintf = 15,
    kCprintf = 20,
    kFopen = 21,
    kFclose = 22,
    kFscanf = 34,
    kFprintf = 35,
    kSscanf = 52,
    kSprintf = 53
};

// The unsigned cases show the widths: -1 prints as 65535 from an int and as 4294967295 from a
// long. In the last case the star takes 6 from the frame as the width before 12 is taken as the
// value.
TEST(LibraryFormatted, SprintfOverTheFrame) {
    struct Case {
        const char* format;
        std::vector<Arg> extra;
        const char* expected;
    } cases[] = {
        {"%d|%5d|%-4d|%+d", {I(42), I(-7), I(3), I(9)}, "42|   -7|3   |+9"},
        {"%ld %lu %lx", {L(70000), L(-1), L(255)}, "70000 4294967295 ff"},
        {"%u %o %X %#x", {I(-1), I(8), I(0xBEEF), I(31)}, "65535 10 BEEF 0x1f"},
        {"%c%c", {I('o'), I('k')}, "ok"},
        {"%.2f %e %g", {D(3.14159), D(12345.678), D(0.0001)}, "3.14 1.234568e+04 0.0001"},
        {"%8.3f|%-8.1f|", {D(2.5), D(-1.25)}, "   2.500|-1.2    |"},
        {"100%%", {}, "100%"},
        {"%*d", {I(6), I(12)}, "    12"},
    };
    for (const Case& c : cases) {
        // A fresh bench for each case keeps strings and buffers of earlier cases from piling up.
        LibraryBench b;
        const ProgramPointer out = b.Buffer(80);
        // The frame order is destination, format, then the variable arguments, which the format
        // alone gives a type.
        std::vector<Arg> args{P(out), P(b.String(c.format))};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        // The count leaves out the terminator, and is narrowed to the program's 16-bit int.
        EXPECT_EQ(b.Int(kSprintf, args), static_cast<std::int16_t>(std::string(c.expected).size())) << c.format;
        EXPECT_EQ(b.StringAt(out), c.expected) << c.format;
    }
}

TEST(LibraryFormatted, StringArgumentsAndOverruns) {
    LibraryBench b;
    const ProgramPointer out = b.Buffer(8);
    // Five characters and the terminator take 6 of the 8 bytes; "far too long" below would need
    // 13.
    EXPECT_EQ(b.Int(kSprintf, {P(out), P(b.String("[%s]")), P(b.String("abc"))}), 5);
    EXPECT_EQ(b.StringAt(out), "[abc]");
    EXPECT_EQ(b.Error(kSprintf, {P(out), P(b.String("%s")), P(b.String("far too long"))}), kInvalidMemoryAccess);
    EXPECT_EQ(b.Error(kSprintf, {P(out), P(b.String("%d %d")), I(1)}), kArgumentMismatch) << "the frame runs out";
}

TEST(LibraryFormatted, PrintfAndFprintfWriteTheirStreams) {
    TempDir dir;
    LibraryBench b;
    std::FILE* out = std::tmpfile();
    b.host.streams[1] = out;
    b.host.outputRedirected = false;
    EXPECT_EQ(b.Int(kPrintf, {P(b.String("n=%d s=%s\n")), I(5), P(b.String("x"))}), 8);
    // One pair of brackets surrounds the whole call, however many conversions it has.
    EXPECT_EQ(b.host.begins, 1);
    EXPECT_EQ(b.host.ends, 1);
    EXPECT_EQ(ReadBack(out), "n=5 s=x\n");

    const std::string name = dir.File("f.txt");
    const ProgramPointer f = b.Pointer(kFopen, {P(b.String(name)), P(b.String("w"))});
    // 9.96 rounds up to 10.0, which fills the width of four exactly: 7 + 1 + 4 + 1 = 13
    // characters.
    EXPECT_EQ(b.Int(kFprintf, {P(f, kInt), P(b.String("%ld;%4.1f\n")), L(-123456), D(9.96)}), 13);
    EXPECT_EQ(b.host.begins, 1) << "a file of the program is no console";
    b.Int(kFclose, {P(f, kInt)});
    EXPECT_EQ(ReadWholeFile(name), "-123456;10.0\n");
    EXPECT_EQ(b.Error(kFprintf, {P(f, kInt), P(b.String("x"))}), kInvalidMemoryAccess) << "a closed file";
    std::fclose(out);
}

TEST(LibraryFormatted, CprintfWritesTheConsoleOnce) {
    LibraryBench b;
    EXPECT_EQ(b.Int(kCprintf, {P(b.String("50%% done"))}), 8);
    EXPECT_EQ(b.host.console, "50% done");
    b.host.console.clear();
    // The argument itself contains a conversion. Passing the finished text on as a format would
    // look for an int that is not in the frame.
    EXPECT_EQ(b.Int(kCprintf, {P(b.String("%s!")), P(b.String("%d"))}), 3);
    EXPECT_EQ(b.host.console, "%d!") << "the text is not formatted a second time";
    EXPECT_EQ(b.host.begins, 2);
    // A text of 700 characters: nothing is cut or overrun.
    b.host.console.clear();
    EXPECT_EQ(b.Int(kCprintf, {P(b.String("%700d")), I(1)}), 700);
    EXPECT_EQ(b.host.console.size(), 700u);
}

TEST(LibraryFormatted, SscanfStoresDoublesAndIntegers) {
    LibraryBench b;
    // The buffers have the exact size of the program's types, so a store that is too wide would
    // leave its region.
    const ProgramPointer i = b.Buffer(2), l = b.Buffer(4), f = b.Buffer(8), g = b.Buffer(8), s = b.Buffer(16);
    EXPECT_EQ(b.Int(kSscanf, {P(b.String("12 70000 2.5 word 1e3")), P(b.String("%d %ld %f %s %Lg")), P(i, kInt),
                              P(l, kLong), P(f, kDouble), P(s), P(g, kDouble)}),
              5);
    EXPECT_EQ(b.in.memory.LoadS16(i), 12);
    EXPECT_EQ(b.in.memory.LoadS32(l), 70000);
    EXPECT_DOUBLE_EQ(b.in.memory.LoadDouble(f), 2.5) << "%f fills a float, which is a double here";
    EXPECT_EQ(b.StringAt(s), "word");
    EXPECT_DOUBLE_EQ(b.in.memory.LoadDouble(g), 1000.0);
    // Input that ends before the first conversion gives -1, while input that does not match gives
    // 0, as in the next check.
    EXPECT_EQ(b.Int(kSscanf, {P(b.String("")), P(b.String("%d")), P(i, kInt)}), -1);
    EXPECT_EQ(b.Int(kSscanf, {P(b.String("x")), P(b.String("%d")), P(i, kInt)}), 0);
    // Six digits and a terminator need 7 bytes, and i has 2.
    EXPECT_EQ(b.Error(kSscanf, {P(b.String("123456")), P(b.String("%s")), P(i)}), kInvalidMemoryAccess);
}

TEST(LibraryFormatted, ScanfFromStandardInputAndFscanfFromAFile) {
    TempDir dir;
    LibraryBench b;
    std::FILE* input = std::tmpfile();
    // The rest of the line and the second number are there to show how much a single conversion
    // consumes.
    std::fputs("7 rest of line\n8\n", input);
    std::rewind(input);
    b.host.streams[0] = input;
    const ProgramPointer i = b.Buffer(2);
    // Redirected input keeps what follows the conversion.
    b.host.inputRedirected = true;
    EXPECT_EQ(b.Int(kScanf, {P(b.String("%d")), P(i, kInt)}), 1);
    EXPECT_EQ(b.in.memory.LoadS16(i), 7);
    // The host reads from the same stream, so it sees exactly where the program's scanf stopped.
    EXPECT_EQ(std::fgetc(input), ' ');
    // Console input drops the rest of the buffered line.
    std::rewind(input);
    b.host.inputRedirected = false;
    EXPECT_EQ(b.Int(kScanf, {P(b.String("%d")), P(i, kInt)}), 1);
    // Still one pair after two calls: the redirected scanf added none.
    EXPECT_EQ(b.host.begins, 1);
    EXPECT_EQ(b.host.ends, 1);
    EXPECT_NE(std::fgetc(input), ' ');
    std::fclose(input);

    const std::string name = dir.File("nums");
    {
        std::FILE* w = std::fopen(name.c_str(), "w");
        std::fputs("3.5 -4\n", w);
        // Closed before the program opens it, so the text is on disk.
        std::fclose(w);
    }
    const ProgramPointer f = b.Pointer(kFopen, {P(b.String(name)), P(b.String("r"))});
    const ProgramPointer d = b.Buffer(8);
    EXPECT_EQ(b.Int(kFscanf, {P(f, kInt), P(b.String("%f %d")), P(d, kDouble), P(i, kInt)}), 2);
    EXPECT_DOUBLE_EQ(b.in.memory.LoadDouble(d), 3.5);
    EXPECT_EQ(b.in.memory.LoadS16(i), -4);
    // Only the newline is left; it is skipped as white space and the end of the file follows.
    EXPECT_EQ(b.Int(kFscanf, {P(f, kInt), P(b.String("%d")), P(i, kInt)}), -1);
}

}  // namespace
}  // namespace veskor::interp::testing
