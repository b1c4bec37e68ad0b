// Synthetic executables at fixed, hand-computed offsets (the tests' expected listings
// name these offsets).
#include "fixtures.h"

#include <fstream>

namespace fixtures {

Image& Image::U8(std::size_t at, std::uint32_t v) {
    Reach(at + 1);
    bytes_[at] = static_cast<std::uint8_t>(v);
    return *this;
}
Image& Image::U16(std::size_t at, std::uint32_t v) {
    Reach(at + 2);
    for (int i = 0; i < 2; ++i) bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    return *this;
}
Image& Image::U32(std::size_t at, std::uint32_t v) {
    Reach(at + 4);
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    return *this;
}
Image& Image::Text(std::size_t at, const std::string& s) {
    Reach(at + s.size());
    for (std::size_t i = 0; i < s.size(); ++i) bytes_[at + i] = static_cast<std::uint8_t>(s[i]);
    return *this;
}
std::size_t Image::Name(std::size_t at, const std::string& s) {
    U8(at, static_cast<std::uint32_t>(s.size()));
    Text(at + 1, s);
    return at + 1 + s.size();
}

namespace {

void MzHeader(Image& img, std::uint32_t lfanew, std::uint16_t relocs) {
    img.Text(0, "MZ");
    img.U16(2, 0x90);     // bytes in last page
    img.U16(4, 3);        // pages
    img.U16(6, relocs);   // relocation count
    img.U16(8, 4);        // header paragraphs
    img.U16(10, 0x10);    // minalloc
    img.U16(12, 0xFFFF);  // maxalloc
    img.U16(14, 0x20);    // ss
    img.U16(16, 0xB8);    // sp
    img.U16(18, 0xBEEF);  // checksum
    img.U16(20, 0x0100);  // ip
    img.U16(22, 0x0002);  // cs
    img.U16(24, 0x40);    // relocation table
    img.U16(26, 0);       // overlay
    img.U16(36, 0x1234);  // OEM id
    img.U32(60, lfanew);
}

}  // namespace

Bytes MakeMz(std::uint32_t lfanew, const std::string& signature, std::uint16_t relocs, std::uint16_t relocs_present) {
    Image img;
    MzHeader(img, lfanew, relocs);
    img.Resize(64);
    for (std::uint16_t i = 0; i < relocs_present; ++i) img.U16(0x40 + 4u * i, 0x10u * i).U16(0x42 + 4u * i, 1);
    if (!signature.empty()) {
        img.Text(lfanew, signature);
        img.Resize(lfanew + 0x40);
    }
    return img.bytes();
}

Bytes MakeNe(std::uint16_t entry_table_size) {
    Image img;
    const std::size_t h = 0x40;
    MzHeader(img, h, 0);
    img.Text(h, "NE");
    img.U8(h + 2, 5).U8(h + 3, 10);                     // linker version, revision
    img.U16(h + 4, 0x78).U16(h + 6, entry_table_size);  // entry table
    img.U32(h + 8, 0x12345678);                         // crc
    img.U16(h + 12, 0x0302);                            // flags
    img.U16(h + 14, 2).U16(h + 16, 0x400).U16(h + 18, 0x800);
    img.U16(h + 20, 0x10).U16(h + 22, 1).U16(h + 24, 0).U16(h + 26, 2);  // ip cs sp ss
    img.U16(h + 28, 2).U16(h + 30, 2).U16(h + 32, 13);                   // cseg cmod cbnrestab
    img.U16(h + 34, 0x40).U16(h + 36, 0x50).U16(h + 38, 0x50).U16(h + 40, 0x60).U16(h + 42, 0x64);
    img.U32(h + 44, 0xCC);                             // non-resident names, file offset
    img.U16(h + 48, 1).U16(h + 50, 4).U16(h + 52, 0);  // cmovent align cres
    img.U8(h + 54, 0x02).U8(h + 55, 0x01).U8(h + 62, 0x00).U8(h + 63, 0x03);

    // Segment table at 0x80: code at 0x100 with relocations, read-only data at 0x300.
    img.U16(0x80, 0x10).U16(0x82, 0x120).U16(0x84, 0x0100).U16(0x86, 0x120);
    img.U16(0x88, 0x30).U16(0x8A, 0x10).U16(0x8C, 0x0C81).U16(0x8E, 0x10);
    // Resident names at 0x90.
    std::size_t p = img.Name(0x90, "DEMO");
    img.U16(p, 0);
    p = img.Name(p + 2, "ENTRY");
    img.U16(p, 1).U8(p + 2, 0);
    // Module references at 0xA0: KERNEL, GDI.
    img.U16(0xA0, 1).U16(0xA2, 8);
    // Imported names at 0xA4: empty name, then KERNEL (1), GDI (8), MyProc1 (12).
    img.U8(0xA4, 0);
    p = img.Name(0xA5, "KERNEL");
    p = img.Name(p, "GDI");
    img.Name(p, "MyProc1");
    // Entry table at 0xB8: 5 empty, 2 fixed in segment 1, 1 moveable in segment 2, end.
    img.U8(0xB8, 5).U8(0xB9, 0);
    img.U8(0xBA, 2).U8(0xBB, 1);
    img.U8(0xBC, 1).U16(0xBD, 0x10).U8(0xBF, 3).U16(0xC0, 0x20);
    img.U8(0xC2, 1).U8(0xC3, 0xFF);
    img.U8(0xC4, 1).U8(0xC5, 0xCD).U8(0xC6, 0x3F).U8(0xC7, 2).U16(0xC8, 0x30);
    img.U8(0xCA, 0).U8(0xCB, 0);
    // Non-resident names at 0xCC.
    p = img.Name(0xCC, "DEMO TEST");
    img.U16(p, 0).U8(p + 2, 0);

    // Segment 1 data: chains 0x10 -> 0x40 -> 0x100 (end), 0x50 (end), 0x60 <-> 0x70 (cycle),
    // 0x80 (word 0), 0x90 (end).
    const std::size_t s1 = 0x100;
    img.U16(s1 + 0x10, 0x40).U16(s1 + 0x40, 0x100).U16(s1 + 0x100, 0xFFFF);
    img.U16(s1 + 0x50, 0xFFFF);
    img.U16(s1 + 0x60, 0x70).U16(s1 + 0x70, 0x60);
    img.U16(s1 + 0x80, 0);
    img.U16(s1 + 0x90, 0xFFFF);
    // Relocation block at 0x220.
    struct Rel {
        std::uint8_t target, source;
        std::uint16_t offset, module, ordinal;
    };
    const Rel rels[] = {
        {3, 0, 0x10, 2, 0x30},   // internal, segment 2 offset 0x30
        {2, 1, 0x50, 1, 102},    // KERNEL ordinal 102
        {5, 2, 0x60, 2, 12},     // GDI.MyProc1
        {11, 3, 0x200, 3, 99},   // OS fixup, past the segment's end
        {13, 4, 0x80, 0xFF, 8},  // additive internal, moveable entry 8
        {0, 1, 0x90, 5, 7},      // unknown address type, missing module
    };
    img.U16(0x220, 6);
    std::size_t r = 0x222;
    for (const Rel& rel : rels) {
        img.U8(r, rel.target)
            .U8(r + 1, rel.source)
            .U16(r + 2, rel.offset)
            .U16(r + 4, rel.module)
            .U16(r + 6, rel.ordinal);
        r += 8;
    }
    // Segment 2 data at 0x300.
    img.Text(0x300, "read-only data..");
    return img.bytes();
}

Bytes MakeLx() {
    Image img;
    const std::size_t h = 0x40;
    MzHeader(img, h, 0);
    img.Text(h, "LX");
    img.U8(h + 2, 0).U8(h + 3, 0).U32(h + 4, 0);
    img.U16(h + 8, 2).U16(h + 10, 1);  // 80386, OS/2
    img.U32(h + 16, 0x310);            // module flags
    img.U32(h + 20, 3);                // ModNumPgs (not used for loading)
    img.U32(h + 24, 1).U32(h + 28, 0x10).U32(h + 32, 2).U32(h + 36, 0x1000);
    img.U32(h + 40, 0x1000).U32(h + 44, 4);  // page size, page offset shift

    // Object table (header offset 0xB0, file 0xF0), four objects of 24 bytes.
    img.U32(h + 64, 0xB0).U32(h + 68, 4);
    struct Obj {
        std::uint32_t size, base, flags, index, count;
    };
    const Obj objs[] = {
        {0x2000, 0x10000, 0x2005, 1, 2},
        {0x1000, 0x20000, 0x2003, 4, 1},
        {0x1000, 0x30000, 0x0100, 3, 1},
        {0, 0x40000, 0, 0, 0},
    };
    std::size_t o = 0xF0;
    for (const Obj& ob : objs) {
        img.U32(o, ob.size).U32(o + 4, ob.base).U32(o + 8, ob.flags).U32(o + 12, ob.index).U32(o + 16, ob.count);
        o += 24;
    }
    // Object page table (header 0x110, file 0x150): four pages.
    img.U32(h + 72, 0x110);
    img.U32(0x150, 0).U16(0x154, 0x20).U16(0x156, 0);  // page 1: data at 0x200
    img.U32(0x158, 2).U16(0x15C, 0x10).U16(0x15E, 0);  // page 2: data at 0x220
    img.U32(0x160, 0).U16(0x164, 0).U16(0x166, 3);     // page 3: zero filled
    img.U32(0x168, 0).U16(0x16C, 8).U16(0x16E, 1);     // page 4: iterated, at 0x280
    img.U32(h + 76, 0x280);                            // iterated pages, file offset
    // Resource table (header 0x130, file 0x170): two entries of 14 bytes.
    img.U32(h + 80, 0x130).U32(h + 84, 2);
    img.U16(0x170, 2).U16(0x172, 1).U32(0x174, 100).U16(0x178, 2).U32(0x17A, 0x40);
    img.U16(0x17E, 20).U16(0x180, 7).U32(0x182, 5).U16(0x186, 1).U32(0x188, 0);
    // Resident names (header 0x14C, file 0x18C).
    img.U32(h + 88, 0x14C);
    std::size_t p = img.Name(0x18C, "LXMOD");
    img.U16(p, 0).U8(p + 2, 0);  // ends at 0x195
    img.U32(h + 92, 0x155);      // entry table (not loaded)
    // Fixup page table (header 0x160, file 0x1A0): five values.
    img.U32(h + 104, 0x160);
    const std::uint32_t fixup_pages[] = {0, 22, 48, 48, 65};
    for (int i = 0; i < 5; ++i) img.U32(0x1A0 + 4u * i, fixup_pages[i]);
    // Fixup records (header 0x174, file 0x1B4), 65 bytes.
    img.U32(h + 108, 0x174);
    const std::uint8_t records[] = {
        0x07, 0x00, 0x10, 0x00, 0x02, 0x34, 0x12,                                // internal, 16-bit offset
        0x07, 0x10, 0x20, 0x00, 0x01, 0x45, 0x23, 0x01, 0x00,                    // internal, 32-bit offset
        0x02, 0x40, 0x30, 0x00, 0x02, 0x00,                                      // internal selector, 16-bit object
        0x07, 0x85, 0x04, 0x00, 0x01, 0x55, 0x10, 0x00,                          // by ordinal, 8-bit ordinal, additive
        0x07, 0x01, 0x08, 0x00, 0x05, 0x2C, 0x01,                                // by ordinal, module 5 missing
        0x07, 0x26, 0x0C, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00,        // by name, 32-bit additive
        0x27, 0x07, 0x03, 0x09, 0x02, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03,  // entry, list of 3
        0x07, 0x03, 0x40, 0x00, 0x0A,                                            // entry
    };
    static_assert(sizeof records == 65);
    for (std::size_t i = 0; i < sizeof records; ++i) img.U8(0x1B4 + i, records[i]);
    // Imported modules (header 0x1B5, file 0x1F5).
    img.U32(h + 112, 0x1B5).U32(h + 116, 2);
    p = img.Name(0x1F5, "DOSCALLS");
    p = img.Name(p, "MSGLIB");  // ends at 0x205
    // Imported procedures (header 0x1C5, file 0x205), running up to the data pages at 0x240.
    img.U32(h + 120, 0x1C5);
    p = img.Name(0x205, "DosOpen");
    p = img.Name(p, "DosClose");
    img.U32(h + 128, 0x240);  // data pages, file offset
    // Page data: page 1 at 0x240, page 2 at 0x240 + (2 << 4) = 0x260, page 4 at 0x280.
    img.Text(0x240, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    img.Text(0x260, "page two\x01\x02\x03\x04\x05\x06\x07\x08");
    img.Text(0x280, "iterated");
    // Non-resident names (file 0x290), bounded by 10 entries.
    img.U32(h + 136, 0x290).U32(h + 140, 10);
    p = img.Name(0x290, "LXDESC");
    img.U16(p, 0).U8(p + 2, 0);
    img.U32(h + 172, 0x4000);  // stack size
    return img.bytes();
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace fixtures
