// LX (linear) executable loader: the header, objects, object pages, resources, name
// tables, fixup page table and fixup records, imported modules and procedures, page data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "context.h"
#include "exe_file.h"
#include "mz_exe.h"
#include "utils.h"

namespace pelmont {

// Fields of the LX header after the signature (header offsets 2 to 175).
struct LxHeader {
    std::uint8_t ByteOrder = 0, WordOrder = 0;
    std::uint32_t FormatLevel = 0;
    std::uint16_t CpuType = 0, OSType = 0;
    // The 41 double words from ModVersion (offset 12) to StackSize (offset 172).
    std::uint32_t words[41] = {};
};
inline constexpr std::size_t kLxHeaderBodySize = 174;

// Indexes into LxHeader::words, in field order.
enum LxWord : int {
    ModVersion,
    ModFlags,
    ModNumPgs,
    EIPObjNum,
    EIP,
    ESPObjNum,
    Esp,
    PgSize,
    PgOfsShift,
    FixupSectionSize,
    FixupCksum,
    LdrSecSize,
    LdrSecCksum,
    ObjTblOfs,
    NumObjects,
    ObjPgTblOfs,
    ObjIterPgsOfs,
    RscTblOfs,
    NumRscTblEnt,
    ResNameTblOfs,
    EntryTblOfs,
    ModDirOfs,
    NumModDirs,
    FixupPgTblOfs,
    FixupRecTblOfs,
    ImpModTblOfs,
    NumImpModEnt,
    ImpProcTblOfs,
    PerPgCksumOfs,
    DataPgOfs,
    NumPreloadPg,
    NResNameTblOfs,
    NResNameTblLen,
    NResNameTblCksum,
    AutoDSObj,
    DebugInfoOfs,
    DebugInfoLen,
    NumInstPreload,
    NumInstDemand,
    HeapSize,
    StackSize,
};

LxHeader ParseLxHeader(const std::uint8_t* body);

struct LxObject {
    std::uint32_t size = 0, reloc_base_addr = 0, obj_flags = 0, pg_tbl_index = 0, num_pg_tbl_entries = 0, reserved = 0;
};

struct LxPage {
    std::uint32_t offset = 0;
    std::uint16_t size = 0, flags = 0;
};
inline constexpr std::uint16_t kIteratedPage = 1;

struct LxResource {
    std::uint16_t type_id = 0, name_id = 0;
    std::uint32_t size = 0;
    std::uint16_t object = 0;
    std::uint32_t offset = 0;
};

struct LxName {
    std::string name;
    std::uint16_t ordinal = 0;
};

struct LxFixup {
    std::uint8_t source = 0;             // low 4 bits source type; 0x20 a source list follows
    std::uint8_t flags = 0;              // low 2 bits target type, then the width and additive bits
    std::uint16_t sc = 0;                // source offset, or the length of `list`
    std::uint16_t object_or_module = 0;  // internal object, import module
    std::uint16_t ordinal = 0;           // import ordinal, entry ordinal
    std::uint32_t target_ofs = 0;        // internal target offset, procedure name offset
    std::uint32_t additive = 0;
    std::uint32_t offset = 0;  // position within the fixup record table
    std::vector<std::uint16_t> list;
};
inline constexpr std::uint8_t kFixupHasList = 0x20;

inline constexpr std::uint16_t kLxPageArrays = 1000;  // pages, fixup-page values, page data

// Everything loaded from one LX file; a fresh image for every file.
struct LxImage {
    std::uint16_t magic = 0;
    LxHeader lx;
    std::uint64_t header_pos = 0;
    std::uint16_t ObjPgCnt = 0;  // number of the last page any object uses
    BoundedList<LxObject> objects{1000};
    BoundedList<LxPage> pages{kLxPageArrays};
    BoundedList<LxResource> resources{1000};
    BoundedList<LxName> res_names{1000};
    BoundedList<LxName> nonres_names{1000};
    BoundedList<LxName> imp_modules{1000};
    BoundedList<LxName> imp_procs{1000};
    BoundedList<LxFixup> fixups{2000};
    BoundedList<std::uint32_t> fixup_pages{kLxPageArrays};
    std::vector<std::vector<std::uint8_t>> page_data;  // by page index; empty when none

    std::uint32_t W(LxWord w) const { return lx.words[w]; }
};

// Loads the file's LX header and tables; 0, or 1 when the header could not be read.
int Read_LXExe(ExeFile& file, const MzHeader& mz, LxImage& image, Context& ctx);

}  // namespace pelmont
