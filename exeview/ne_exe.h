// NE (segmented) executable loader: the header, segment table, per-segment relocation
// records, imported names, module references, resident and non-resident names and entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "context.h"
#include "exe_file.h"
#include "mz_exe.h"
#include "utils.h"

namespace pelmont {

// Fields of the NE header after the signature; offsets are from the header's start.
struct NeHeader {
    std::uint8_t ver = 0, rev = 0;
    std::uint16_t enttab = 0, cbenttab = 0;
    std::int32_t crc = 0;
    std::uint16_t flags = 0, autodata = 0, heap = 0, stack = 0, ip = 0, cs = 0, sp = 0, ss = 0;
    std::uint16_t cseg = 0, cmod = 0, cbnrestab = 0, segtab = 0, rsrctab = 0, restab = 0;
    std::uint16_t modtab = 0, imptab = 0;
    std::uint32_t nrestab = 0;  // from the start of the file
    std::uint16_t cmovent = 0, align = 0, cres = 0;
    std::uint8_t resv[10] = {};
};
inline constexpr std::size_t kNeHeaderBodySize = 62;  // bytes after the signature

NeHeader ParseNeHeader(const std::uint8_t* body);

struct NeSegment {
    std::uint16_t ns_sector = 0, ns_cbseg = 0, ns_flags = 0, ns_minalloc = 0;
};
inline constexpr std::uint16_t kSegHasRelocations = 0x0100;

struct NeRelocBlock {
    std::int64_t lFileStart = 0, lFileEnd = 0;
    std::uint16_t uSize = 0, uNumRecs = 0;
};

struct NeRelocation {
    std::uint8_t target = 0, source = 0;
    std::uint16_t offset = 0, module_num = 0, ordinal = 0;
    std::uint16_t segment = 0;  // segment whose data holds the chain, from 1
};

struct NeName {
    std::uint16_t ordinal = 0;
    std::string name;
};

struct NeModRef {
    std::uint16_t index = 0, uModNum = 0;
};

struct NeImpName {
    std::uint16_t index = 0, offset = 0;
    std::string name;
};

struct NeEntry {
    std::uint16_t seg = 0, offset = 0, flags = 0, ordinal = 0;
};

// Everything loaded from one NE file; a fresh image for every file.
struct NeImage {
    std::uint16_t magic = 0;
    NeHeader ne;
    std::uint64_t header_pos = 0;  // lfanew
    BoundedList<NeSegment> segments{300};
    BoundedList<NeRelocBlock> reloc_blocks{300};
    BoundedList<NeRelocation> relocations{300};
    BoundedList<NeImpName> imp_names{300};
    BoundedList<NeModRef> mod_refs{300};
    BoundedList<NeName> res_names{300};
    BoundedList<NeName> nonres_names{600};
    BoundedList<NeEntry> entries{600};
};

// Loads the file's NE header and tables; 0, or 2 when the header could not be read.
// Damaged tables are reported on ctx.out and what was loaded before the damage stays.
int Read_NEExe(ExeFile& file, const MzHeader& mz, NeImage& image, Context& ctx);

}  // namespace pelmont
