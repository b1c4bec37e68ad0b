// LX header, table and page listings.
#include "lx_dump.h"

#include <algorithm>

#include "report.h"

namespace pelmont {

namespace {

// Prints an LX image that has already been loaded; it reads nothing from the executable itself.
// DumpLXExeHdr lists the header, DumpLXTables the objects, names, resources and fixups, and
// DumpLXPages the objects again with the bytes of their pages. The three write to ctx.out, leave
// the image unchanged and do not depend on each other's order. Counts stored in the file are
// limited to what was loaded before they serve as indexes, with ObjectCount and PagesOf doing this
// for both object listings.
const char* const kObjFlagNames[16] = {
    "READ",       "WRITE",    "EXECUTE",     "RESOURCE",  "DISCARDABLE", "SHARED", "PRELOAD",    "INVALID",
    "ZEROFILLED", "RESIDENT", "RESLONGLOCK", "RESERVED1", "16-BIT",      "32-BIT", "CONFORMING", "IOPRIV",
};

const char* PageFlagName(std::uint16_t flags) {
    static const char* const kNames[] = {"Legal Physical Page", "Iterated Data Page", "Invalid Page",
                                         "Zero Filled Page", "Range of Pages"};
    // Page flags are used as an index here, not as a bit set, so the bound has to match the number
    // of names.
    return flags < 5 ? kNames[flags] : "Unknown Page Type";
}

const char* const kResourceTypes[20] = {
    nullptr,       "POINTER",    "BITMAP",  "MENU",      "DIALOG",       "STRING",  "FONTDIR",
    "FONT",        "ACCELTABLE", "RCDATA",  "MESSAGE",   "DLGINCLUDE",   "VKEYTBL", "CHARTBL",
    "DISPLAYINFO", "FKASHORT",   "FKALONG", "HELPTABLE", "HELPSUBTABLE", "FDDIR",
};

const char* const kWordLabels[41] = {
    "ModuleVersion",
    "ModFlags",
    "ModNumPgs",
    "EIPObjNum",
    "EIP",
    "ESPObjNum",
    "Esp",
    "PgSize",
    "PgOfsShift",
    "FixupSectionSize",
    "FixupCksum",
    "LdrSecSize",
    "LdrSecCksum",
    "ObjTblOfs",
    "NumObjects",
    "ObjPgTblOfs",
    "ObjIterPgsOfs",
    "RscTblOfs",
    "NumRscTblEnt",
    "ResNameTblOfs",
    "EntryTblOfs",
    "ModDirOfs",
    "NumModDirs",
    "FixupPgTblOfs",
    "FixupRecTblOfs",
    "ImpModTblOfs",
    "NumImpModEnt",
    "ImpProcTblOfs",
    "PerPgCksumOfs",
    "DataPgOfs",
    "NumPreloadPg",
    "NResNameTblOfs",
    "NResNameTblLen",
    "NResNameTblCksum",
    "AutoDSObj",
    "DebugInfoOfs",
    "DebugInfoLen",
    "NumInstPreload",
    "NumInstDemand",
    "HeapSize",
    "StackSize",
};

struct ModFlagLine {
    std::uint32_t bits;
    const char* line;
};
const ModFlagLine kModFlagLines[] = {
    {1u << 0, "Module flag MODF_RESERVED1 set\n"},           {1u << 1, "Module flag MODF_RESERVED2 set\n"},
    {1u << 2, "Module flag MODF_PERPROCLIB set\n"},          {1u << 3, "Module flag MODF_RESERVED3 set\n"},
    {1u << 4, "Module flag MODF_INTERNALFIX set\n"},         {1u << 5, "Module flag MODF_EXTERNALFIX set\n"},
    {1u << 6, "Module flag MODF_RESERVED4 set\n"},           {1u << 7, "Module flag MODF_RESERVED5 set\n"},
    {1u << 8, "Module flag MODF_NOWINCOMPAT set\n"},         {1u << 9, "Module flag MODF_WINCOMPAT set\n"},
    {3u << 8, "Module flag MODF_USESWINAPIU set\n"},         {1u << 10, "Module flag MODF_RESERVED6 set\n"},
    {1u << 11, "Module flag MODF_RESERVED7 set\n"},          {1u << 12, "Module flag MODF_RESERVED8 set\n"},
    {1u << 13, "Module flag MODF_NOTLOADABLE set\n"},        {1u << 14, "Module flag MODF_RESERVED9 set\n"},
    {1u << 30, "Module flag MODF_PERPROCLIBTERM is set.\n"},
};

// The caller prints the number beside the name, so an unlisted value still shows behind "OTHER".
const char* CpuName(std::uint16_t cpu) {
    switch (cpu) {
        case 1: return "80286+";
        case 2: return "80386+";
        case 3: return "80486+";
        case 4: return "PENTIUM+";
        default: return "OTHER";
    }
}

const char* OsName(std::uint16_t os) {
    switch (os) {
        case 0: return "Unknown";
        case 1: return "OS/2";
        case 2: return "Windows Ref";
        case 3: return "DOS 4.X";
        case 4: return "Win386 Ref";
        default: return "OTHER";
    }
}

// Objects listed: those loaded, at most the count the header gives.
std::size_t ObjectCount(const LxImage& img) {
    // Only the low 16 bits of the header's count are used: 0x00010002 counts as 2.
    return std::min<std::size_t>(img.objects.size(), static_cast<std::uint16_t>(img.W(NumObjects)));
}

// Page indexes (from 0) of an object that were loaded.
struct PageRange {
    // A half-open range; equal values mean no pages, and loops over it then do nothing.
    std::size_t first = 0, end = 0;
};
// The table index in an object counts from 1, while the result counts from 0. Index 3 with 4
// entries gives first 2 and end 6, which are the pages listed as numbers 3 to 6. An index of 0 or
// no entries gives an empty range, and the early return also keeps the subtraction of 1 from
// wrapping.
PageRange PagesOf(const LxImage& img, const LxObject& obj) {
    if (obj.num_pg_tbl_entries == 0 || obj.pg_tbl_index == 0) return {};
    const std::uint64_t first = obj.pg_tbl_index - 1u;
    // The end is cut to 16 bits. Index 0xFFFF with 2 entries adds up to 0x10000, which becomes 0
    // and leads to an empty range below.
    std::uint64_t end = static_cast<std::uint16_t>(obj.pg_tbl_index + obj.num_pg_tbl_entries - 1u);
    // Both limits are needed: the caller indexes img.pages with every value in the range, whatever
    // the object claims.
    end = std::min<std::uint64_t>({end, img.ObjPgCnt, img.pages.size()});
    if (first >= end) return {};
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(end)};
}

void PrintObjectLine(const LxObject& obj, std::size_t n, std::FILE* o) {
    std::fprintf(o, "\tObject %d", static_cast<int>(n));
    std::fprintf(o, ", Size %lu", static_cast<unsigned long>(obj.size));
    // The unsigned{} form refuses narrowing, so giving the field a wider type stops the build here
    // instead of printing a cut value.
    std::fprintf(o, ", Addr %u", unsigned{obj.reloc_base_addr});
    std::fprintf(o, ", Flags %lx", static_cast<unsigned long>(obj.obj_flags));
    std::fprintf(o, ", PgTableInd %lu", static_cast<unsigned long>(obj.pg_tbl_index));
    std::fprintf(o, ", NumPgs %lu", static_cast<unsigned long>(obj.num_pg_tbl_entries));
    std::fprintf(o, ", Rsv%lx", static_cast<unsigned long>(obj.reserved));
    std::fputs("\n\t\t\t", o);
    // Bits 0 to 15 have names; higher ones show up only in the hex value above. Flags 0x2005 print
    // READ, EXECUTE and 32-BIT, from bits 0, 2 and 13.
    for (int bit = 0; bit < 16; ++bit)
        if (obj.obj_flags & (1u << bit)) std::fprintf(o, "%s, ", kObjFlagNames[bit]);
    std::fputc('\n', o);
}

// k is the index from 0 into the loaded pages; the listing shows it from 1, as the object's table
// index counts.
void PrintPageLine(const LxPage& pg, std::size_t k, std::FILE* o) {
    std::fprintf(o, "\t\t %u\t%lu (0x%lx)\t%u\t%s - %4.4x\n", static_cast<unsigned>(k + 1),
                 static_cast<unsigned long>(pg.offset), static_cast<unsigned long>(pg.offset), unsigned{pg.size},
                 PageFlagName(pg.flags), unsigned{pg.flags});
}

void PrintNames(const char* heading, const char* columns, const BoundedList<LxName>& names, std::size_t limit,
                bool with_ordinal, std::FILE* o) {
    std::fputs(heading, o);
    // EMPTY depends on what was loaded, not on limit. A null columns argument leaves out the
    // column line.
    if (names.empty()) {
        std::fputs("\tEMPTY\n", o);
        return;
    }
    if (columns != nullptr) std::fputs(columns, o);
    for (std::size_t i = 0; i < names.size() && i < limit; ++i) {
        if (with_ordinal) std::fprintf(o, "\t%u", unsigned{names[i].ordinal});
        std::fprintf(o, "\t%s\n", Printable(names[i].name).c_str());
    }
}

void PrintFixups(const LxImage& img, std::FILE* o) {
    std::fputs("\nFixups\n", o);
    std::fputs("Type             \tTarget\tSource\n", o);
    // Kept across fixups: a record that does not start a page's block belongs to the page found
    // last. With page starts 0 and 0x20, records at 0, 0x10 and 0x20 print as pages 1, 1 and 2. It
    // stays 0 until a start has matched.
    unsigned page = 0;
    const std::size_t pages = std::min<std::size_t>(img.ObjPgCnt, img.fixup_pages.size());
    for (const LxFixup& fx : img.fixups) {
        for (std::size_t j = 0; j < pages; ++j)
            if (img.fixup_pages[j] == fx.offset) {
                page = static_cast<unsigned>(j + 1);
                break;
            }
        // The low two bits choose among four kinds, so the default branch handles exactly the
        // value 3.
        switch (fx.flags & 3) {
            case 0:
                std::fputs("Internal        ", o);
                std::fprintf(o, "\t%u.%4.4x\t%u", page, unsigned{fx.sc}, unsigned{fx.object_or_module});
                // When the low four bits of source are 2, the line ends after the object number.
                // Otherwise flag 0x10 selects eight digits of offset, and without it the low 16
                // bits are printed in four.
                if ((fx.source & 0x0F) != 2) {
                    if (fx.flags & 0x10)
                        std::fprintf(o, ".%8.8lx", static_cast<unsigned long>(fx.target_ofs));
                    else
                        std::fprintf(o, ".%4.4x", unsigned{fx.target_ofs & 0xFFFFu});
                }
                break;
            case 1:
                std::fputs("Import by ordinal", o);
                // Module numbers count from 1, so 0 and numbers past the loaded list are kept from
                // the index. Such a record prints just its kind, and the newline after the switch
                // still ends the line.
                if (fx.object_or_module >= 1 && fx.object_or_module <= img.imp_modules.size()) {
                    std::fprintf(o, "\t%u.%x\t%s.%u", page, unsigned{fx.sc},
                                 Printable(img.imp_modules[fx.object_or_module - 1u].name).c_str(),
                                 unsigned{fx.ordinal});
                    if (fx.additive != 0) std::fprintf(o, " Additive = %lu", static_cast<unsigned long>(fx.additive));
                }
                break;
            case 2:
                std::fputs("Import by name", o);
                // Module and name offset are printed as stored, without a lookup, so this branch
                // needs no range check.
                std::fprintf(o, "\t%u.%x\tmod %u.", page, unsigned{fx.sc}, unsigned{fx.object_or_module});
                std::fprintf(o, "proc_nm_ofs %lu", static_cast<unsigned long>(fx.target_ofs));
                if (fx.additive != 0) std::fprintf(o, "\tadditive %lu", static_cast<unsigned long>(fx.additive));
                break;
            default:
                std::fputs("Import by entry", o);
                std::fprintf(o, "\t%u.%x\tord %u", page, unsigned{fx.sc}, unsigned{fx.ordinal});
                if (fx.additive != 0) std::fprintf(o, "\tadditive %lu", static_cast<unsigned long>(fx.additive));
                break;
        }
        std::fputc('\n', o);
        // The offsets follow on lines of their own, after the newline that closes the record. A
        // fixup with an empty list adds none.
        for (std::size_t k = 0; k < fx.list.size(); ++k)
            std::fprintf(o, "\t\t\toffset list[%d] = 0x%4.4x\n", static_cast<int>(k), unsigned{fx.list[k]});
    }
}

}  // namespace

void DumpLXExeHdr(const LxImage& img, Context& ctx) {
    std::FILE* o = ctx.out;
    const LxHeader& h = img.lx;
    // The low byte comes first, as in the file: 0x584C gives "LX". The array has no terminator, so
    // its length of 2 is passed along.
    const char magic[2] = {static_cast<char>(img.magic & 0xFF), static_cast<char>(img.magic >> 8)};
    std::fprintf(o, "%40.40s - %s (0x%x)\n", "magic", Printable({magic, 2}).c_str(), unsigned{img.magic});
    // Only bit 0 decides the wording here and for the word order; the full value is printed next
    // to it.
    std::fprintf(o, "%40.40s - %s %d (0x%x)\n", "Byte Order", (h.ByteOrder & 1) ? "BIG ENDIAN" : "LITTLE ENDIAN",
                 int{h.ByteOrder}, unsigned{h.ByteOrder});
    std::fprintf(o, "%40.40s - %s %d (0x%x)\n", "Word Order", (h.WordOrder & 1) ? "BIG ENDIAN" : "LITTLE ENDIAN",
                 int{h.WordOrder}, unsigned{h.WordOrder});
    std::fprintf(o, "%40.40s - %d (0x%x)\n", "Exe Format Level", static_cast<int>(h.FormatLevel),
                 unsigned{h.FormatLevel});
    std::fprintf(o, "%40.40s - %s %d (0x%x)\n", "Cpu Type", CpuName(h.CpuType), int{h.CpuType}, unsigned{h.CpuType});
    std::fprintf(o, "%40.40s - %s %d (0x%x)\n", "OSType", OsName(h.OSType), int{h.OSType}, unsigned{h.OSType});
    for (int i = 0; i < 41; ++i)
        std::fprintf(o, "%40.40s - %lu (0x%lx)\n", kWordLabels[i], static_cast<unsigned long>(h.words[i]),
                     static_cast<unsigned long>(h.words[i]));
    for (const ModFlagLine& line : kModFlagLines)
        if (h.words[ModFlags] & line.bits) std::fputs(line.line, o);
}

void DumpLXTables(const LxImage& img, Context& ctx) {
    std::FILE* o = ctx.out;
    std::fputs("\nObject and Object Page Tables\n", o);
    for (std::size_t n = 0; n < ObjectCount(img); ++n) {
        const LxObject& obj = img.objects[n];
        PrintObjectLine(obj, n + 1, o);
        if (obj.num_pg_tbl_entries != 0) {
            std::fputs("\tPAGES:\tNumber\tOffset\t\tSize\tFlags\n", o);
            const PageRange r = PagesOf(img, obj);
            for (std::size_t k = r.first; k < r.end; ++k) PrintPageLine(img.pages[k], k, o);
        }
        std::fputc('\n', o);
    }

    PrintNames("\nResident Name Table\n", "\tOrdinal\tName\n", img.res_names, img.res_names.size(), true, o);
    PrintNames("\nNon Resident Name Table\n", "\tOrdinal\t\tName\n", img.nonres_names,
               static_cast<std::uint16_t>(img.W(NResNameTblLen)), true, o);
    PrintNames("\nImported Modules\n", nullptr, img.imp_modules, img.imp_modules.size(), false, o);
    PrintNames("\nImported Procedures\n", nullptr, img.imp_procs, img.imp_procs.size(), false, o);

    std::fputs("\nResources\n", o);
    if (img.resources.empty()) {
        std::fputs("\tEMPTY\n", o);
    } else {
        std::fputs("\tName_id\tSize\tObject\tOffset\t\tType_id\n", o);
        const std::size_t limit = static_cast<std::uint16_t>(img.W(NumRscTblEnt));
        for (std::size_t i = 0; i < img.resources.size() && i < limit; ++i) {
            const LxResource& r = img.resources[i];
            std::fprintf(o, "\t%u", unsigned{r.name_id});
            std::fprintf(o, "\t%lu", static_cast<unsigned long>(r.size));
            std::fprintf(o, "\t%u", unsigned{r.object});
            std::fprintf(o, "\t%lu (0x%lx)", static_cast<unsigned long>(r.offset),
                         static_cast<unsigned long>(r.offset));
            if (r.type_id >= 1 && r.type_id <= 19)
                std::fprintf(o, "\t(%u) %s", unsigned{r.type_id}, kResourceTypes[r.type_id]);
            else
                std::fprintf(o, "\t(%u) BAD TYPE", unsigned{r.type_id});
            std::fputc('\n', o);
        }
    }

    PrintFixups(img, o);
}

void DumpLXPages(const LxImage& img, Context& ctx) {
    std::FILE* o = ctx.out;
    for (std::size_t n = 0; n < ObjectCount(img); ++n) {
        const LxObject& obj = img.objects[n];
        PrintObjectLine(obj, n + 1, o);
        const PageRange r = PagesOf(img, obj);
        for (std::size_t k = r.first; k < r.end; ++k) {
            // Position within the object, from 1. For an object whose table index is 3, k = 4
            // gives 3, and its dump starts at offset 2 * PgSize, or 8192 with 4096-byte pages.
            const std::size_t relative = k - (obj.pg_tbl_index - 1u) + 1;
            std::fprintf(o, "\tObject %d, relative page %d\n", static_cast<int>(n + 1), static_cast<int>(relative));
            std::fputs("\tPAGE:\tNumber\tOffset\t\tSize\tFlags\n", o);
            PrintPageLine(img.pages[k], k, o);
            // page_data may be shorter than the page table or hold an empty entry; the page then
            // gets its table line but no dump.
            if (k < img.page_data.size() && !img.page_data[k].empty()) {
                const auto& data = img.page_data[k];
                Dump(o, data.data(), static_cast<std::uint16_t>(data.size()),
                     static_cast<std::uint32_t>(img.W(PgSize) * (relative - 1)), DumpStyle::kOffset);
            }
        }
        std::fputc('\n', o);
    }
}

}  // namespace pelmont
