// The listing of damaged and cut structures: counts and sizes past the end of the 4096
// bytes copied stop the walk there, and the extension's optional parts follow the size.
// Each copy is a heap block of its exact length, so a read past it fails under the sanitizers.
#include <gtest/gtest.h>

#include <sstream>

#include "fixture.h"
#include "import_listing.h"

namespace {

using dorvik_test::Bytes;
using dorvik_test::ByteWriter;

constexpr std::size_t kCopy = 4096;

// A head with no frames, the size field set, and the rest of the copy filled after `tail`.
Bytes Copy(unsigned size, const ByteWriter& tail, std::uint8_t fill = 0) {
    ByteWriter w = dorvik_test::StructureHead(0, 0, 1, 0, {}, 0);
    w.Append(tail.bytes());
    w.Fill(kCopy - w.size(), fill);
    Bytes b = w.bytes();
    b.resize(kCopy);
    b[2] = static_cast<std::uint8_t>(size);
    b[3] = static_cast<std::uint8_t>(size >> 8);
    return b;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string Decode(const Bytes& copy) {
    return dorvik::DumpImportStruct(copy, 0x123400, false, false);
}

// Everything from the first line that starts with `from`.
std::string From(const std::string& text, const std::string& from) {
    const std::size_t at = text.find("\n" + from);
    return at == std::string::npos ? "" : text.substr(at + 1);
}

TEST(DorvikDecoder, CountsPastTheCopyStopAtItsEnd) {
    {
        SCOPED_TRACE("255 umbinfo records: 231 fit after offset 396");
        const std::string out = Decode(Copy(0xFFFF, ByteWriter().U8(255)));
        EXPECT_EQ(Count(out, "\numbinfo["), 231u);
        EXPECT_EQ(Lines(out).back(), "umbinfo[230]:00000000 00000000 00000000 00000000");
        EXPECT_EQ(out.find("EMS handle"), std::string::npos);
    }
    {
        SCOPED_TRACE("255 EMS handles: 231 fit after offset 397");
        const std::string out = Decode(Copy(0xFFFF, ByteWriter().U8(0).U8(255), 'A'));
        EXPECT_EQ(Count(out, "\nEMS handle "), 231u);
        EXPECT_EQ(Lines(out).back(), "EMS handle 65: name=\"AAAAAAAA\", 16705 EMS pages, pagemap at 41414141");
        EXPECT_EQ(out.find("realmode"), std::string::npos);
    }
    {
        SCOPED_TRACE("255 XMS records after 255 free page lists: 137 fit");
        const std::string out =
            Decode(Copy(0xFFFF, ByteWriter().U8(0).U8(0).Fill(8, 0).U8(255).Fill(255 * 8, 0).U8(255)));
        EXPECT_EQ(Count(out, "\nfree page list["), 255u);
        EXPECT_EQ(Count(out, "\nXMS handle "), 137u);
        EXPECT_EQ(Lines(out).back(), "XMS handle 0000:Win non-usable, 0 KB, at 00000000");
        EXPECT_EQ(out.find("# of umb free seg"), std::string::npos);
    }
}

// Lists that end 24 and 8 bytes before the end of the copy: maker fits in the first, neither
// text in the second.
TEST(DorvikDecoder, TextsPastTheCopyAreNotListed) {
    auto lists = [](unsigned xms, unsigned umb) {
        ByteWriter w;
        w.U8(0).U8(0).Fill(8, 0).U8(255).Fill(255 * 8, 0).U8(xms).Fill(xms * 12, 0).U8(umb).Fill(umb * 4, 0);
        return w;
    };
    ByteWriter maker_fits = lists(135, 1);
    maker_fits.Text("ABC", 20).Text("DEF", 4);
    const std::string fits = Decode(Copy(0xFFFF, maker_fits));
    EXPECT_EQ(From(fits, "umb free seg:"), "umb free seg:0000, 0x0 paragraphs\nmaker:\"ABC\"\n");

    ByteWriter too_late = lists(136, 2);
    too_late.Text("ABCDEFGH", 8);
    const std::string late = Decode(Copy(0xFFFF, too_late));
    EXPECT_EQ(Lines(late).back(), "umb free seg:0000, 0x0 paragraphs");
    EXPECT_EQ(late.find("maker"), std::string::npos);
}

// The extension follows the size field: absent when the size ends at the handles, maker and
// product present as soon as one byte remains after the UMB free segments.
TEST(DorvikDecoder, SizeDecidesTheExtensionAndTheTexts) {
    ByteWriter tail;
    tail.U8(0).U8(0);  // no umbinfo, no handles: the structure's fixed part ends at 397
    tail.U16(0x0010).U16(0xC000).U32(0x00110000);
    tail.U8(1).U32(0x20).U32(4);
    tail.U8(1).U16(0x0002).U8(0x01).U8(0).U32(640).U32(0x00120000);
    tail.U8(1).U16(0xE000).U16(0x0800);  // ends at 397 + 8 + 9 + 13 + 5 = 432
    tail.Text("Maker Name Twenty Ch", 20).Text("\x01\x7f\x80\xff", 20);
    const std::string extension =
        "realmode int 67 vector:c000:0010\n"
        "hma_page_table_addr:00110000\n"
        "# of free page lists:1\n"
        "free page list[00]:page 00000020, 4 pages\n"
        "# of XMS info:1\n"
        "XMS handle 0002:Win usable, 640 KB, at 00120000\n"
        "# of umb free seg:1\n"
        "umb free seg:e000, 0x800 paragraphs\n";
    const std::string texts = "maker:\"Maker Name Twenty Ch\"\nproduct:\"\\x01\\x7f\\x80\\xff\"\n";
    struct SizeCase {
        unsigned size;
        std::string tail;  // from the line after "# of umbinfo:0"
    };
    const SizeCase cases[] = {
        {397, ""},
        {396, ""},
        {0, ""},
        {398, extension},
        {432, extension},
        {433, extension + texts},
        {472, extension + texts},
        {0x1000, extension + texts},
        {0xFFFF, extension + texts},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string out = Decode(Copy(c.size, tail));
        EXPECT_EQ(From(out, "# of umbinfo:0"), "# of umbinfo:0\n" + c.tail);
    }
}

TEST(DorvikDecoder, RawDumpCoversAtMostTheCopy) {
    const Bytes whole = Copy(0xFFFF, ByteWriter(), 0x5C);
    const std::string out = dorvik::DumpImportStruct(whole, 0x123400, true, false);
    const auto lines = Lines(out);
    ASSERT_EQ(lines.size(), 257u);
    EXPECT_EQ(lines[0], "sizeof EMM import struct:0xffff bytes");
    EXPECT_EQ(lines[256], "  1243f0: 5c 5c 5c 5c 5c 5c 5c 5c 5c 5c 5c 5c 5c 5c 5c 5c ");
    EXPECT_EQ(out.back(), '\n');

    EXPECT_EQ(dorvik::DumpImportStruct(Copy(0, ByteWriter()), 0x123400, true, true),
              "sizeof EMM import struct:0x0 bytes\n");
    EXPECT_EQ(dorvik::DumpImportStruct(Copy(1, ByteWriter()), 0xFFFFFFFF, true, true),
              "sizeof EMM import struct:0x1 bytes\nffffffff: 00 ");
}

// Copies shorter than the fixed part (the decoder alone; the program always copies 4096).
TEST(DorvikDecoder, ShortCopiesListWhatTheyHold) {
    const Bytes head = Copy(0x20, ByteWriter());
    EXPECT_EQ(Decode(Bytes()), "sizeof EMM import struct:0x0 bytes\n");
    EXPECT_EQ(Decode(Bytes(head.begin(), head.begin() + 9)), "sizeof EMM import struct:0x20 bytes\n");
    EXPECT_EQ(Decode(Bytes(head.begin(), head.begin() + 21)),
              "sizeof EMM import struct:0x20 bytes\nversion:0x1\nframe[0x00] (0000:0):\n");
    EXPECT_EQ(Lines(Decode(Bytes(head.begin(), head.begin() + 395))).back(), "frame[0x3f] (fc00:0):");
}

// On the machine: a structure whose counts run on, with other bytes right after its 4096.
TEST(DorvikDecoder, ProgramCopiesOnly4096Bytes) {
    Bytes image = Copy(0xFFFF, ByteWriter().U8(0).U8(255), 'A');
    image.resize(kCopy + 4096, 'Z');
    const dorvik_test::SimulatedMachine pc("class 2\ndevice EMMXXXX0\nioctl 00400000 0100\nentry 1000:0000", image,
                                           0x00400000);
    const auto r = pc.Run({});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Count(r.out, "\nEMS handle "), 231u);
    EXPECT_EQ(r.out.find('Z'), std::string::npos);
    const auto raw = pc.Run({"-r"});
    EXPECT_EQ(Count(raw.out, "41 "), kCopy - 397);
    EXPECT_EQ(raw.out.find("5a "), std::string::npos);
}

}  // namespace
