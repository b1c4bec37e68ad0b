// Raw and decoded listings of the import structure. The decoded walk goes field by field
// through a bounded cursor and stops where the copy ends; a record that does not fit whole
// is not printed.
#include "import_listing.h"

#include <algorithm>

#include "format.h"

namespace dorvik {

namespace {

constexpr int kFrames = 64;
// Each size must equal the bytes its reader consumes, because one Has call covers a whole record:
// a frame is 1+1+2+1+1 = 6, an EMS handle 1+1+8+2+4 = 16.
constexpr std::size_t kHeaderSize = 10, kFrameSize = 6, kUmbInfoSize = 16, kEmsHandleSize = 16;
constexpr std::size_t kFreePageListSize = 8, kXmsInfoSize = 12, kUmbFreeSegSize = 4;
constexpr std::size_t kNameSize = 8, kMakerSize = 20;

// The readers do no bounds check of their own; callers must ask Has for the whole record before
// reading any field.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    // `at_` stays within the size as long as reads follow a Has, so the subtraction cannot wrap,
    // whereas `at_ + n` could overflow for a huge n.
    bool Has(std::size_t n) const { return bytes_.size() - at_ >= n; }
    std::size_t offset() const { return at_; }
    std::uint8_t U8() { return bytes_[at_++]; }
    std::uint16_t U16() {
        const std::uint16_t v = static_cast<std::uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
        at_ += 2;
        return v;
    }
    std::uint32_t U32() {
        // The low word is read in its own statement because the operands of `|` have no fixed
        // order of evaluation.
        const std::uint32_t lo = U16();
        return lo | std::uint32_t{U16()} << 16;
    }
    std::span<const std::uint8_t> Take(std::size_t n) {
        const auto s = bytes_.subspan(at_, n);
        at_ += n;
        return s;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Gives %lx and %lu the exact type they expect, whatever uint32_t is on the platform.
unsigned long Long(std::uint32_t v) {
    return v;
}

// The text up to its first NUL; bytes that are not printable ASCII are shown as \xHH so that
// memory contents cannot drive the terminal.
std::string Text(std::span<const std::uint8_t> bytes) {
    // A field without a NUL is taken at its full length, so names that fill their field need no
    // terminator.
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    const auto length = static_cast<std::size_t>(end - bytes.begin());
    return Escaped({reinterpret_cast<const char*>(bytes.data()), length});
}

// False means the copy ended early; the text gathered so far stays in `out`, and DumpDecoded stops
// there.
bool DumpFrames(Cursor& c, bool detailed, std::string& out) {
    if (!c.Has(kHeaderSize)) return false;
    // Declarators are initialised left to right, so the order of names here is the order of bytes
    // in the structure.
    const std::uint8_t flag0 = c.U8(), resv0 = c.U8();
    const std::uint16_t size = c.U16(), version = c.U16();
    const std::uint32_t resv1 = c.U32();
    if (detailed) out += Format("flag0:0x%x\nresv0:0x%x\nsize:0x%x bytes\n", flag0, resv0, size);
    out += Format("version:0x%x\n", version);
    if (detailed) out += Format("resv1:0x%lx\n", Long(resv1));
    for (int i = 0; i < kFrames; ++i) {
        if (!c.Has(kFrameSize)) return false;
        const std::uint8_t flags = c.U8(), owner = c.U8();
        const std::uint16_t logical_page = c.U16();
        const std::uint8_t physical_page = c.U8();
        c.U8();
        // A frame is 400h paragraphs, 16 KB, so 64 of them span the first megabyte; frame 34h
        // starts at segment D000h.
        const unsigned segment = static_cast<unsigned>(i) * 0x400;
        out += Format("frame[0x%02x] (%04x:0):", i, segment);
        // Bit 0 is tested first, so a frame with it set is listed as EMS even if UMB bits are set
        // too.
        if (flags & 0x01) {
            out += Format("%sEMS (phys page %02d)", (flags & 0x02) ? "" : "large ", physical_page);
            if (owner != 0 && owner != 0xFF)
                out += Format("/mapped to handle %d page %u", owner, unsigned{logical_page});
        } else if (flags & 0x3C) {
            // Bits 2 to 5 stand for the frame's four 4 KB quarters. Flags 14h in frame 34h set
            // bits 2 and 4, which prints /d000/d200.
            out += "UMB";
            for (unsigned j = 0; j < 4; ++j)
                if (flags & (0x04 << j)) out += Format("/%04x", segment + j * 0x100);
            out += Format("/umbinfo index:%d", owner);
        }
        out += "\n";
    }
    if (!c.Has(1)) return false;
    const std::uint8_t resv2 = c.U8();
    if (detailed) out += Format("resv2:0x%x\n", resv2);
    return true;
}

bool DumpUmbInfo(Cursor& c, std::string& out) {
    if (!c.Has(1)) return false;
    const int n = c.U8();
    out += Format("# of umbinfo:%d\n", n);
    // The count is a byte taken from the copy and may promise more than is there; the check inside
    // the loop ends the walk at the first record that is cut off.
    for (int i = 0; i < n; ++i) {
        if (!c.Has(kUmbInfoSize)) return false;
        const std::uint32_t a = c.U32(), b = c.U32(), d = c.U32(), e = c.U32();
        out += Format("umbinfo[%2d]:%08lx %08lx %08lx %08lx\n", i, Long(a), Long(b), Long(d), Long(e));
    }
    return true;
}

bool DumpEmsHandles(Cursor& c, std::string& out) {
    if (!c.Has(1)) return false;
    const int n = c.U8();
    for (int i = 0; i < n; ++i) {
        if (!c.Has(kEmsHandleSize)) return false;
        const std::uint8_t handle = c.U8();
        c.U8();
        // Take moves past all eight bytes even when the name ends sooner, which keeps the page
        // count and pagemap aligned.
        const std::string name = Text(c.Take(kNameSize));
        const std::uint16_t pages = c.U16();
        const std::uint32_t pagemap = c.U32();
        out += Format("EMS handle %2d: name=\"%s\", %u EMS pages, pagemap at %08lx\n", handle, name.c_str(),
                      unsigned{pages}, Long(pagemap));
    }
    return true;
}

// Each list is a count byte and its records; `next` prints one record.
template <typename Print>
bool DumpList(Cursor& c, const char* count_format, std::size_t record_size, std::string& out, Print next) {
    if (!c.Has(1)) return false;
    const int n = c.U8();
    out += Format(count_format, n);
    for (int i = 0; i < n; ++i) {
        // `next` must read exactly `record_size` bytes: fewer would misalign the following record,
        // more would pass the checked range.
        if (!c.Has(record_size)) return false;
        next(i);
    }
    return true;
}

// `remaining` is what the structure's size leaves after the EMS handles. It only decides whether
// the maker and product names are looked for; the lists are bounded by the copy.
void DumpImportExtension(Cursor& c, std::size_t remaining, std::string& out) {
    const std::size_t start = c.offset();
    if (!c.Has(8)) return;
    // The vector is stored offset first, as in the real-mode interrupt table, but printed segment
    // first.
    const std::uint16_t offset = c.U16(), segment = c.U16();
    out += Format("realmode int 67 vector:%04x:%04x\n", segment, offset);
    out += Format("hma_page_table_addr:%08lx\n", Long(c.U32()));
    // The && chain stops at the first list that is cut short, since the cursor is then not at the
    // start of the next one.
    const bool whole =
        DumpList(c, "# of free page lists:%d\n", kFreePageListSize, out,
                 [&](int i) {
                     const std::uint32_t page = c.U32(), pages = c.U32();
                     out += Format("free page list[%02d]:page %08lx, %lu pages\n", i, Long(page), Long(pages));
                 }) &&
        DumpList(c, "# of XMS info:%d\n", kXmsInfoSize, out,
                 [&](int) {
                     const std::uint16_t handle = c.U16();
                     const std::uint8_t flags = c.U8();
                     c.U8();
                     const std::uint32_t kb = c.U32(), at = c.U32();
                     out += Format("XMS handle %04x:Win %s, %lu KB, at %08lx\n", handle,
                                   (flags & 0x01) ? "usable" : "non-usable", Long(kb), Long(at));
                 }) &&
        DumpList(c, "# of umb free seg:%d\n", kUmbFreeSegSize, out, [&](int) {
            const std::uint16_t segment_ = c.U16(), paragraphs = c.U16();
            out += Format("umb free seg:%04x, 0x%x paragraphs\n", segment_, paragraphs);
        });
    // With three empty lists 8 + 3 = 11 bytes are used, so a `remaining` of 11 ends here and a
    // larger one goes on to the names.
    if (!whole || remaining <= c.offset() - start) return;
    if (!c.Has(kMakerSize)) return;
    out += "maker:\"" + Text(c.Take(kMakerSize)) + "\"\n";
    if (!c.Has(kMakerSize)) return;
    out += "product:\"" + Text(c.Take(kMakerSize)) + "\"\n";
}

}  // namespace

std::string DumpRaw(std::span<const std::uint8_t> copy, std::uint32_t address, std::size_t size) {
    std::string out;
    // Keeps the indexing below inside the copy for direct callers too; DumpImportStruct has
    // already limited the size.
    size = std::min(size, copy.size());
    for (std::size_t i = 0; i < size; ++i) {
        // Rows are labelled with the physical address of their first byte, not the offset in the
        // copy: from 00123400h the second row is 123410.
        if (i % 16 == 0) out += Format("%8lx: ", Long(static_cast<std::uint32_t>(address + i)));
        out += Format("%02x ", copy[i]);
        if (i % 16 == 15) out += "\n";
    }
    return out;
}

std::string DumpDecoded(std::span<const std::uint8_t> copy, std::size_t size, bool detailed) {
    std::string out;
    // The cursor covers the whole copy rather than `size`, so the frames, UMB records and handles
    // are listed even if the size field is too small.
    Cursor c(copy);
    if (!DumpFrames(c, detailed, out) || !DumpUmbInfo(c, out) || !DumpEmsHandles(c, out)) return out;
    size = std::min(size, copy.size());
    // The comparison also protects the unsigned subtraction, which would wrap if the walk had
    // already gone beyond `size`.
    if (size > c.offset()) DumpImportExtension(c, size - c.offset(), out);
    return out;
}

std::string DumpImportStruct(std::span<const std::uint8_t> copy, std::uint32_t address, bool raw, bool detailed) {
    // The size is the little-endian word at bytes 2 and 3; a copy too short to hold it counts as
    // size 0.
    const std::uint16_t size_field = copy.size() >= 4 ? static_cast<std::uint16_t>(copy[2] | copy[3] << 8) : 0;
    const std::size_t size = std::min<std::size_t>(size_field, copy.size());
    // Prints the field as found, before limiting: 2000h in a 4096-byte copy shows 0x2000 while at
    // most 1000h bytes are dumped.
    std::string out = Format("sizeof EMM import struct:0x%x bytes\n", size_field);
    out += raw ? DumpRaw(copy, address, size) : DumpDecoded(copy, size, detailed);
    return out;
}

}  // namespace dorvik
