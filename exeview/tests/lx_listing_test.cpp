// The LX listing of a synthetic file with every kind of table and fixup, compared with
// listings written out by hand; damaged LX files.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixtures.h"
#include "run_tool.h"

namespace {

using testing_support::Right40;
using testing_support::RunPelmont;
using testing_support::ScratchDir;
using testing_support::Section;

// Runs the pelmont tool on an LX image from fixtures::MakeLx and compares its output with text
// held here. The whole listing is HeaderListing, kObjects, kNamesAndResources and kFixups in that
// order; with -dumpsegs the page dumps follow the fixups. The damage tests patch or cut a new copy
// of the image, so they rest on its layout: the LX header is at 0x40 and offsets such as ObjTblOfs
// count from there. A change to the fixture's layout therefore changes the numbers here too.
const std::string kObjects =
    "\nObject and Object Page Tables\n"
    "\tObject 1, Size 8192, Addr 65536, Flags 2005, PgTableInd 1, NumPgs 2, Rsv0\n"
    "\t\t\tREAD, EXECUTE, 32-BIT, \n"
    "\tPAGES:\tNumber\tOffset\t\tSize\tFlags\n"
    "\t\t 1\t0 (0x0)\t32\tLegal Physical Page - 0000\n"
    "\t\t 2\t2 (0x2)\t16\tLegal Physical Page - 0000\n"
    "\n"
    "\tObject 2, Size 4096, Addr 131072, Flags 2003, PgTableInd 4, NumPgs 1, Rsv0\n"
    "\t\t\tREAD, WRITE, 32-BIT, \n"
    "\tPAGES:\tNumber\tOffset\t\tSize\tFlags\n"
    "\t\t 4\t0 (0x0)\t8\tIterated Data Page - 0001\n"
    "\n"
    "\tObject 3, Size 4096, Addr 196608, Flags 100, PgTableInd 3, NumPgs 1, Rsv0\n"
    "\t\t\tZEROFILLED, \n"
    "\tPAGES:\tNumber\tOffset\t\tSize\tFlags\n"
    "\t\t 3\t0 (0x0)\t0\tZero Filled Page - 0003\n"
    "\n"
    "\tObject 4, Size 0, Addr 262144, Flags 0, PgTableInd 0, NumPgs 0, Rsv0\n"
    "\t\t\t\n"
    "\n";

// A bad resource type does not drop the row: the second resource has type 20 and is listed with
// BAD TYPE beside the number.
const std::string kNamesAndResources =
    "\nResident Name Table\n"
    "\tOrdinal\tName\n"
    "\t0\tLXMOD\n"
    "\nNon Resident Name Table\n"
    "\tOrdinal\t\tName\n"
    "\t0\tLXDESC\n"
    "\nImported Modules\n"
    "\tDOSCALLS\n"
    "\tMSGLIB\n"
    "\nImported Procedures\n"
    "\tDosOpen\n"
    "\tDosClose\n"
    "\nResources\n"
    "\tName_id\tSize\tObject\tOffset\t\tType_id\n"
    "\t1\t100\t2\t64 (0x40)\t(2) BITMAP\n"
    "\t7\t5\t1\t0 (0x0)\t(20) BAD TYPE\n";

// Pages 3 and 4 share a fixup-page value: the first of them names the page.
const std::string kFixups =
    "\nFixups\n"
    "Type             \tTarget\tSource\n"
    "Internal        \t1.0010\t2.1234\n"
    "Internal        \t1.0020\t1.00012345\n"
    "Internal        \t1.0030\t2\n"
    "Import by ordinal\t2.4\tDOSCALLS.85 Additive = 16\n"
    "Import by ordinal\n"
    "Import by name\t2.c\tmod 2.proc_nm_ofs 1\tadditive 65536\n"
    "Import by entry\t3.3\tord 9\tadditive 2\n"
    "\t\t\toffset list[0] = 0x0100\n"
    "\t\t\toffset list[1] = 0x0200\n"
    "\t\t\toffset list[2] = 0x0300\n"
    "Import by entry\t3.40\tord 10\n";

// The first six lines have formats of their own. The other 41 fields are 32-bit values printed in
// file order, the first at header byte 12, so field n, counted from 0, is at 12 + 4n. DataPgOfs is
// number 29 and therefore at 128, the place the damage cases patch as h + 128.
std::string HeaderListing() {
    // The offsets follow from the sizes of the tables before them, so they change together. The
    // header ends at 12 + 41 * 4 = 176, where the object table starts; four objects of 24 bytes
    // lead to 272, four page entries of 8 bytes to 304 and two resources of 14 bytes to 332.
    // DataPgOfs and NResNameTblOfs count from the start of the file instead.
    const std::vector<std::pair<const char*, const char*>> words = {
        {"ModuleVersion", "0 (0x0)"},
        {"ModFlags", "784 (0x310)"},
        {"ModNumPgs", "3 (0x3)"},
        {"EIPObjNum", "1 (0x1)"},
        {"EIP", "16 (0x10)"},
        {"ESPObjNum", "2 (0x2)"},
        {"Esp", "4096 (0x1000)"},
        {"PgSize", "4096 (0x1000)"},
        {"PgOfsShift", "4 (0x4)"},
        {"FixupSectionSize", "0 (0x0)"},
        {"FixupCksum", "0 (0x0)"},
        {"LdrSecSize", "0 (0x0)"},
        {"LdrSecCksum", "0 (0x0)"},
        {"ObjTblOfs", "176 (0xb0)"},
        {"NumObjects", "4 (0x4)"},
        {"ObjPgTblOfs", "272 (0x110)"},
        {"ObjIterPgsOfs", "640 (0x280)"},
        {"RscTblOfs", "304 (0x130)"},
        {"NumRscTblEnt", "2 (0x2)"},
        {"ResNameTblOfs", "332 (0x14c)"},
        {"EntryTblOfs", "341 (0x155)"},
        {"ModDirOfs", "0 (0x0)"},
        {"NumModDirs", "0 (0x0)"},
        {"FixupPgTblOfs", "352 (0x160)"},
        {"FixupRecTblOfs", "372 (0x174)"},
        {"ImpModTblOfs", "437 (0x1b5)"},
        {"NumImpModEnt", "2 (0x2)"},
        {"ImpProcTblOfs", "453 (0x1c5)"},
        {"PerPgCksumOfs", "0 (0x0)"},
        {"DataPgOfs", "576 (0x240)"},
        {"NumPreloadPg", "0 (0x0)"},
        {"NResNameTblOfs", "656 (0x290)"},
        {"NResNameTblLen", "10 (0xa)"},
        {"NResNameTblCksum", "0 (0x0)"},
        {"AutoDSObj", "0 (0x0)"},
        {"DebugInfoOfs", "0 (0x0)"},
        {"DebugInfoLen", "0 (0x0)"},
        {"NumInstPreload", "0 (0x0)"},
        {"NumInstDemand", "0 (0x0)"},
        {"HeapSize", "0 (0x0)"},
        {"StackSize", "16384 (0x4000)"},
    };
    // 0x584c is the letters L and X read as one little-endian word.
    std::string s = Right40("magic") + " - LX (0x584c)\n" + Right40("Byte Order") + " - LITTLE ENDIAN 0 (0x0)\n" +
                    Right40("Word Order") + " - LITTLE ENDIAN 0 (0x0)\n" + Right40("Exe Format Level") +
                    " - 0 (0x0)\n" + Right40("Cpu Type") + " - 80386+ 2 (0x2)\n" + Right40("OSType") +
                    " - OS/2 1 (0x1)\n";
    for (const auto& [label, value] : words) s += Right40(label) + " - " + value + "\n";
    // ModFlags 0x310 has three bits set, 0x10, 0x100 and 0x200, yet four lines are expected: the
    // names do not each stand for a bit of their own.
    s += "Module flag MODF_INTERNALFIX set\n"
         "Module flag MODF_NOWINCOMPAT set\n"
         "Module flag MODF_WINCOMPAT set\n"
         "Module flag MODF_USESWINAPIU set\n";
    return s;
}

TEST(LxListing, WholeListing) {
    ScratchDir dir;
    dir.Put("demo.dll", fixtures::MakeLx());
    // The mask is in capitals and the file name is not, so the match has to ignore case.
    const auto r = RunPelmont(dir.path(), {"-f", "*.DLL"});
    const std::string expected = dir.path() + "/demo.dll is type LX!\n" + "xxx   Reading LX executable header.\n" +
                                 HeaderListing() + kObjects + kNamesAndResources + kFixups + "1 files found.\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.status, 0);
}

TEST(LxListing, PageDumpsCountFromTheObjectStart) {
    ScratchDir dir;
    dir.Put("demo.dll", fixtures::MakeLx());
    const auto r = RunPelmont(dir.path(), {"-dumpsegs", "-f", "demo.dll"});
    const std::string page_head = "\tPAGE:\tNumber\tOffset\t\tSize\tFlags\n";
    const std::string expected =
        "\tObject 1, Size 8192, Addr 65536, Flags 2005, PgTableInd 1, NumPgs 2, Rsv0\n"
        "\t\t\tREAD, EXECUTE, 32-BIT, \n"
        "\tObject 1, relative page 1\n" +
        page_head +
        "\t\t 1\t0 (0x0)\t32\tLegal Physical Page - 0000\n"
        "00000000  41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50     ABCDEFGHIJKLMNOP\n"
        "00000010  51 52 53 54 55 56 57 58 59 5a 30 31 32 33 34 35     QRSTUVWXYZ012345\n"
        "\n"
        "\tObject 1, relative page 2\n" +
        page_head +
        "\t\t 2\t2 (0x2)\t16\tLegal Physical Page - 0000\n"
        "00001000  70 61 67 65 20 74 77 6f 01 02 03 04 05 06 07 08     page two        \n"
        "\n"
        "\n"
        "\tObject 2, Size 4096, Addr 131072, Flags 2003, PgTableInd 4, NumPgs 1, Rsv0\n"
        "\t\t\tREAD, WRITE, 32-BIT, \n"
        "\tObject 2, relative page 1\n" +
        page_head +
        "\t\t 4\t0 (0x0)\t8\tIterated Data Page - 0001\n"
        "00000000  69 74 65 72 61 74 65 64 ?? ?? ?? ?? ?? ?? ?? ??     iterated\n"
        "\n"
        "\n"
        "\tObject 3, Size 4096, Addr 196608, Flags 100, PgTableInd 3, NumPgs 1, Rsv0\n"
        "\t\t\tZEROFILLED, \n"
        "\tObject 3, relative page 1\n" +
        page_head +
        "\t\t 3\t0 (0x0)\t0\tZero Filled Page - 0003\n"
        "\n"
        "\tObject 4, Size 0, Addr 262144, Flags 0, PgTableInd 0, NumPgs 0, Rsv0\n"
        "\t\t\t\n"
        "\n"
        "1 files found.\n";
    const std::size_t after_fixups = r.out.find(kFixups);
    // The test has to stop here when the text is missing: npos plus the size would wrap round to a
    // small offset and compare an unrelated part of the output.
    ASSERT_NE(after_fixups, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(after_fixups + kFixups.size()), expected);
}

// -type takes precedence over -dumpsegs: only the type line and the count are printed.
TEST(LxListing, TypeOnlyListsNothing) {
    ScratchDir dir;
    dir.Put("demo.dll", fixtures::MakeLx());
    const auto r = RunPelmont(dir.path(), {"-type", "-dumpsegs", "-f", "demo.dll"});
    EXPECT_EQ(r.out, dir.path() + "/demo.dll is type LX!\n1 files found.\n");
}

// One way to damage the image. With cut set, value is not used. Each text in lines is searched for
// behind the match of the one before, so other output may stand between them.
struct LxDamage {
    const char* name;
    std::size_t at;  // file offset patched with a 32-bit value, or the length to cut to
    std::uint32_t value;
    bool cut;
    std::vector<std::string> lines;  // must appear in this order
};

TEST(LxDamage, DamagedTablesAreReportedAndTheRestListed) {
    // Position of the LX header in the file. A cut at h + 100 keeps PgSize at byte 40 and
    // ObjTblOfs at byte 64 but loses FixupPgTblOfs at byte 104, which is then listed as 0.
    const std::size_t h = 0x40;
    // The page case patches the second entry of the page table: 0x40 + 272 is 0x150, and one entry
    // of 8 bytes further is 0x158. The page offset 0x1000 shifted left by PgOfsShift 4 is 65536,
    // and DataPgOfs 576 added to it gives the 66112 of the message. The message counts pages from
    // 0, so page[1] is the listing's page 2.
    const LxDamage cases[] = {
        {"header cut short",
         h + 100,
         0,
         true,
         {"Can't read LX header.\n", Right40("PgSize") + " - 4096 (0x1000)\n", Right40("ObjTblOfs") + " - 176 (0xb0)\n",
          Right40("FixupPgTblOfs") + " - 0 (0x0)\n", "\nResident Name Table\n\tEMPTY\n", "\nFixups\n"}},
        {"nothing behind the signature",
         h + 2,
         0,
         true,
         {"Can't read LX header.\n", Right40("Cpu Type") + " - OTHER 0 (0x0)\n"}},
        {"object count beyond the file",
         h + 68,
         0xFFFF,
         false,
         {"LoadObjectTable error!\n", "\nResident Name Table\n\tOrdinal\tName\n\t0\tLXMOD\n"}},
        {"page behind the end",
         0x158,
         0x1000,
         false,
         {"Couldn't read page[1] at 66112, flags 0, size 16!!\n", "LoadPages error!\n", "\tDosClose\n"}},
        {"resource table behind the end",
         h + 80,
         0x100000,
         false,
         {"LoadResourceTable error!\n", "\nResources\n\tEMPTY\n"}},
        {"non-resident names behind the end", h + 136, 0x100000, false, {"\nNon Resident Name Table\n\tEMPTY\n"}},
        {"imported procedures without an end", h + 128, 0x100000, false, {"\tDosOpen\n\tDosClose\n"}},
    };
    for (const LxDamage& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so the damage of one does not carry over to the next.
        fixtures::Bytes b = fixtures::MakeLx();
        if (c.cut) {
            b.resize(c.at);
        } else {
            // Least significant byte first, as the header fields are stored.
            for (int i = 0; i < 4; ++i) b[c.at + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
        }
        ScratchDir dir;
        dir.Put("demo.dll", b);
        const auto r = RunPelmont(dir.path(), {"-dumpsegs", "-f", "demo.dll"});
        std::size_t pos = 0;
        for (const std::string& line : c.lines) {
            const std::size_t at = r.out.find(line, pos);
            ASSERT_NE(at, std::string::npos) << "missing: " << line << "\n" << r.out.substr(0, 6000);
            pos = at + line.size();
        }
        // The count line proves that the run went on to its end in spite of the damage.
        EXPECT_NE(r.out.find("1 files found.\n"), std::string::npos);
    }
}

TEST(LxDamage, UnreadableTableFailsTheRun) {
    fixtures::Bytes b = fixtures::MakeLx();
    // This is the third byte of RscTblOfs, which starts at 0x40 + 80, so 0x130 becomes 0x100130.
    b[0x40 + 82] = 0x10;  // resource table far behind the end
    ScratchDir dir;
    dir.Put("demo.dll", b);
    EXPECT_EQ(RunPelmont(dir.path(), {"-f", "demo.dll"}).status, 1);
}

// Overwrites in place and leaves a name's length byte alone, so a replacement must be as long as
// the old name or the bytes behind it change meaning. at() throws when the range leaves the image.
void Patch(fixtures::Bytes& b, std::size_t at, const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) b.at(at + i) = static_cast<std::uint8_t>(bytes[i]);
}

void Patch32(fixtures::Bytes& b, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(LxNames, ControlBytesInNamesAreShownEscaped) {
    // The module name passes its length of 8 because it ends in a zero byte: built from the plain
    // literal, the string would have seven characters and the final S of DOSCALLS would stay in
    // the file.
    fixtures::Bytes b = fixtures::MakeLx();
    Patch(b, 0x18D, "LX\x1b\x07\x7f");                // resident name, was LXMOD
    Patch(b, 0x1F6, std::string("DOS\x1b[2J\0", 8));  // imported module, was DOSCALLS
    Patch(b, 0x206, "Dos\x1bOpn");                    // imported procedure, was DosOpen
    Patch(b, 0x291, "LX\xff\xfeSC");                  // non-resident name, was LXDESC
    ScratchDir dir;
    dir.Put("demo.dll", b);
    const auto r = RunPelmont(dir.path(), {"-f", "demo.dll"});
    for (const char c : r.out) {
        // char may be signed; without the cast a byte such as 0xFF would be compared, and printed
        // on failure, as a negative number.
        const auto u = static_cast<unsigned char>(c);
        ASSERT_TRUE(u == '\t' || u == '\n' || (u >= 0x20 && u <= 0x7E)) << int{u};
    }
    // The patched module name is expected in two places, the module table and the fixup that
    // refers to it, so both have to escape it.
    for (const char* line :
         {"\nResident Name Table\n\tOrdinal\tName\n\t0\tLX\\x1b\\x07\\x7f\n",
          "\nNon Resident Name Table\n\tOrdinal\t\tName\n\t0\tLX\\xff\\xfeSC\n",
          "\nImported Modules\n\tDOS\\x1b[2J\\x00\n\tMSGLIB\n", "\nImported Procedures\n\tDos\\x1bOpn\n\tDosClose\n",
          "\tDOS\\x1b[2J\\x00."}) {  // the fixup by ordinal into it
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
    // Control bytes in a name do not count as damage.
    EXPECT_EQ(r.status, 0);
}

// A null error_line stands for a clean read: the output may not contain "error!" and the status
// must be 0. Otherwise the line must appear behind the file's path and the status must be 1.
struct LxCut {
    const char* name;
    std::size_t length;           // the file is cut to this length
    std::uint32_t nonres_length;  // NResNameTblLen, 10 in the fixture
    bool modules_behind_the_end;  // the imported module table moved to the file's end
    const char* error_line;       // the failure line, or null
    const char* listed;           // text of the listing
};

TEST(LxDamage, TableThatCannotBeReadInFullFailsTheRun) {
    // The fixture ends with the non-resident names: 0x290 to 0x299, the end byte included.
    const LxCut cases[] = {
        {"whole file", 0x29A, 10, false, nullptr, "\tOrdinal\t\tName\n\t0\tLXDESC\n"},
        {"table behind the end", 0x290, 10, false, "LoadNonResidentNameTable error!\n", "Name Table\n\tEMPTY\n"},
        {"table far behind the end", 0x288, 10, false, "LoadNonResidentNameTable error!\n", "Name Table\n\tEMPTY\n"},
        {"name cut", 0x295, 10, false, "LoadNonResidentNameTable error!\n", "Name Table\n\tEMPTY\n"},
        {"end byte missing", 0x299, 10, false, "LoadNonResidentNameTable error!\n", "\t0\tLXDESC\n"},
        {"table complete without its end byte", 0x299, 9, false, nullptr, "\t0\tLXDESC\n"},
        {"imported modules behind the end", 0x29A, 10, true, "LoadImportedModuleTable error!\n",
         "\nImported Modules\n\tEMPTY\n"},
    };
    for (const LxCut& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::Bytes b = fixtures::MakeLx();
        Patch32(b, 0x40 + 140, c.nonres_length);
        if (c.modules_behind_the_end) {
            // Both offsets count from the header, hence the subtraction; 0x29A is the first
            // position behind the fixture's last byte.
            Patch32(b, 0x40 + 108, 0x29A - 0x40);  // no fixup records: they end where the modules begin
            Patch32(b, 0x40 + 112, 0x29A - 0x40);
        }
        b.resize(c.length);
        ScratchDir dir;
        dir.Put("demo.dll", b);
        const auto r = RunPelmont(dir.path(), {"-f", "demo.dll"});
        EXPECT_NE(r.out.find(c.listed), std::string::npos) << r.out;
        if (c.error_line != nullptr) {
            EXPECT_NE(r.out.find(dir.path() + "/demo.dll: " + c.error_line), std::string::npos) << r.out;
            EXPECT_EQ(r.status, 1);
        } else {
            EXPECT_EQ(r.out.find("error!"), std::string::npos) << r.out;
            EXPECT_EQ(r.status, 0);
        }
    }
}

TEST(LxFixups, RecordLimitHoldsTheFirst2000) {
    // 2100 internal fixups of 5 bytes each (source type 2, one-byte object).
    fixtures::Image img;
    const fixtures::Bytes base = fixtures::MakeLx();
    // The fixture is copied before anything else is written, since a later copy would undo the
    // patched header fields. Image fills the gap up to 0x1000 with zeros.
    for (std::size_t i = 0; i < base.size(); ++i) img.U8(i, base[i]);
    const std::size_t table = 0x1000;
    // Each record carries its own index as source offset, which makes its place visible in the
    // listing: 1999 is shown as 07cf and 2000 would be 07d0.
    for (std::size_t i = 0; i < 2100; ++i)
        img.U8(table + 5 * i, 0x02).U8(table + 5 * i + 1, 0).U16(table + 5 * i + 2, i).U8(table + 5 * i + 4, 1);
    // The module table offset also marks the end of the records, 5 * 2100 = 10500 bytes behind
    // their start. The image ends there too, so the module count has to become 0.
    img.U32(0x40 + 108, table - 0x40).U32(0x40 + 112, table - 0x40 + 5 * 2100);
    img.U32(0x40 + 116, 0);
    ScratchDir dir;
    dir.Put("demo.dll", img.bytes());
    const auto r = RunPelmont(dir.path(), {"-f", "demo.dll"});
    const std::string file = dir.path() + "/demo.dll: ";
    // The first record too many ends the loading with these three lines; the 2000 records already
    // held are still listed.
    EXPECT_NE(r.out.find(file + "loop = 2000 exceeded uMaxItems = 2000\n" + file + "AddStructToList  ERROR\n" + file +
                         "LoadFixupRecordTable error!\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("Internal        \t1.07cf\t1\n"), std::string::npos);  // record 1999
    EXPECT_EQ(r.out.find("Internal        \t1.07d0\t1\n"), std::string::npos);  // record 2000 is not kept
}

}  // namespace
