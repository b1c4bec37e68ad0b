// NE loader: reads each table of a segmented executable into the image's bounded lists.
#include "ne_exe.h"

#include "report.h"

namespace pelmont {

// Loads the tables of an NE executable into an NeImage. Read_NEExe reads and decodes the header
// first, then gives the image to NeLoader, whose LoadAll visits the tables one after another.
// Positions and counts come from the decoded header, so it must be filled before LoadAll runs.
// Each table loader seeks for itself and does not rely on where the previous one left the file.
// Damage inside a table is reported through the context and leaves the result of Read_NEExe at 0,
// so the lists may be incomplete after success.
NeHeader ParseNeHeader(const std::uint8_t* body) {
    // body[0] is header offset 2; `at` takes header offsets.
    const auto at = [body](std::size_t offset) { return body + (offset - 2); };
    NeHeader h;
    h.ver = *at(2);
    h.rev = *at(3);
    h.enttab = GetU16(at(4));
    h.cbenttab = GetU16(at(6));
    h.crc = static_cast<std::int32_t>(GetU32(at(8)));
    h.flags = GetU16(at(12));
    h.autodata = GetU16(at(14));
    h.heap = GetU16(at(16));
    h.stack = GetU16(at(18));
    h.ip = GetU16(at(20));
    h.cs = GetU16(at(22));
    h.sp = GetU16(at(24));
    h.ss = GetU16(at(26));
    h.cseg = GetU16(at(28));
    h.cmod = GetU16(at(30));
    h.cbnrestab = GetU16(at(32));
    h.segtab = GetU16(at(34));
    h.rsrctab = GetU16(at(36));
    h.restab = GetU16(at(38));
    h.modtab = GetU16(at(40));
    h.imptab = GetU16(at(42));
    h.nrestab = GetU32(at(44));
    h.cmovent = GetU16(at(48));
    h.align = GetU16(at(50));
    h.cres = GetU16(at(52));
    for (std::size_t i = 0; i < 10; ++i) h.resv[i] = *at(54 + i);
    return h;
}

namespace {

// An imported name this long is taken for a damaged table that ends the run.
constexpr std::uint8_t kLongestImportedName = 255;

// Holds references only, so the file, image and context must outlive it. ne_ refers to the header
// inside the image, not to a copy.
class NeLoader {
public:
    NeLoader(ExeFile& file, NeImage& image, Context& ctx) : file_(file), img_(image), ne_(image.ne), ctx_(ctx) {}

    void LoadAll() {
        LoadSegmentTable();
        LoadAllFixups();
        if (ne_.imptab != 0) LoadImportedNameTable();
        if (ne_.cmod != 0) LoadModRefTable();
        // The resident table's offset counts from the NE header, whereas nrestab below is already
        // a position in the file. Adding header_pos to the second would read the wrong place.
        if (ne_.restab != 0)
            LoadNameTable(img_.header_pos + ne_.restab, img_.res_names, "LoadResidentNameTable error!\n");
        if (ne_.nrestab != 0) LoadNameTable(ne_.nrestab, img_.nonres_names, "LoadNonResidentNameTable error!\n");
        if (ne_.cbenttab != 0) LoadEntryTable();
    }

private:
    // Every line about a damaged table is a failure line.
    void Say(const char* text) { ReportFailure(ctx_, "%s", text); }
    void Fail(const char* text) { ReportFailure(ctx_, "%s", text); }

    bool ReadSegmentEntry(std::uint16_t number, NeSegment& seg) {
        std::uint8_t b[8];
        // Segment numbers start at 1 and entries take 8 bytes, so segment 3 is read at segtab +
        // 16. A number of 0 is not allowed.
        if (!file_.Seek(img_.header_pos + ne_.segtab + 8ull * (number - 1u)) || !file_.Read(b, 8)) return false;
        seg = {GetU16(b), GetU16(b + 2), GetU16(b + 4), GetU16(b + 6)};
        return true;
    }

    void LoadSegmentTable() {
        FailureRuns runs(ctx_, "segment");
        // The counter is wider than the 16-bit count. With a 16-bit counter and 65535 segments,
        // the condition would stay true forever.
        for (unsigned n = 1; n <= ne_.cseg; ++n)
            runs.Entry([&] { LoadSegmentDescription(static_cast<std::uint16_t>(n)); });
    }

    void LoadSegmentDescription(std::uint16_t number) {
        NeSegment seg;
        if (!ReadSegmentEntry(number, seg)) {
            Say("Can't seek\n");
        } else if (!img_.segments.Add(seg, ctx_)) {
            Say("LoadSegmentDescription error\n");
        } else {
            // Success leaves here, so the closing line below follows only the two failure
            // branches.
            return;
        }
        Fail("LoadSegmentDescription error!\n");
    }

    void LoadAllFixups() {
        FailureRuns runs(ctx_, "segment");
        for (unsigned n = 1; n <= ne_.cseg; ++n) {
            runs.Entry([&] {
                if (ctx_.verbose) std::fprintf(ctx_.out, "xxx   Reading segment %d\n", static_cast<int>(n));
                if (!LoadFixupsForSegment(static_cast<std::uint16_t>(n))) Fail("LoadFixupsForSegment error!\n");
            });
        }
    }

    // Adds one relocation block for the segment and then its records. Returning false makes
    // LoadAllFixups print the closing error line and go on with the next segment; records added
    // before the failure stay in the list.
    bool LoadFixupsForSegment(std::uint16_t number) {
        NeSegment seg;
        // The entry is read from the file again instead of from img_.segments, so fixups do not
        // depend on the segment having fitted into that list.
        if (!ReadSegmentEntry(number, seg)) {
            Say("Can't seek\n");
            return false;
        }
        const std::uint64_t data = ShiftedPosition(seg.ns_sector, ne_.align);
        const bool has_rel = (seg.ns_flags & kSegHasRelocations) != 0;
        if (ctx_.verbose)
            std::fprintf(ctx_.out, "     %llu  %u  0x%llx  %x  RELOCATION DATA? %s\n\n",
                         static_cast<unsigned long long>(data), unsigned{seg.ns_cbseg},
                         static_cast<unsigned long long>(data), unsigned{seg.ns_cbseg}, has_rel ? "YES" : "NO");
        if (!has_rel) {
            // An empty block is still added, so that segments without relocations also get a line
            // in the listing.
            if (!img_.reloc_blocks.Add(NeRelocBlock{}, ctx_)) Fail("Relocation segment error!\n");
            return true;
        }
        NeRelocBlock block;
        block.lFileStart = static_cast<std::int64_t>(data + seg.ns_cbseg);
        std::uint16_t count = 0;
        // The relocation data directly follows the segment's bytes and opens with a 16-bit record
        // count.
        if (!file_.Seek(data + seg.ns_cbseg) || !file_.ReadU16(count)) {
            Say("Can't seek\n");
            return false;
        }
        block.uNumRecs = count;
        // Eight bytes per record plus two for the count: 3 records give 26.
        block.uSize = static_cast<std::uint16_t>(8u * count + 2u);
        block.lFileEnd = block.lFileStart + 8ll * count;
        if (ctx_.verbose) std::fprintf(ctx_.out, "adding rel_seg[%d] size %u\n", int{number}, unsigned{block.uSize});
        if (!img_.reloc_blocks.Add(block, ctx_)) return false;
        for (unsigned i = 0; i < count; ++i) {
            std::uint8_t b[8];
            // Records are consecutive and nothing seeks inside the loop, so each read continues
            // where the last one stopped.
            if (!file_.Read(b, 8)) {
                Say("Can't seek\n");
                return false;
            }
            NeRelocation rel{b[0], b[1], GetU16(b + 2), GetU16(b + 4), GetU16(b + 6), number};
            if (!img_.relocations.Add(rel, ctx_)) return false;
        }
        return true;
    }

    // Reads a length-prefixed name at the current position; false at end of file.
    bool ReadName(std::uint8_t& length, std::string& name, bool& got_length) {
        got_length = file_.ReadU8(length);
        if (!got_length) return false;
        // A zero length is a successful read with an empty name. Callers must test the length
        // themselves, because they use it as the end mark of their table.
        if (length == 0) return true;
        // The length is a single byte, so 255 bytes hold the longest possible name.
        std::uint8_t b[255];
        if (!file_.Read(b, length)) return false;
        name.assign(reinterpret_cast<const char*>(b), length);
        return true;
    }

    void LoadImportedNameTable() {
        // The extra 1 skips the byte at offset 0 of the table, so the first name has offset 1.
        if (!file_.Seek(img_.header_pos + ne_.imptab + 1u)) {
            Say("Can't seek\n");
            Fail("LoadImportedNameTable error!\n");
            return;
        }
        // p counts in the header's frame and never wraps, so the walk ends at enttab.
        FailureRuns runs(ctx_, "name");
        // The lambda cannot break out of the loop, so it clears this flag when the table ends or a
        // read fails.
        bool more = true;
        for (std::uint32_t p = ne_.imptab + 1u; more && p < ne_.enttab;) {
            runs.Entry([&] {
                std::uint8_t length = 0;
                std::string name;
                bool got_length = false;
                if (!ReadName(length, name, got_length)) {
                    Say("Can't getc\n");
                    Fail("LoadImportedNameTable error!\n");
                    more = false;
                    return;
                }
                if (length == 0) {
                    more = false;
                    return;
                }
                if (length >= kLongestImportedName) throw RunEnded{"BAD NAME!\n"};
                // The offset of the length byte within the table is the key that module references
                // and imports by name use. A first name of 6 letters gets 1 and the next one gets
                // 8.
                const auto where = static_cast<std::uint16_t>(p - ne_.imptab);
                // A full list is reported by the list; the names behind it are still read.
                if (!img_.imp_names.Add(NeImpName{where, where, name}, ctx_)) Say("AddToImpTable ERROR");
                // Moves p past the length byte and the text, keeping it level with the file
                // position, which the reads have already advanced by the same amount.
                p += 1u + length;
            });
        }
    }

    void LoadModRefTable() {
        if (!file_.Seek(img_.header_pos + ne_.modtab)) {
            Say("Can't seek\n");
            Fail("LoadModRefTable error!\n");
            return;
        }
        for (unsigned i = 1; i <= ne_.cmod; ++i) {
            std::uint16_t index = 0;
            if (!file_.ReadU16(index)) {
                Say("Can't getc\n");
                Fail("LoadModRefTable error!\n");
                return;
            }
            // References carry no number in the file; their one-based position becomes the module
            // number that relocations refer to.
            if (!img_.mod_refs.Add(NeModRef{index, static_cast<std::uint16_t>(i)}, ctx_)) {
                Fail("LoadModRefTable error!\n");
                return;
            }
        }
    }

    void LoadNameTable(std::uint64_t position, BoundedList<NeName>& list, const char* error_line) {
        if (!file_.Seek(position)) {
            Say("Can't seek\n");
            Fail(error_line);
            return;
        }
        // Both name tables share this layout of length, text and ordinal, repeated until a zero
        // length. Apart from that mark, only a failed read or a refused Add ends the loop.
        for (;;) {
            std::uint8_t length = 0;
            std::string name;
            bool got_length = false;
            if (!ReadName(length, name, got_length)) {
                Say("Can't read\n");
                Fail(error_line);
                return;
            }
            // The end mark has no ordinal behind it, so this test must come before the next read.
            if (length == 0) return;
            std::uint16_t ordinal = 0;
            if (!file_.ReadU16(ordinal)) {
                Say("Can't getc\n");
                Fail(error_line);
                return;
            }
            if (!list.Add(NeName{ordinal, name}, ctx_)) {
                Fail(error_line);
                return;
            }
        }
    }

    void LoadEntryTable() {
        std::vector<std::uint8_t> table;
        if (!file_.Seek(img_.header_pos + ne_.enttab)) {
            Say("Can't seek\n");
            Fail("LoadEntryTable error!\n");
            return;
        }
        if (!file_.Read(table, ne_.cbenttab)) {
            Say("Can't read\n");
            Fail("LoadEntryTable error!\n");
            return;
        }
        const std::size_t end = table.size();
        std::size_t pos = 0;
        std::uint16_t ordinal = 0;
        // pos moves only after a bounds check, so it never passes end and the inequality is enough
        // to stop the loop.
        while (pos != end) {
            if (pos + 2 > end) {
                Fail("0 overflowed entry table\n");
                return;
            }
            const std::uint8_t num = table[pos], type = table[pos + 1];
            // Two zero bytes end the table. A zero type with a nonzero count is a gap in the
            // numbering and is handled below.
            if (num == 0 && type == 0) return;
            if (pos + 3 > end) {
                Fail("1 overflowed entry table\n");
                return;
            }
            pos += 2;
            if (type == 0) {
                // A gap uses up ordinals without storing entries. The bytes 02 00 01 01 03 10 00
                // 00 00 skip ordinals 1 and 2, then give ordinal 3 in segment 1 at offset 0x0010
                // with flags 3.
                ordinal = static_cast<std::uint16_t>(ordinal + num);
                continue;
            }
            const bool moveable = type == 0xFF;
            // A moveable entry takes 6 bytes and names its own segment in the fourth. A fixed one
            // takes 3, and the type byte of its bundle serves as the segment number.
            const std::size_t size = moveable ? 6 : 3;
            for (unsigned i = 0; i < num; ++i) {
                ++ordinal;
                if (pos + size > end) {
                    Fail(moveable ? "tried to read past end, moveable\n" : "tried to read past end, fixed\n");
                    break;
                }
                const std::uint8_t* e = table.data() + pos;
                NeEntry entry = moveable ? NeEntry{e[3], GetU16(e + 4), e[0], ordinal}
                                         : NeEntry{type, GetU16(e + 1), e[0], ordinal};
                // A refused entry ends the whole table, not just this bundle.
                if (!img_.entries.Add(entry, ctx_)) return;
                pos += size;
            }
        }
    }

    ExeFile& file_;
    NeImage& img_;
    const NeHeader& ne_;
    Context& ctx_;
};

}  // namespace

int Read_NEExe(ExeFile& file, const MzHeader& mz, NeImage& image, Context& ctx) {
    if (ctx.verbose) std::fprintf(ctx.out, "xxx   Reading NE executable header.\n");
    // Set before anything can fail; the loader adds it to offsets that count from the NE header.
    image.header_pos = mz.lfanew;
    if (!file.Seek(mz.lfanew)) {
        ReportFailure(ctx, "Can't seek to %04xh\n", unsigned{static_cast<std::uint16_t>(mz.lfanew)});
        return 2;
    }
    // A short header is kept as far as it was read, the rest zero.
    std::uint8_t bytes[2 + kNeHeaderBodySize] = {};
    const std::size_t got = file.ReadSome(bytes, sizeof bytes);
    // Magic and header are stored before the length check, so a caller that gets 2 for a short
    // header can still show the fields that were read.
    image.magic = GetU16(bytes);
    image.ne = ParseNeHeader(bytes + 2);
    if (got != sizeof bytes) {
        ReportFailure(ctx, "Can't read NE header.\n");
        return 2;
    }
    NeLoader(file, image, ctx).LoadAll();
    return 0;
}

}  // namespace pelmont
