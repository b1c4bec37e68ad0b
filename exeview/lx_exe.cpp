// LX loader: reads each table of a linear executable into the image's bounded lists.
#include "lx_exe.h"

#include "report.h"

namespace pelmont {

// Turns the bytes of an LX executable into an LxImage. Read_LXExe seeks to the header and decodes
// it with ParseLxHeader, then LxLoader fills the image's lists one table at a time, taking
// positions and counts from the header words. The object table has to come first, because it
// yields ObjPgCnt, which bounds the page table, the fixup page table and the page data; the page
// data also needs the page table. Each loader seeks to its own start, so one that fails reports it
// and returns, and the next still runs.
LxHeader ParseLxHeader(const std::uint8_t* body) {
    // body[0] is header offset 2; `at` takes header offsets.
    const auto at = [body](std::size_t offset) { return body + (offset - 2); };
    LxHeader h;
    h.ByteOrder = *at(2);
    h.WordOrder = *at(3);
    h.FormatLevel = GetU32(at(4));
    h.CpuType = GetU16(at(8));
    h.OSType = GetU16(at(10));
    // The last word, i = 40, starts at header offset 172 and ends at 175, which is body[173], so
    // the caller's buffer must hold all kLxHeaderBodySize bytes.
    for (std::size_t i = 0; i < 41; ++i) h.words[i] = GetU32(at(12 + 4 * i));
    return h;
}

namespace {

class LxLoader {
public:
    LxLoader(ExeFile& file, LxImage& image, Context& ctx) : file_(file), img_(image), ctx_(ctx) {}

    // Gives no result: a table that fails leaves its trace in the report and in a shorter list,
    // and Read_LXExe still returns 0.
    void LoadAll() {
        LoadObjectTable();
        LoadObjectPageTable();
        LoadResourceTable();
        LoadResidentNameTable();
        LoadFixupPageTable();
        LoadFixupRecordTable();
        LoadImportedModuleTable();
        LoadImportedProcedureTable();
        LoadPages();
        LoadNonResidentNameTable();
    }

private:
    // The text goes through "%s" so that a percent sign in it would not be taken as a format
    // directive.
    void Fail(const char* text) { ReportFailure(ctx_, "%s", text); }
    // Table counts are double words in the header, but the loops use just their low half:
    // 0x00010002 counts as 2.
    std::uint16_t Low16(LxWord w) const { return static_cast<std::uint16_t>(img_.W(w)); }
    // For tables whose offset is relative to the LX header. The sum is 64 bits wide, so it can't
    // wrap at 4 GB. DataPgOfs and NResNameTblOfs are used without it, as positions in the file
    // itself.
    std::uint64_t InHeader(LxWord w) const { return img_.header_pos + img_.W(w); }

    bool SeekTo(std::uint64_t pos, const char* table, const char* error_line) {
        if (file_.Seek(pos)) return true;
        ReportFailure(ctx_, "Can't seek to %s 0x%llx\n", table, static_cast<unsigned long long>(pos));
        Fail(error_line);
        return false;
    }

    // Reads a length byte; 0 ends a table. Then the name.
    enum class NameRead { kName, kEnd, kNoLength, kNoName };
    // Leaves the ordinal to the caller, because the two import tables store none. Passing the
    // length to assign keeps zero bytes that lie inside a name.
    NameRead ReadName(LxName& entry) {
        std::uint8_t length = 0;
        // A missing length byte is told apart from a name cut short because callers differ: the
        // imported procedure table ends quietly on the first and fails on the second.
        if (!file_.ReadU8(length)) return NameRead::kNoLength;
        if (length == 0) return NameRead::kEnd;
        // A length byte is at most 255, so the longest name just fits.
        std::uint8_t b[255];
        if (!file_.Read(b, length)) return NameRead::kNoName;
        entry.name.assign(reinterpret_cast<const char*>(b), length);
        return NameRead::kName;
    }

    void LoadObjectTable() {
        static const char* kError = "LoadObjectTable error!\n";
        // Cleared before the seek, so that an unreachable object table leaves the page loaders
        // with nothing to loop over.
        img_.ObjPgCnt = 0;
        if (!SeekTo(InHeader(ObjTblOfs), "Object Table", kError)) return;
        for (unsigned i = 0; i < Low16(NumObjects); ++i) {
            std::uint8_t b[24];
            if (!file_.Read(b, sizeof b)) return Fail(kError);
            LxObject obj{GetU32(b), GetU32(b + 4), GetU32(b + 8), GetU32(b + 12), GetU32(b + 16), GetU32(b + 20)};
            if (!img_.objects.Add(obj, ctx_)) return Fail(kError);
            // An object without pages at index 0 uses no page; it must not wrap to 0xFFFF.
            const std::int64_t last = std::int64_t{obj.pg_tbl_index} + obj.num_pg_tbl_entries - 1;
            // Page table indexes count from 1. An object at index 1 with 4 pages ends at 4, the
            // next at index 5 with 3 pages ends at 5 + 3 - 1 = 7, and ObjPgCnt becomes 7. The
            // maximum is kept because objects need not come in page order.
            if (last > img_.ObjPgCnt) img_.ObjPgCnt = static_cast<std::uint16_t>(last);
        }
    }

    void LoadObjectPageTable() {
        static const char* kError = "LoadObjectPageTable error!\n";
        if (!SeekTo(InHeader(ObjPgTblOfs), "Object Page Table", kError)) return;
        // The bound is the last page an object uses, not the header's ModNumPgs. Entry i describes
        // page number i + 1.
        for (unsigned i = 0; i < img_.ObjPgCnt; ++i) {
            std::uint8_t b[8];
            if (!file_.Read(b, sizeof b)) return Fail(kError);
            if (!img_.pages.Add(LxPage{GetU32(b), GetU16(b + 4), GetU16(b + 6)}, ctx_)) return Fail(kError);
        }
    }

    void LoadResourceTable() {
        static const char* kError = "LoadResourceTable error!\n";
        if (!SeekTo(InHeader(RscTblOfs), "Resource Table", kError)) return;
        for (unsigned i = 0; i < Low16(NumRscTblEnt); ++i) {
            std::uint8_t b[14];
            if (!file_.Read(b, sizeof b)) return Fail(kError);
            // Decoded field by field because the 14 bytes are packed: the offset starts at byte
            // 10, where the struct would normally have padding.
            LxResource r{GetU16(b), GetU16(b + 2), GetU32(b + 4), GetU16(b + 8), GetU32(b + 10)};
            if (!img_.resources.Add(r, ctx_)) return Fail(kError);
        }
    }

    void LoadResidentNameTable() {
        static const char* kError = "LoadResidentNameTable error!\n";
        if (!SeekTo(InHeader(ResNameTblOfs), "Resident Name Table", kError)) return;
        for (;;) {
            LxName entry;
            const NameRead r = ReadName(entry);
            if (r == NameRead::kEnd) return;
            // The ordinal is read only after a complete name. Running out of file before the zero
            // length byte is an error here.
            if (r != NameRead::kName || !file_.ReadU16(entry.ordinal)) return Fail(kError);
            if (!img_.res_names.Add(entry, ctx_)) return Fail(kError);
        }
    }

    void LoadFixupPageTable() {
        static const char* kError = "LoadFixupPageTable error!\n";
        if (!SeekTo(InHeader(FixupPgTblOfs), "Fixup Page Table", kError)) return;
        // One value is kept for each page, so index i here belongs to the same page as index i in
        // img_.pages.
        for (unsigned i = 0; i < img_.ObjPgCnt; ++i) {
            std::uint32_t v = 0;
            if (!file_.ReadU32(v)) return Fail(kError);
            if (!img_.fixup_pages.Add(v, ctx_)) return Fail(kError);
        }
    }

    // Reads one target item; on failure prints its message and the table's error line.
    bool Item(std::uint32_t& value, int width, std::uint32_t& used, const char* message) {
        if (file_.ReadUInt(value, width)) {
            // Only bytes really read are counted, because LoadFixupRecordTable finds the next
            // record's position by adding this total.
            used += static_cast<std::uint32_t>(width);
            return true;
        }
        Fail(message);
        Fail("LoadFixupRecordTable error!\n");
        return false;
    }

    // One fixup record at the current position; false ends the table.
    bool ReadFixup(LxFixup& fx, std::uint32_t& used) {
        static const char* kError = "LoadFixupRecordTable error!\n";
        std::uint8_t head[2];
        if (!file_.Read(head, 2)) {
            Fail("Error reading fixup source!\n");
            Fail(kError);
            return false;
        }
        fx.source = head[0];
        fx.flags = head[1];
        used = 2;
        std::uint32_t v = 0;
        // With a source list, this item is a one-byte count of the list; without one, it is the
        // two-byte source offset itself.
        const int sc_width = (fx.source & kFixupHasList) ? 1 : 2;
        if (!file_.ReadUInt(v, sc_width)) {
            Fail("Error reading fixup target!\n");
            return false;
        }
        fx.sc = static_cast<std::uint16_t>(v);
        used += static_cast<std::uint32_t>(sc_width);

        const std::uint8_t f = fx.flags;
        // The flags set the width of each item that follows. Flags 0x11, for instance, mean an
        // import by ordinal with a one-byte module number and a four-byte ordinal. A wrong width
        // here would misplace every later record, as records carry no length of their own.
        const int obj_width = (f & 0x40) ? 2 : 1;
        const int ofs_width = (f & 0x10) ? 4 : 2;
        const int add_width = (f & 0x20) ? 4 : 2;
        const bool additive = (f & 0x04) != 0;
        switch (f & 3) {
            case 0:
                if (!Item(v, obj_width, used, "Error reading fixup target object (internal)!\n")) return false;
                fx.object_or_module = static_cast<std::uint16_t>(v);
                // Source type 2 has no target offset in the record; reading one would swallow the
                // start of the next record.
                if ((fx.source & 0x0F) != 2) {
                    if (!Item(fx.target_ofs, ofs_width, used, "Error reading fixup target offset (internal)!\n"))
                        return false;
                }
                break;
            case 1:
                if (!Item(v, obj_width, used, "Error reading fixup target module (imp-by-ord)!\n")) return false;
                fx.object_or_module = static_cast<std::uint16_t>(v);
                // Bit 0x80 wins over bit 0x10: flags 0x91 give a one-byte ordinal, not a four-byte
                // one.
                if (!Item(v, (f & 0x80) ? 1 : ofs_width, used, "Error reading fixup target ordinal (imp-by-ord)!\n"))
                    return false;
                fx.ordinal = static_cast<std::uint16_t>(v);
                if (additive &&
                    !Item(fx.additive, add_width, used, "Error reading fixup target additive (imp-by-ord)!\n"))
                    return false;
                break;
            case 2:
                if (!Item(v, obj_width, used, "Error reading fixup target module (imp-by-name)!\n")) return false;
                fx.object_or_module = static_cast<std::uint16_t>(v);
                if (!Item(fx.target_ofs, ofs_width, used,
                          "Error reading fixup target proc name offset (imp-by-name)!\n"))
                    return false;
                if (additive &&
                    !Item(fx.additive, add_width, used, "Error reading fixup target additive (imp-by-name)!\n"))
                    return false;
                break;
            default:
                if (!Item(v, obj_width, used, "Error reading fixup target ordinal (entry)!\n")) return false;
                fx.ordinal = static_cast<std::uint16_t>(v);
                if (additive && !Item(fx.additive, add_width, used, "Error reading fixup target additive (entry)!\n"))
                    return false;
                break;
        }
        // The list lies behind the target items, so it can't be read when its count is. That count
        // came from one byte, hence at most 255 offsets.
        if (fx.source & kFixupHasList) {
            for (unsigned k = 0; k < fx.sc; ++k) {
                std::uint16_t ofs = 0;
                if (!file_.ReadU16(ofs)) {
                    Fail("Error reading fixup source list!\n");
                    Fail(kError);
                    return false;
                }
                fx.list.push_back(ofs);
            }
            // For source 0x27, flags 0 and a count of 3, the record takes 2 + 1 + 1 + 2 + 6 = 12
            // bytes: head, count, object, target offset and list.
            used += 2u * fx.sc;
        }
        return true;
    }

    void LoadFixupRecordTable() {
        static const char* kError = "LoadFixupRecordTable error!\n";
        const std::uint64_t start = InHeader(FixupRecTblOfs);
        // The table has no count; it ends where the imported module table begins. A record that
        // starts before that point is read to its end.
        const std::uint64_t stop = InHeader(ImpModTblOfs);
        if (!SeekTo(start, "Fixup Record Table", kError)) return;
        for (std::uint64_t pos = start; pos < stop;) {
            LxFixup fx;
            // Kept relative to the table's start, the same measure the fixup page table uses for
            // where a page's records begin.
            fx.offset = static_cast<std::uint32_t>(pos - start);
            std::uint32_t used = 0;
            if (!ReadFixup(fx, used)) return;
            if (!img_.fixups.Add(fx, ctx_)) return Fail(kError);
            pos += used;
        }
    }

    void LoadImportedModuleTable() {
        static const char* kError = "LoadImportedModuleTable error!\n";
        if (!SeekTo(InHeader(ImpModTblOfs), "Imported Module Table", kError)) return;
        for (unsigned i = 0; i < Low16(NumImpModEnt); ++i) {
            LxName entry;
            const NameRead r = ReadName(entry);
            // The file ends before the count of modules does.
            if (r == NameRead::kNoLength) return Fail(kError);
            // A zero length ends the table quietly, even when fewer modules came than the header
            // counts.
            if (r == NameRead::kEnd) return;
            if (r == NameRead::kNoName) return Fail(kError);
            if (!img_.imp_modules.Add(entry, ctx_)) return Fail(kError);
        }
    }

    void LoadImportedProcedureTable() {
        static const char* kError = "LoadImportedProcedureTable error!\n";
        std::uint64_t pos = InHeader(ImpProcTblOfs);
        if (!SeekTo(pos, "Imported Procedure Table", kError)) return;
        // Both sides are file positions: pos already includes header_pos, and DataPgOfs is
        // absolute. The data pages bound the table when no zero length byte ends it first.
        while (pos < img_.W(DataPgOfs)) {
            LxName entry;
            const NameRead r = ReadName(entry);
            if (r == NameRead::kNoLength || r == NameRead::kEnd) return;
            if (r == NameRead::kNoName) return Fail(kError);
            if (!img_.imp_procs.Add(entry, ctx_)) return Fail(kError);
            // One length byte plus the name; no ordinal follows in this table.
            pos += 1 + entry.name.size();
        }
    }

    void LoadPages() {
        const unsigned shift = img_.W(PgOfsShift) & 0xFFu;
        img_.page_data.assign(img_.pages.size(), {});
        for (std::size_t i = 0; i < img_.ObjPgCnt && i < img_.pages.size(); ++i) {
            const LxPage& pg = img_.pages[i];
            if (pg.size == 0) continue;
            const std::uint64_t base = pg.flags == kIteratedPage ? img_.W(ObjIterPgsOfs) : img_.W(DataPgOfs);
            const std::uint64_t pos = ShiftedPosition(pg.offset, shift) + base;
            std::vector<std::uint8_t> data;
            if (!file_.Seek(pos) || !file_.Read(data, pg.size)) {
                ReportFailure(ctx_, "Couldn't read page[%d] at %lld, flags %x, size %d!!\n", static_cast<int>(i),
                              static_cast<long long>(pos), unsigned{pg.flags}, int{pg.size});
                return Fail("LoadPages error!\n");
            }
            img_.page_data[i] = std::move(data);
        }
    }

    void LoadNonResidentNameTable() {
        static const char* kError = "LoadNonResidentNameTable error!\n";
        if (!SeekTo(img_.W(NResNameTblOfs), "Non-Resident Name Table", kError)) return;
        // Widened before adding, so a table close to 4 GB doesn't wrap to a small end position.
        const std::uint64_t end = std::uint64_t{img_.W(NResNameTblOfs)} + img_.W(NResNameTblLen);
        // The table's length in bytes serves as a ceiling on the number of names. An entry takes
        // at least four bytes, so with a length below 65536 the zero byte or the end of the file
        // normally comes first.
        for (unsigned i = 0; i < Low16(NResNameTblLen); ++i) {
            LxName entry;
            const NameRead r = ReadName(entry);
            if (r == NameRead::kNoLength) {
                // The file ends inside the table; behind its last byte the table is complete.
                if (file_.Tell() < end) Fail(kError);
                return;
            }
            if (r == NameRead::kEnd) return;
            if (r == NameRead::kNoName || !file_.ReadU16(entry.ordinal)) return Fail(kError);
            if (!img_.nonres_names.Add(entry, ctx_)) return Fail(kError);
        }
    }

    ExeFile& file_;
    LxImage& img_;
    Context& ctx_;
};

}  // namespace

int Read_LXExe(ExeFile& file, const MzHeader& mz, LxImage& image, Context& ctx) {
    if (ctx.verbose) std::fprintf(ctx.out, "xxx   Reading LX executable header.\n");
    // Set ahead of the early returns, so that a failed header leaves no page count behind.
    image.ObjPgCnt = 0;
    image.header_pos = mz.lfanew;
    if (!file.Seek(mz.lfanew)) {
        ReportFailure(ctx, "Can't seek to %04xh\n", unsigned{static_cast<std::uint16_t>(mz.lfanew)});
        return 1;
    }
    std::uint8_t magic[2];
    if (!file.Read(magic, 2)) {
        ReportFailure(ctx, "Can't read magic.\n");
        return 1;
    }
    image.magic = GetU16(magic);
    // A short header is kept as far as it was read, the rest zero.
    std::uint8_t body[kLxHeaderBodySize] = {};
    const std::size_t got = file.ReadSome(body, sizeof body);
    // Parsed before the length check, so the fields that did arrive can still be used after a
    // return of 1.
    image.lx = ParseLxHeader(body);
    // No table is loaded from a short header: offsets left at zero would send the loaders to the
    // header itself.
    if (got != sizeof body) {
        ReportFailure(ctx, "Can't read LX header.\n");
        return 1;
    }
    LxLoader(file, image, ctx).LoadAll();
    return 0;
}

}  // namespace pelmont
