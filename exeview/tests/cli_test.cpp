// The command line, type detection and the MZ listing, run through the real binary.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixtures.h"
#include "pelmont.h"
#include "run_tool.h"

namespace {

using fixtures::Bytes;
using testing_support::Right40;
using testing_support::RunPelmont;
using testing_support::ScratchDir;

// Checks the tool from outside: each table row or test puts small executables into a scratch
// directory, runs the binary there and compares its output and exit status with fixed text. The
// last test differs, calling ShowIt in process with its own Context and streams. Expected listings
// depend on the values that the fixtures write into the headers, so the two must change together.
const std::string kUsage =
    "\t-v \tProduce all possible diagnostic output.\n"
    "\t-dumpsegs \tProduce formatted hex dump of all segments/pages.\n"
    "\t-r \tRecurse through all subdirectories.\n"
    "\t-f <filename>\tShow file <filename>.\n"
    "\t-type \tOnly show exe/dll type (MZ,NE,LE,LX,PE).\n";

// "@" in expected texts stands for the scratch directory.
std::string Expand(std::string text, const std::string& dir) {
    // The search restarts at the front after each replacement, so dir itself must not contain "@"
    // or the loop would not end.
    for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, dir);
    return text;
}

// Only out is expanded before the comparison; err is compared as written.
struct ArgsCase {
    const char* name;
    std::vector<std::string> args;
    std::string out, err;
    int status;
};

// Asking for help gives the usage text with status 0, while an unknown argument gives the same
// text after a message, with status 2. In both, nothing reaches standard output, not even the
// count line. In the row with "-f" and "-type", the second word serves as pattern and as option,
// so no file matches.
TEST(PelmontArgs, OptionsUsageAndErrors) {
    const ArgsCase cases[] = {
        {"no arguments", {}, "0 files found.\n", "", 0},
        {"question mark", {"?"}, "", kUsage, 0},
        {"dash question mark after an option", {"-v", "-?"}, "", kUsage, 0},
        {"unknown argument", {"-type", "-bogus"}, "", "Argument -bogus not recognized\n" + kUsage, 2},
        {"option text is case-sensitive", {"-V"}, "", "Argument -V not recognized\n" + kUsage, 2},
        {"question mark as the pattern", {"-f", "?"}, "0 files found.\n", "", 0},
        {"-f as the last argument", {"-f"}, "0 files found.\n", "", 0},
        {"pattern matched without regard to case",
         {"-type", "-f", "T.EXE"},
         "@/t.exe is type MZ!\n1 files found.\n",
         "",
         0},
        {"first -f counts", {"-f", "*.exe", "-type", "-f", "none"}, "@/t.exe is type MZ!\n1 files found.\n", "", 0},
        {"option argument also read as option", {"-f", "-type"}, "0 files found.\n", "", 0},
    };
    ScratchDir dir;
    // One plain MZ file serves all rows, so the count is 1 only where the pattern matches t.exe.
    // The pattern "?" has to miss it, and a missing pattern selects nothing.
    dir.Put("t.exe", fixtures::MakeMz(0));
    for (const ArgsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = RunPelmont(dir.path(), c.args);
        EXPECT_EQ(r.out, Expand(c.out, dir.path()));
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.status);
    }
}

// There is no field for standard error, since these rows expect it to be empty: damage to a file
// is reported in the listing itself.
struct TypeCase {
    const char* name;
    Bytes file;
    std::string out;
    int status;
};

// Keeps the first n bytes, which leaves a file that ends in the middle of a structure.
Bytes Cut(Bytes b, std::size_t n) {
    b.resize(n);
    return b;
}

// Status 1 marks a file whose announced data could not be read. A foreign signature, a file
// shorter than the MZ header or one without the MZ mark keeps status 0.
TEST(PelmontTypes, NewHeaderSignatureDecidesTheType) {
    Bytes not_mz = fixtures::MakeMz(0);
    not_mz[0] = 'Z';
    // Offsets follow from the fixture. Cutting the NE file to 0x81 bytes leaves only the "N" at
    // 0x80, so the two-byte signature read fails. Relocation records take 4 bytes from 0x40: with
    // 3 announced and 1 present, the second read fails at 0x44; with none present, the first fails
    // at 0x40.
    const TypeCase cases[] = {
        {"MZ without new header", fixtures::MakeMz(0), "@/t.exe is type MZ!\n1 files found.\n", 0},
        {"MZ at the new-header offset", fixtures::MakeMz(0x80, "MZ"), "@/t.exe is type MZ!\n1 files found.\n", 0},
        {"NE", fixtures::MakeMz(0x80, "NE"), "@/t.exe is type NE!\n1 files found.\n", 0},
        {"LX", fixtures::MakeMz(0x80, "LX"), "@/t.exe is type LX!\n1 files found.\n", 0},
        {"LE is named, not counted", fixtures::MakeMz(0x80, "LE"), "@/t.exe is type LE!\n0 files found.\n", 0},
        {"PE", fixtures::MakeMz(0x80, "PE"), "@/t.exe is not an exe!\n0 files found.\n", 0},
        {"?? without a notice", fixtures::MakeMz(0x80, "??"), "@/t.exe is not an exe!\n0 files found.\n", 0},
        {"foreign signature", fixtures::MakeMz(0x80, "XY"), "New type XY@/t.exe is not an exe!\n0 files found.\n", 0},
        {"signature of control bytes", fixtures::MakeMz(0x80, "\x1b["),
         "New type \\x1b[@/t.exe is not an exe!\n0 files found.\n", 0},
        {"signature of NUL bytes", fixtures::MakeMz(0x80, std::string(2, '\0')),
         "New type \\x00\\x00@/t.exe is not an exe!\n0 files found.\n", 0},
        {"signature of high bytes", fixtures::MakeMz(0x80, "\x9b\xff"),
         "New type \\x9b\\xff@/t.exe is not an exe!\n0 files found.\n", 0},
        {"new header behind the end", fixtures::MakeMz(0x1000),
         "@/t.exe is MZ type EXE\nNew type ??@/t.exe is not an exe!\n0 files found.\n", 1},
        {"new header on the last byte", Cut(fixtures::MakeMz(0x80, "NE"), 0x81),
         "@/t.exe is MZ type EXE\nNew type ??@/t.exe is not an exe!\n0 files found.\n", 1},
        {"shorter than the MZ header", Cut(fixtures::MakeMz(0), 63), "0 files found.\n", 0},
        {"empty file", {}, "0 files found.\n", 0},
        {"not MZ", not_mz, "0 files found.\n", 0},
        {"complete relocation table", fixtures::MakeMz(0, "", 3, 3), "@/t.exe is type MZ!\n1 files found.\n", 0},
        {"relocation table cut off", fixtures::MakeMz(0, "", 3, 1), "@/t.exe: Can't read 4 at 0x44L\n0 files found.\n",
         1},
        {"relocation count 0xffff", fixtures::MakeMz(0, "", 0xFFFF, 0),
         "@/t.exe: Can't read 4 at 0x40L\n0 files found.\n", 1},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        dir.Put("t.exe", c.file);
        const auto r = RunPelmont(dir.path(), {"-type", "-f", "t.exe"});
        EXPECT_EQ(r.out, Expand(c.out, dir.path()));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, c.status);
    }
}

TEST(PelmontMz, HeaderListing) {
    ScratchDir dir;
    dir.Put("t.exe", fixtures::MakeMz(0, "", 2, 2));
    const auto r = RunPelmont(dir.path(), {"-f", "t.exe"});
    // The numbers come from the fixture's header: 4 paragraphs of 16 bytes give 64, and 0x90 bytes
    // in the last page give 144. Addresses are printed segment first, so cs 2 and ip 0x100 become
    // 0002H:0100H.
    const std::string expected =
        dir.path() +
        "/t.exe is type MZ!\n"
        "\n\nxxx   DOS EXE header information\n\n" +
        Right40("Number of bytes in header") + ": 64\n" + Right40("Number of 512 byte pages in header") + ": 3\n" +
        Right40("Number of bytes in last page") + ": 144\n" + Right40("Checksum") + ": BEEFH\n" +
        Right40("Minimum number of extra paragraphs") + ": 0010H\n" + Right40("Maximum number of extra paragraphs") +
        ": FFFFH\n" + Right40("Starting address") + ": 0002H:0100H\n" + Right40("Stack address") + ": 0020H:00B8H\n" +
        Right40("Overlay number") + ": 0\n" + Right40("OEM identifier") + ": 1234H\n" +
        Right40("Number of relocations") +
        ": 2\n"
        "1 files found.\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.status, 0);
}

TEST(PelmontMz, HeaderSizeIsSixteenBitProduct) {
    Bytes b = fixtures::MakeMz(0);
    b[8] = 0x01;  // 4097 paragraphs: 65552 bytes, shown modulo 65536
    b[9] = 0x10;
    ScratchDir dir;
    dir.Put("t.exe", b);
    const auto r = RunPelmont(dir.path(), {"-f", "t.exe"});
    // The newline in the searched text matters: without it, a longer number beginning with 16
    // would match as well.
    EXPECT_NE(r.out.find(Right40("Number of bytes in header") + ": 16\n"), std::string::npos) << r.out;
}

TEST(PelmontOutput, ListingThatCannotBeWrittenFails) {
    ScratchDir dir;
    for (const char* name : {"a.exe", "b.exe", "c.exe", "d.exe"}) dir.Put(name, fixtures::MakeNe());
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-f", "*.exe"},    // more than a buffer
                                                 std::vector<std::string>{"-f", "none"}}) {  // the count line only
        SCOPED_TRACE(args[1]);
        // Linux's /dev/full can be opened, but writes to it fail with "No space left on device",
        // so the error shows up only when buffered output is flushed.
        const auto r = RunPelmont(dir.path(), args, "/dev/full");
        EXPECT_EQ(r.status, 1);
        // RunPelmont clears errno before its final flush, so the reason in this text has to come
        // from that flush, for the long listing as well.
        EXPECT_EQ(r.err, "pelmont: cannot write the listing: No space left on device\n");
    }
}

TEST(PelmontOpen, UnopenableFileIsReportedAndFails) {
    pelmont::Context ctx;
    const testing_support::ScratchStream err, out;
    ASSERT_TRUE(err && out);
    // Both streams have to be set, because the open error flushes ctx.out before it writes to
    // ctx.err.
    ctx.err = err.get();
    ctx.out = out.get();
    pelmont::ShowIt("/nonexistent-dir/x.exe", ctx);
    EXPECT_EQ(err.Text(), "Couldn't open /nonexistent-dir/x.exe - : No such file or directory\n");
    EXPECT_TRUE(ctx.failed);
    EXPECT_EQ(ctx.filecount, 0);
}

}  // namespace
