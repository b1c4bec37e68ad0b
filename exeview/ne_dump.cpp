// NE header and table listings, and the relocation-chain walk.
#include "ne_dump.h"

#include "report.h"
#include "utils.h"

namespace pelmont {

namespace {

// Prints a decoded NE header and its tables as text, then walks the relocation chains stored
// inside the segments. The header and table listings work from the loaded NeImage alone; only
// FollowChains goes back to the file, because it needs the segment bytes themselves. Relocation
// targets become readable names by joining relocations, module references and imported names in
// ModuleName and ProcedureName. FollowChainAt steps from one 16-bit link to the next until it
// meets an end mark, a repeated location or the end of the data.
const char* TargetTypeName(std::uint8_t target) {
    switch (target) {
        case 2: return "16 bit segment   ";
        case 3: return "16 bit seg:offset";
        case 5: return "16 bit offset";
        case 11: return "16 bit seg, 32 bit offset";
        case 13: return "32 bit offset    ";
        default: return "Unknown";
    }
}

// Names from the file come escaped, ready to be shown.
std::string ModuleName(const NeImage& img, const NeRelocation& rel) {
    // Two lookups are chained: module_num selects the reference with that uModNum, and the
    // reference's index selects the imported name. With module_num 2, a second reference holding
    // index 8 leads to the name stored 8 bytes into the imported name table.
    for (const NeModRef& ref : img.mod_refs) {
        if (ref.uModNum != rel.module_num) continue;
        for (const NeImpName& imp : img.imp_names)
            if (imp.index == ref.index) return Printable(imp.name);
        // The loader numbers references 1, 2, 3 and so on, so no later one can match. A reference
        // whose name is not in the list therefore ends as UNKNOWN.
        break;
    }
    return "UNKNOWN";
}

std::string ProcedureName(const NeImage& img, const NeRelocation& rel) {
    // For an import by name the ordinal field carries the name's offset in the imported name
    // table, which is why it is compared with imp.offset and not with an ordinal.
    for (const NeImpName& imp : img.imp_names)
        if (imp.offset == rel.ordinal) return Printable(imp.name);
    return "Unknown";
}

const char* YesNo(bool b) {
    return b ? "YES" : "NO";
}

void PrintRelocations(const NeImage& img, std::FILE* o) {
    std::fprintf(o, "\nRELOCATION LIST\n");
    std::fprintf(o, "Segment Number   Offset  Target          Module.Function/Ordinal \n");
    for (const NeRelocation& r : img.relocations) {
        const char* type = TargetTypeName(r.target);
        // Only the low two bits pick the kind: 0 is a target inside this executable, 1 an import
        // by ordinal, while 2 and 3 both reach the default case and print an imported name. A
        // source of 5 is therefore listed like a source of 1.
        switch (r.source & 3) {
            case 0:
                std::fprintf(o, "     %u           %4.4x    %s  %s.%4.4u\n", unsigned{r.module_num}, unsigned{r.offset},
                             type, "THIS_EXE", unsigned{r.ordinal});
                break;
            case 1:
                std::fprintf(o, "     %u           %4.4x    %s  %s.%4.4u\n", unsigned{r.module_num}, unsigned{r.offset},
                             type, ModuleName(img, r).c_str(), unsigned{r.ordinal});
                break;
            default:
                std::fprintf(o, "     %u           %4.4x    %s  %s.%s\n", unsigned{r.module_num}, unsigned{r.offset},
                             type, ModuleName(img, r).c_str(), ProcedureName(img, r).c_str());
                break;
        }
    }
}

void PrintSegments(const NeImage& img, std::FILE* o) {
    std::fprintf(o, "\nSEGMENT LIST\n");
    std::fprintf(o, " #  Sector  Frame Flags   MinAlloc  Type  PL\n");
    unsigned n = 0;
    for (const NeSegment& s : img.segments) {
        const unsigned f = s.ns_flags;
        // Any of the low three bits makes the segment data; the choice also decides how bit 0x0080
        // is worded further down. Flags of 0x0C40 give a code segment at level 03, shown as impure
        // and preloaded.
        const bool data = (f & 0x0007) != 0;
        std::fprintf(o, "%2.2u   %4.4x  %4.4x   %4.4x   %4.4x      %s  ", ++n, unsigned{s.ns_sector},
                     unsigned{s.ns_cbseg}, f, unsigned{s.ns_minalloc}, data ? "Data" : "Code");
        // Bits 10 and 11 hold the privilege level, so the result is 0 to 3.
        std::fprintf(o, "%2.2x  ", (f >> 10) & 3u);
        if (f & 0x0008) std::fputs("(Iterated data) ", o);
        if (f & 0x0010) std::fputs("(Moveable) ", o);
        std::fputs(f & 0x0020 ? "(Pure) " : "(Impure) ", o);
        std::fputs(f & 0x0040 ? "(Preload) " : "(Load on call) ", o);
        if (f & 0x0080) std::fputs(data ? "(Read only) " : "(Execute only) ", o);
        if (f & 0x0200) std::fputs("(Debugging info) ", o);
        if (f & 0x1000) std::fputs("(Discardable)", o);
        if (f & 0x2000) std::fputs("(32 bits) ", o);
        if (f & 0x4000) std::fputs("(Huge chunk) ", o);
        std::fputc('\n', o);
    }
}

// Builds the label that ends a chain line, splitting the cases on the same two bits as
// PrintRelocations. An internal target with module_num 2 and ordinal 16 becomes THIS_EXE.2.0016.
std::string CallName(const NeImage& img, const NeRelocation& r) {
    char buf[64];
    switch (r.source & 3) {
        case 0:
            std::snprintf(buf, sizeof buf, "%s.%d.%4.4u", "THIS_EXE", int{r.module_num}, unsigned{r.ordinal});
            return buf;
        // Only the number goes through the fixed buffer. Module names come from the file and can
        // be longer than 64 characters, so they are joined as strings.
        case 1: std::snprintf(buf, sizeof buf, ".%4.4u", unsigned{r.ordinal}); return ModuleName(img, r) + buf;
        default: return ModuleName(img, r) + "." + ProcedureName(img, r);
    }
}

void FollowChains(ExeFile& file, const NeImage& img, Context& ctx) {
    std::FILE* o = ctx.out;
    std::fprintf(o, "\nFOLLOWING RELOCATION CHAINS\n");
    unsigned n = 0;
    for (const NeSegment& s : img.segments) {
        // Counted before the skip below, so that n stays the one-based position in the list, which
        // is compared with the segment number kept in each relocation.
        ++n;
        if ((s.ns_flags & kSegHasRelocations) == 0 || s.ns_cbseg == 0) continue;
        std::fprintf(o, "\tSegment %u\n", n);
        std::fprintf(o, "      Start Links   End              #\n");
        std::vector<std::uint8_t> data;
        if (!file.Seek(ShiftedPosition(s.ns_sector, img.ne.align)) || !file.Read(data, s.ns_cbseg)) {
            ReportFailure(ctx, "read failed\n");
            // A segment that cannot be read loses only its own chains; the following ones are
            // still walked.
            continue;
        }
        // Relocations of all segments share one list, so it is scanned again for each segment and
        // filtered by number.
        for (const NeRelocation& r : img.relocations)
            if (r.segment == n) FollowChainAt(data, r.offset, CallName(img, r), ctx);
    }
}

}  // namespace

std::uint16_t FollowChainAt(const std::vector<std::uint8_t>& data, std::uint16_t offset, const std::string& callname,
                            Context& ctx) {
    std::FILE* o = ctx.out;
    // One flag per byte, not per word, because a link may point to an odd offset. Each pass marks
    // a new position, so the walk ends after at most data.size() steps even if the links form a
    // circle.
    std::vector<bool> visited(data.size(), false);
    std::size_t p = offset;
    unsigned count = 0;
    // Both bytes of the link must lie inside the data. With 100 bytes, offset 98 is readable and
    // 99 is not; empty data goes straight to the overflow report.
    while (p + 2 <= data.size()) {
        if (visited[p]) {
            ReportFailure(ctx, "FollowChainAt 0x%x %u LOOP ERROR\n", unsigned{offset}, unsigned{offset});
            return offset;
        }
        visited[p] = true;
        const std::uint16_t w = GetU16(data.data() + p);
        // Suppose the word at 0x10 is 0x0020 and the word at 0x20 is 0xFFFF: the line shows start
        // 0x0010, end 0x0020 and 2 locations, and 0x20 is returned. Zero stops the walk as well,
        // with an extra message, so it is not followed as a link to offset 0.
        if (w == 0xFFFF || w == 0) {
            std::fprintf(o, "      0x%4.4x        0x%4.4x %4.4u      %3.3d -> %s\n", unsigned{offset},
                         static_cast<unsigned>(p), static_cast<unsigned>(p), static_cast<int>(count + 1),
                         callname.c_str());
            if (w == 0) std::fprintf(o, "      2-byte relocation not supported\n");
            return static_cast<std::uint16_t>(p);
        }
        // The start appears on the closing line, so only the locations between start and end get a
        // line of their own.
        if (p != offset) std::fprintf(o, "              0x%4.4x\n", static_cast<unsigned>(p));
        p = w;
        ++count;
    }
    ReportFailure(ctx, "FollowChainAt 0x%x %u OVERFLOW ERROR\n", unsigned{offset}, unsigned{offset});
    return offset;
}

void DumpNEExeHdr(const NeImage& img, Context& ctx) {
    std::FILE* o = ctx.out;
    const NeHeader& h = img.ne;
    const unsigned f = h.flags;
    std::fprintf(o, "\n\nxxx   SEGMENTED EXE header \n");
    std::fprintf(o, "%40s  %8.8u  0x%4.4x\n", "magic", unsigned{img.magic}, unsigned{img.magic});
    // crc is signed. Going through uint32_t first prevents sign extension where long has 64 bits,
    // so -1 prints as FFFFFFFF.
    std::fprintf(o, "%40s: %08lXH\n", "Checksum", static_cast<unsigned long>(static_cast<std::uint32_t>(h.crc)));
    std::fprintf(o, "%40s: %u\n", "Version number", unsigned{h.ver});
    std::fprintf(o, "%40s: %u\n", "Revision number", unsigned{h.rev});
    std::fprintf(o, "%40s: %u\n", "Number of segments", unsigned{h.cseg});
    std::fprintf(o, "%40s: %04X:%04X\n", "Stack address", unsigned{h.ss}, unsigned{h.sp});
    std::fprintf(o, "%40s: %u\n", "Automatic data segment number", unsigned{h.autodata});
    std::fprintf(o, "%40s: %04XH\n", "Initial heap allocation in auto data", unsigned{h.heap});
    std::fprintf(o, "%40s: %04XH\n", "Initial stack allocation in auto data", unsigned{h.stack});
    std::fprintf(o, "%40s: %04XH\n", "Flags", f);
    std::fprintf(o, "%40s? %s\n", "Program or library", f & 0x8000 ? "LIBRARY" : "PROGRAM");
    static const struct {
        const char* label;
        unsigned bit;
    } kFlagLines[] = {
        {"Errors in image", 0x2000},
        {"Floating point instructions", 0x0080},
        {"80386 instructions", 0x0040},
        {"80286 instructions", 0x0020},
        {"8086 instructions", 0x0010},
        {"Protected mode only", 0x0008},
        {"Per-process initialization", 0x0004},
        {"Per-instance data", 0x0002},
        {"Solo data", 0x0001},
        {"Window compatible", 0x0200},
        {"Window api", 0x0100},
    };
    // The masked value turns into a bool, which is true for any nonzero bit, so high flags such as
    // 0x2000 work like low ones.
    for (const auto& line : kFlagLines) std::fprintf(o, "%40s? %s\n", line.label, YesNo(f & line.bit));
    std::fprintf(o, "%40s? %s\n", "LFN support", YesNo(h.resv[1] & 1));
    // resv[0] decides when it is set: 2 means Windows, 1 means OS/2. When it is zero, a nonzero
    // byte at resv[8] or resv[9] is taken as a sign of Windows.
    const bool windows = h.resv[0] != 0 ? (h.resv[0] & 2) != 0 : (h.resv[8] != 0 || h.resv[9] != 0);
    std::fprintf(o, "%40s? %s\n", "Operating system", windows ? "(probably) WINDOWS" : "(probably) OS/2");
    std::fprintf(o, "%40s %4.4u 0x%4.4x\n", "Segment table", unsigned{h.segtab}, unsigned{h.segtab});
    std::fprintf(o, "%40s %4.4u 0x%4.4x\n", "Resident name table", unsigned{h.restab}, unsigned{h.restab});
    std::fprintf(o, "%40s %4.4u 0x%4.4x\n", "Module reference table", unsigned{h.modtab}, unsigned{h.modtab});
    std::fprintf(o, "%40s  %8.8u  0x%4.4x\n", "# Module references", unsigned{h.cmod}, unsigned{h.cmod});
    std::fprintf(o, "%40s %4.4u 0x%4.4x\n", "Import name table", unsigned{h.imptab}, unsigned{h.imptab});
    std::fprintf(o, "%40s %4.4u 0x%4.4x\n", "Entry table", unsigned{h.enttab}, unsigned{h.enttab});
    std::fprintf(o, "%40s  %8.8u  0x%4.4x\n", "Entry table byte count", unsigned{h.cbenttab}, unsigned{h.cbenttab});
    std::fprintf(o, "%40s %luL 0x%8.8lx\n", "Non res name table", static_cast<unsigned long>(h.nrestab),
                 static_cast<unsigned long>(h.nrestab));
    std::fprintf(o, "%40s  %8.8u  0x%4.4x\n", "Non-res name table byte count", unsigned{h.cbnrestab},
                 unsigned{h.cbnrestab});
    std::fprintf(o, "%40s %4.4u 0x%4.4x\n", "Resource table", unsigned{h.rsrctab}, unsigned{h.rsrctab});
    std::fprintf(o, "%40s  %8.8u  0x%4.4x\n", "# Resources", unsigned{h.cres}, unsigned{h.cres});
    std::fprintf(o, "%40s  %4.4X:%4.4X\n", "Initial CS:IP", unsigned{h.cs}, unsigned{h.ip});
    std::fprintf(o, "%40s  %8.8u  0x%4.4x\n", "# Moveable entries", unsigned{h.cmovent}, unsigned{h.cmovent});
    std::fprintf(o, "%40s  %8.8u  0x%4.4x\n", "Sector alignment", unsigned{h.align}, unsigned{h.align});
    // resv lies at header offsets 54 to 63
    FtDump(o, h.resv, sizeof h.resv, static_cast<std::uint32_t>(img.header_pos + 54));
    std::fprintf(o, "\n");
}

// The file is needed only by the chain walk at the end; everything before it prints from the
// image, so those listings appear even when segment data cannot be read.
void DumpNETables(ExeFile& file, const NeImage& img, Context& ctx) {
    std::FILE* o = ctx.out;
    PrintRelocations(img, o);

    std::fprintf(o, "\nENTRY LIST\n");
    std::fprintf(o, "Segment  Offset  Flags   Ordinal\n");
    for (const NeEntry& e : img.entries)
        std::fprintf(o, "   %4.4u 0x%4.4x  0x%4.4x   %u\n", unsigned{e.seg}, unsigned{e.offset}, unsigned{e.flags},
                     unsigned{e.ordinal});

    std::fprintf(o, "\nRESIDENT NAME LIST\n");
    std::fprintf(o, "Ordinal  Name\n");
    for (const NeName& n : img.res_names)
        std::fprintf(o, "   %4.4u  %s\n", unsigned{n.ordinal}, Printable(n.name).c_str());

    std::fprintf(o, "\nNON-RESIDENT NAME LIST\n");
    std::fprintf(o, "Ordinal  Name\n");
    for (const NeName& n : img.nonres_names)
        std::fprintf(o, "%4.4u      %s\n", unsigned{n.ordinal}, Printable(n.name).c_str());

    PrintSegments(img, o);

    std::fprintf(o, "\nIMPORTED NAME LIST\n");
    std::fprintf(o, "Index  Name\n");
    for (const NeImpName& n : img.imp_names)
        std::fprintf(o, "%4.4u   %s\n", unsigned{n.index}, Printable(n.name).c_str());

    std::fprintf(o, "\nMODULE REFERENCE LIST\n");
    std::fprintf(o, "Module Number    Index\n");
    for (const NeModRef& m : img.mod_refs)
        std::fprintf(o, "  %4.4u           %4.4u\n", unsigned{m.uModNum}, unsigned{m.index});

    std::fprintf(o, "\nRELOCATION SEGMENT LIST\n");
    std::fprintf(o, "Seg  File start      File end       Size      Number of records\n");
    int n = 0;
    for (const NeRelocBlock& b : img.reloc_blocks) {
        std::fprintf(o, "%d    ", n++);
        // A size of 0 marks a segment without relocation data. A segment that has the data but
        // zero records carries size 2, for the count word, and is printed with its numbers.
        if (b.uSize == 0)
            std::fprintf(o, "NO RELOCATIONS\n");
        else
            std::fprintf(o, "%8.8lldL       %8.8lldL      %5.5u     %5.5u\n", static_cast<long long>(b.lFileStart),
                         static_cast<long long>(b.lFileEnd), unsigned{b.uSize}, unsigned{b.uNumRecs});
    }

    FollowChains(file, img, ctx);
}

}  // namespace pelmont
