// The NE listing of a synthetic file with every kind of table, compared with listings
// written out by hand, and the relocation-chain walk on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "fixtures.h"
#include "ne_dump.h"
#include "run_tool.h"

namespace {

using testing_support::Right40;
using testing_support::RunPelmont;
using testing_support::ScratchDir;
using testing_support::Section;

// Checks the NE listing of the pelmont tool against expected text and, further down, calls
// FollowChainAt directly through ChainWalk. This fixture runs the tool on a new MakeNe image
// before each of its tests, which compare different stretches of the output: progress lines,
// header, tables and relocation chains. The other tool tests patch, resize or extend the image and
// run the tool themselves. They rest on its layout, with the NE header at 0x40 and 16-bit table
// offsets counted from there. The unpatched image holds damaged chains, so even its run ends with
// status 1.
class NeListing : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.Put("demo.exe", fixtures::MakeNe());
        result_ = RunPelmont(dir_.path(), {"-f", "demo.exe"});
    }
    ScratchDir dir_;
    testing_support::RunResult result_;
};

TEST_F(NeListing, ProgressLinesComeFirst) {
    // Segment 1 starts at sector 0x10, and shifted left by the alignment of 4 that is 256; its
    // length is 288. The line repeats both in hex, 0x100 and 120. The relocation data has 50
    // bytes: a 2-byte count and six records of 8 bytes.
    const std::string expected = dir_.path() +
                                 "/demo.exe is type NE!\n"
                                 "xxx   Reading NE executable header.\n"
                                 "xxx   Reading segment 1\n"
                                 "     256  288  0x100  120  RELOCATION DATA? YES\n\n"
                                 "adding rel_seg[1] size 50\n"
                                 "xxx   Reading segment 2\n"
                                 "     768  16  0x300  10  RELOCATION DATA? NO\n\n"
                                 "\n\nxxx   SEGMENTED EXE header \n";
    // substr stops at the end of a shorter output, so missing lines show up as a plain mismatch.
    EXPECT_EQ(result_.out.substr(0, expected.size()), expected);
}

TEST_F(NeListing, Header) {
    auto yes_no = [](const char* label, const char* answer) { return Right40(label) + "? " + answer + "\n"; };
    // Table offsets are printed in decimal and then in hex, both counted from the NE header; the
    // non-resident names at 204 count from the start of the file. The resource table has the same
    // offset as the resident names because it is empty. The dump shows the last 10 bytes of the
    // 64-byte header, which start at 0x40 + 54 = 0x76.
    const std::string expected =
        std::string("xxx   SEGMENTED EXE header \n") + Right40("magic") + "  00017742  0x454e\n" + Right40("Checksum") +
        ": 12345678H\n" + Right40("Version number") + ": 5\n" + Right40("Revision number") + ": 10\n" +
        Right40("Number of segments") + ": 2\n" + Right40("Stack address") + ": 0002:0000\n" +
        Right40("Automatic data segment number") + ": 2\n" + Right40("Initial heap allocation in auto data") +
        ": 0400H\n" + Right40("Initial stack allocation in auto data") + ": 0800H\n" + Right40("Flags") + ": 0302H\n" +
        yes_no("Program or library", "PROGRAM") + yes_no("Errors in image", "NO") +
        yes_no("Floating point instructions", "NO") + yes_no("80386 instructions", "NO") +
        yes_no("80286 instructions", "NO") + yes_no("8086 instructions", "NO") + yes_no("Protected mode only", "NO") +
        yes_no("Per-process initialization", "NO") + yes_no("Per-instance data", "YES") + yes_no("Solo data", "NO") +
        yes_no("Window compatible", "YES") + yes_no("Window api", "YES") + yes_no("LFN support", "YES") +
        yes_no("Operating system", "(probably) WINDOWS") + Right40("Segment table") + " 0064 0x0040\n" +
        Right40("Resident name table") + " 0080 0x0050\n" + Right40("Module reference table") + " 0096 0x0060\n" +
        Right40("# Module references") + "  00000002  0x0002\n" + Right40("Import name table") + " 0100 0x0064\n" +
        Right40("Entry table") + " 0120 0x0078\n" + Right40("Entry table byte count") + "  00000020  0x0014\n" +
        Right40("Non res name table") + " 204L 0x000000cc\n" + Right40("Non-res name table byte count") +
        "  00000013  0x000d\n" + Right40("Resource table") + " 0080 0x0050\n" + Right40("# Resources") +
        "  00000000  0x0000\n" + Right40("Initial CS:IP") + "  0001:0010\n" + Right40("# Moveable entries") +
        "  00000001  0x0001\n" + Right40("Sector alignment") + "  00000004  0x0004\n" +
        "FTDUMP 00000076 (76)  10 bytes\n"
        "00000076  02 01 00 00 00 00 00 00 00 03 ?? ?? ?? ?? ?? ??               \n"
        "\n\n";
    // The added newline is part of the gap before the next heading.
    EXPECT_EQ(Section(result_.out, "xxx   SEGMENTED EXE header", "RELOCATION LIST"), expected + "\n");
}

// In the relocation list the first column is a segment number for THIS_EXE and a module number for
// an import. Module 1 leads through the module reference list to name index 1, KERNEL, and module
// 2 to index 8, GDI. There are just two references, so modules 3 and 5 come out as UNKNOWN.
TEST_F(NeListing, Tables) {
    // Entry ordinals start at 6 because the empty bundle uses up five numbers without storing
    // entries; the fixed bundle gives 6 and 7 and the moveable one 8. The index of an imported
    // name is its byte offset in the table. Offset 0 holds an empty name, KERNEL and its length
    // byte fill 1 to 7, GDI starts at 8 and takes four bytes, and so MyProc1 is at 12.
    const std::string expected =
        "RELOCATION LIST\n"
        "Segment Number   Offset  Target          Module.Function/Ordinal \n"
        "     2           0010    16 bit seg:offset  THIS_EXE.0048\n"
        "     1           0050    16 bit segment     KERNEL.0102\n"
        "     2           0060    16 bit offset  GDI.MyProc1\n"
        "     3           0200    16 bit seg, 32 bit offset  UNKNOWN.Unknown\n"
        "     255           0080    32 bit offset      THIS_EXE.0008\n"
        "     5           0090    Unknown  UNKNOWN.0007\n"
        "\nENTRY LIST\n"
        "Segment  Offset  Flags   Ordinal\n"
        "   0001 0x0010  0x0001   6\n"
        "   0001 0x0020  0x0003   7\n"
        "   0002 0x0030  0x0001   8\n"
        "\nRESIDENT NAME LIST\n"
        "Ordinal  Name\n"
        "   0000  DEMO\n"
        "   0001  ENTRY\n"
        "\nNON-RESIDENT NAME LIST\n"
        "Ordinal  Name\n"
        "0000      DEMO TEST\n"
        "\nSEGMENT LIST\n"
        " #  Sector  Frame Flags   MinAlloc  Type  PL\n"
        "01   0010  0120   0100   0120      Code  00  (Impure) (Load on call) \n"
        "02   0030  0010   0c81   0010      Data  03  (Impure) (Load on call) (Read only) \n"
        "\nIMPORTED NAME LIST\n"
        "Index  Name\n"
        "0001   KERNEL\n"
        "0008   GDI\n"
        "0012   MyProc1\n"
        "\nMODULE REFERENCE LIST\n"
        "Module Number    Index\n"
        "  0001           0001\n"
        "  0002           0008\n"
        "\nRELOCATION SEGMENT LIST\n"
        "Seg  File start      File end       Size      Number of records\n"
        "0    00000544L       00000592L      00050     00006\n"
        "1    NO RELOCATIONS\n"
        "\n";
    // The relocation data of segment 1 lies directly behind the segment: 256 + 288 = 544. The
    // relocation segment list numbers segments from 0, while the segment list above it starts at
    // 1.
    EXPECT_EQ(Section(result_.out, "RELOCATION LIST", "FOLLOWING RELOCATION CHAINS"), expected);
}

TEST_F(NeListing, RelocationChains) {
    const std::string file = dir_.path() + "/demo.exe: ";
    // The first chain goes from 0x10 through 0x40 to 0x100: the middle location gets a line of its
    // own, and the summary counts all three. The chain at 0x60 leads to 0x70 and back, which is
    // the loop. 0x200 lies outside the 0x120 bytes of segment 1, so that chain overflows before
    // any link is followed. A chain that fails has no summary row, and the walk goes on with the
    // next relocation.
    const std::string expected =
        "FOLLOWING RELOCATION CHAINS\n"
        "\tSegment 1\n"
        "      Start Links   End              #\n"
        "              0x0040\n"
        "      0x0010        0x0100 0256      003 -> THIS_EXE.2.0048\n"
        "      0x0050        0x0050 0080      001 -> KERNEL.0102\n"
        "              0x0070\n" +
        file + "FollowChainAt 0x60 96 LOOP ERROR\n" + file +
        "FollowChainAt 0x200 512 OVERFLOW ERROR\n"
        "      0x0080        0x0080 0128      001 -> THIS_EXE.255.0008\n"
        "      2-byte relocation not supported\n"
        "      0x0090        0x0090 0144      001 -> UNKNOWN.0007\n"
        "1 files found.\n";
    EXPECT_EQ(Section(result_.out, "FOLLOWING RELOCATION CHAINS"), expected);
    // The cycle and the overflow are damage: the run must not report success.
    EXPECT_EQ(result_.status, 1);
}

// The bundles add up to 18 bytes: 2 for the empty one, 2 + 2 * 3 for the two fixed entries and 2 +
// 6 for the moveable one. An entry whose last byte is the table's last byte must still be
// accepted.
TEST(NeEntries, MoveableEntryEndingAtTheTableEndIsKept) {
    ScratchDir dir;
    dir.Put("demo.exe", fixtures::MakeNe(18));  // no end marker: the last entry ends the table
    const auto r = RunPelmont(dir.path(), {"-f", "demo.exe"});
    EXPECT_EQ(r.out.find("tried to read past end"), std::string::npos);
    EXPECT_NE(r.out.find("   0002 0x0030  0x0001   8\n\nRESIDENT NAME LIST"), std::string::npos) << r.out;
}

// With 17 bytes the moveable entry lacks its last byte. It is refused, while the fixed entries
// read before it stay in the list.
TEST(NeEntries, EntryPastTheTableEndIsRefused) {
    ScratchDir dir;
    dir.Put("demo.exe", fixtures::MakeNe(17));
    const auto r = RunPelmont(dir.path(), {"-f", "demo.exe"});
    EXPECT_NE(r.out.find("tried to read past end, moveable\n"), std::string::npos);
    EXPECT_NE(r.out.find("   0001 0x0020  0x0003   7\n"), std::string::npos) << r.out;
}

struct DamageCase {
    const char* name;
    std::size_t at;                  // file offset patched
    std::uint16_t value;             // 16-bit value written there
    std::vector<std::string> lines;  // lines that must appear, in order
};

TEST(NeDamage, DamagedTablesAreReportedAndTheRestListed) {
    // The relocation count is the first word behind segment 1, at 256 + 288 = 0x220. 0x7000
    // records need 0x7000 * 8 + 2 = 229378 bytes, and the low 16 bits of that are the 32770 in the
    // expected line. The resident names are moved to 0x40 + 0x2D0 = 0x310, where the 16 bytes of
    // segment 2 at 0x300 end.
    const DamageCase cases[] = {
        {"segment count far beyond the file",
         0x40 + 28,
         0xFFFF,
         {"Can't seek\n", "LoadSegmentDescription error!\n", "RESIDENT NAME LIST\nOrdinal  Name\n   0000  DEMO\n"}},
        {"relocation count beyond the file",
         0x220,
         0x7000,
         {"adding rel_seg[1] size 32770\n", "Can't seek\n", "LoadFixupsForSegment error!\n"}},
        {"entry table behind the end",
         0x40 + 4,
         0xF000,
         {"Can't read\n", "LoadEntryTable error!\n", "ENTRY LIST\nSegment  Offset  Flags   Ordinal\n\n"}},
        {"module references beyond the file", 0x40 + 40, 0xFFF0, {"Can't getc\n", "LoadModRefTable error!\n"}},
        {"resident names without an end", 0x40 + 38, 0x2D0, {"Can't read\n", "LoadResidentNameTable error!\n"}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::Bytes b = fixtures::MakeNe();
        // The low byte comes first, as in the file.
        b[c.at] = static_cast<std::uint8_t>(c.value);
        b[c.at + 1] = static_cast<std::uint8_t>(c.value >> 8);
        ScratchDir dir;
        dir.Put("demo.exe", b);
        const auto r = RunPelmont(dir.path(), {"-f", "demo.exe"});
        std::size_t pos = 0;
        for (const std::string& line : c.lines) {
            const std::size_t at = r.out.find(line, pos);
            ASSERT_NE(at, std::string::npos) << "missing: " << line << "\n" << r.out.substr(0, 4000);
            // The next text has to come after this one, which checks the order as well as the
            // presence.
            pos = at + line.size();
        }
        EXPECT_NE(r.out.find("1 files found.\n"), std::string::npos);
        EXPECT_EQ(r.status, 1);
    }
}

// Replaces bytes without moving any, so the new name must be as long as the old one for the length
// byte before it to stay right.
void Patch(fixtures::Bytes& b, std::size_t at, const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) b.at(at + i) = static_cast<std::uint8_t>(bytes[i]);
}

void Patch16(fixtures::Bytes& b, std::size_t at, std::uint16_t value) {
    b.at(at) = static_cast<std::uint8_t>(value);
    b.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

// Only tabs, newlines and printable ASCII reach the terminal.
std::string FirstControlByte(const std::string& out) {
    for (const char c : out) {
        const auto b = static_cast<unsigned char>(c);
        // The offending byte goes through Quote, and an output without one gives the empty string,
        // so the caller compares with that and a failure names the byte.
        if (b != '\t' && b != '\n' && (b < 0x20 || b > 0x7E)) return testing_support::Quote(std::string(1, c));
    }
    return "";
}

TEST(NeNames, ControlBytesInNamesAreShownEscaped) {
    fixtures::Bytes b = fixtures::MakeNe();
    Patch(b, 0x91, "\x1b]0;");    // resident name, was DEMO
    Patch(b, 0xA6, "\x1b[31mK");  // imported name, was KERNEL
    // The literal is split because the 2 is a hex digit: written in one piece, it would be read as
    // part of the \x9b escape. The length of 9 keeps the final zero byte, which would otherwise be
    // dropped.
    Patch(b, 0xCD,
          std::string("DEMO\x07\x9b"
                      "2J\0",
                      9));  // non-resident name, was DEMO TEST
    ScratchDir dir;
    dir.Put("demo.exe", b);
    const auto r = RunPelmont(dir.path(), {"-f", "demo.exe"});
    EXPECT_EQ(FirstControlByte(r.out), "");
    // The patched imported name has to come out escaped in three places: its own list, the
    // relocation list and the relocation chains.
    for (const char* line : {"RESIDENT NAME LIST\nOrdinal  Name\n   0000  \\x1b]0;\n",
                             "NON-RESIDENT NAME LIST\nOrdinal  Name\n0000      DEMO\\x07\\x9b2J\\x00\n",
                             "0001   \\x1b[31mK\n",          // imported names
                             "  \\x1b[31mK.0102\n",          // relocation list
                             "001 -> \\x1b[31mK.0102\n"}) {  // relocation chains
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
    EXPECT_EQ(r.status, 1);  // the fixture's chains are damaged on purpose
}

TEST(NeDamage, RunOfOneFailureIsReportedOnceWithItsCount) {
    fixtures::Bytes b = fixtures::MakeNe();
    Patch16(b, 0x40 + 28, 0xFFFF);  // 65535 segments
    // 0x40 + 0xFFF0 is 0x10030, so not even the first segment description can be read.
    Patch16(b, 0x40 + 34, 0xFFF0);  // in a table far behind the end
    ScratchDir dir;
    dir.Put("demo.exe", b);
    const auto r = RunPelmont(dir.path(), {"-f", "demo.exe"});
    const std::string file = dir.path() + "/demo.exe: ";
    // Of the 65535 failures the first is printed and the other 65534 are counted. This happens
    // twice, once for the segment descriptions and once for the relocations of each segment.
    const std::string expected = "xxx   Reading NE executable header.\n" + file + "Can't seek\n" + file +
                                 "LoadSegmentDescription error!\n" + file +
                                 "the same failure for 65534 more segments\n"
                                 "xxx   Reading segment 1\n" +
                                 file + "Can't seek\n" + file + "LoadFixupsForSegment error!\n" + file +
                                 "the same failure for 65534 more segments\n"
                                 "\n\nxxx   SEGMENTED EXE header \n";
    EXPECT_NE(r.out.find(expected), std::string::npos) << r.out.substr(0, 2000);
    // Bounds the whole output, so that no other part of the listing prints a line for each of the
    // missing segments.
    EXPECT_LT(std::count(r.out.begin(), r.out.end(), '\n'), 200);
    EXPECT_EQ(r.status, 1);
}

TEST(NeDamage, ImportedNamesBehindAFullListAreCountedOnce) {
    // 400 names of one letter at the end of the file, where the table does not end; the list
    // takes 300.
    fixtures::Image img;
    const fixtures::Bytes base = fixtures::MakeNe();
    for (std::size_t i = 0; i < base.size(); ++i) img.U8(i, base[i]);
    const std::size_t table = base.size();
    // Each name takes two bytes, its length and one letter. The byte at table itself is not
    // written, so it is zero and serves as the empty name at offset 0.
    for (std::size_t i = 0; i < 400; ++i) img.Name(table + 1 + 2 * i, std::string(1, static_cast<char>('a' + i % 26)));
    img.U16(0x40 + 42, table - 0x40);                                // imported names
    // The entry table offset is also where the imported names end. The names stop after 1 + 800
    // bytes, and the offset lies 8 bytes further, so the reader runs into the end of the file
    // before it reaches that limit. A size of 0 leaves no entries to read.
    img.U16(0x40 + 4, table - 0x40 + 1 + 800 + 8).U16(0x40 + 6, 0);  // the file ends before the entry table
    ScratchDir dir;
    dir.Put("demo.exe", img.bytes());
    const auto r = RunPelmont(dir.path(), {"-f", "demo.exe"});
    const std::string file = dir.path() + "/demo.exe: ";
    // The first 300 names are kept, the next one is reported in full and the remaining 400 - 300 -
    // 1 = 99 are only counted. Reading goes on through the names that no longer fit, which is why
    // the end of the file is still met and reported last.
    const std::string expected = file + "loop = 300 exceeded uMaxItems = 300\n" + file + "AddStructToList  ERROR\n" +
                                 file + "AddToImpTable ERROR\n" + file + "the same failure for 99 more names\n" + file +
                                 "Can't getc\n" + file + "LoadImportedNameTable error!\n\n\nxxx   SEGMENTED EXE header";
    EXPECT_NE(r.out.find(expected), std::string::npos) << r.out.substr(0, 3000);
    const std::string names = Section(r.out, "IMPORTED NAME LIST", "MODULE REFERENCE LIST");
    // Two heading lines, the 300 names and the blank line before the next heading.
    EXPECT_EQ(std::count(names.begin(), names.end(), '\n'), 2 + 300 + 1);
    EXPECT_EQ(r.status, 1);
}

// An NE file whose imported-name table holds one name of `length` characters.
fixtures::Bytes WithImportedName(std::size_t length) {
    fixtures::Image img;
    const fixtures::Bytes base = fixtures::MakeNe();
    for (std::size_t i = 0; i < base.size(); ++i) img.U8(i, base[i]);
    img.U16(0x40 + 42, 0x300);                  // imported names moved behind the segment data (file 0x340)
    img.U16(0x40 + 4, 0x300 + 1 + 1 + length);  // the entry table follows them
    img.U16(0x40 + 6, 0);
    // The table starts with an empty name, so the long one gets index 1, the 0001 in the expected
    // listing.
    img.U8(0x340, 0);
    img.Name(0x341, std::string(length, 'N'));
    return img.bytes();
}

TEST(NeNames, LongestImportedNameEndsTheRun) {
    // 254 characters are listed; 255, the most a length byte gives, is a damaged table that
    // ends the run there: the files behind it are not examined and no count line follows.
    ScratchDir dir;
    dir.Put("demo.exe", WithImportedName(254));
    const auto listed = RunPelmont(dir.path(), {"-f", "demo.exe"});
    EXPECT_NE(listed.out.find("IMPORTED NAME LIST\nIndex  Name\n0001   " + std::string(254, 'N') + "\n"),
              std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find("1 files found.\n"), std::string::npos);

    dir.Put("demo.exe", WithImportedName(255));
    // The mask matches this file as well and -r takes in its directory, so its absence from the
    // output shows that the run stopped.
    dir.Put("sub/later.exe", fixtures::MakeMz(0));
    const auto ended = RunPelmont(dir.path(), {"-r", "-f", "*.exe"});
    const std::string last = dir.path() + "/demo.exe: BAD NAME!\n";
    // Has to stop the test: with a shorter output the unsigned subtraction below would wrap and
    // substr would throw.
    ASSERT_GE(ended.out.size(), last.size()) << ended.out;
    EXPECT_EQ(ended.out.substr(ended.out.size() - last.size()), last) << ended.out;
    EXPECT_EQ(ended.out.find("later.exe"), std::string::npos) << ended.out;
    EXPECT_EQ(ended.out.find("IMPORTED NAME LIST"), std::string::npos) << ended.out;
    EXPECT_EQ(ended.status, 1);
}

TEST(NeNames, LengthByteOf255InTheSeedEndsTheRun) {
    fixtures::Bytes big = fixtures::MakeNe();
    ASSERT_GT(big.size(), 165u);
    // The imported names start at 0x40 + 0x64 = 164 with the empty name, so the next length byte
    // is at 165.
    big[165] = 0xFF;  // the length byte of the seed's first imported name
    ScratchDir dir;
    dir.Put("big.exe", big);
    const auto r = RunPelmont(dir.path(), {"-f", "big.exe"});
    EXPECT_NE(r.out.find(dir.path() + "/big.exe: BAD NAME!\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("files found."), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 1);
}

// The chain walk on its own: a segment of 0x110 bytes with links written in.
class ChainWalk : public ::testing::Test {
protected:
    void SetUp() override {
        // The data starts out as zeros and a chain ends with a link of 0xFFFF, so a test has to
        // write the end link itself.
        data_.assign(0x110, 0);
        // A fatal failure here keeps the test body from running without a stream. ctx_ only
        // borrows the stream; out_ owns it and, being declared before ctx_, is destroyed after it.
        ASSERT_TRUE(out_);
        ctx_.out = out_.get();
    }
    // Stores a link as two bytes, low byte first, so at may be 0x10E at most in the 0x110 bytes.
    void Link(std::size_t at, std::uint16_t to) {
        data_[at] = static_cast<std::uint8_t>(to);
        data_[at + 1] = static_cast<std::uint8_t>(to >> 8);
    }
    std::string Output() { return out_.Text(); }
    std::vector<std::uint8_t> data_;
    testing_support::ScratchStream out_;
    pelmont::Context ctx_;
};

// The locations are 0x10, 0x40 and 0x100. Only the middle one gets a line of its own; the start
// and the end appear in the summary, the end in hex and in decimal, followed by the count of 3 and
// the label passed in.
TEST_F(ChainWalk, ReturnsTheLastLocation) {
    Link(0x10, 0x40);
    Link(0x40, 0x100);
    Link(0x100, 0xFFFF);
    EXPECT_EQ(pelmont::FollowChainAt(data_, 0x10, "X.1", ctx_), 0x100);
    EXPECT_EQ(Output(), "              0x0040\n      0x0010        0x0100 0256      003 -> X.1\n");
    EXPECT_FALSE(ctx_.failed);
}

// A location needs two bytes: 0x10E and 0x10F are the last two of the 0x110, so this link is just
// inside.
TEST_F(ChainWalk, LastWordOfTheDataIsReachable) {
    Link(0x10, 0x10E);
    Link(0x10E, 0xFFFF);
    EXPECT_EQ(pelmont::FollowChainAt(data_, 0x10, "X", ctx_), 0x10E);
}

// At 0x10F the second byte would be at 0x110, outside the data. The walk does not read it, returns
// the last location it could use, marks the context as failed and prints the start in hex and
// decimal instead of a summary. The error line is read back from ctx_.out.
TEST_F(ChainWalk, LinkHalfOutsideTheDataOverflows) {
    Link(0x10, 0x10F);
    EXPECT_EQ(pelmont::FollowChainAt(data_, 0x10, "X", ctx_), 0x10);
    EXPECT_EQ(Output(), "FollowChainAt 0x10 16 OVERFLOW ERROR\n");
    EXPECT_TRUE(ctx_.failed);
}

// The shortest cycle: the first link already leads back to the start, so no location line comes
// before the error.
TEST_F(ChainWalk, SelfLinkIsACycle) {
    Link(0x20, 0x20);
    EXPECT_EQ(pelmont::FollowChainAt(data_, 0x20, "X", ctx_), 0x20);
    EXPECT_EQ(Output(), "FollowChainAt 0x20 32 LOOP ERROR\n");
}

TEST_F(ChainWalk, LongCycleEnds) {
    // The links run from 2 in steps of 2 up to 0x100 and from there back to 2, a cycle of 128
    // locations.
    for (std::size_t p = 2; p < 0x100; p += 2) Link(p, static_cast<std::uint16_t>(p + 2));
    Link(0x100, 0x0002);
    pelmont::FollowChainAt(data_, 0x02, "X", ctx_);
    const std::string out = Output();
    // The error must follow directly behind the line for 0x100, so the walk goes once round the
    // whole cycle and stops when it would come back to the start.
    EXPECT_NE(out.find("              0x0100\nFollowChainAt 0x2 2 LOOP ERROR\n"), std::string::npos) << out;
}

}  // namespace
