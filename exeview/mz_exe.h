// The 64-byte MZ header that every examined file begins with: its reader, which decides
// whether a file is classified at all, and its listing.
#pragma once

#include <cstdint>

#include "context.h"
#include "exe_file.h"

namespace pelmont {

struct MzHeader {
    std::uint16_t magic = 0, cbip = 0, cp = 0, crlc = 0, cparhdr = 0, minalloc = 0, maxalloc = 0;
    std::uint16_t ss = 0, sp = 0, csum = 0, ip = 0, cs = 0, lfarlc = 0, ovno = 0;
    std::uint16_t res1[4] = {};
    std::uint16_t oemid = 0, oeminfo = 0;
    std::uint16_t res2[10] = {};
    std::uint32_t lfanew = 0;  // offset of the new-style header, 0 when there is none
};

inline constexpr std::uint16_t kMzHeaderSize = 64;

MzHeader ParseMzHeader(const std::uint8_t* bytes);

// 0 when the file is to be classified, 5 when it is not (not MZ, shorter than the header,
// or a relocation table that cannot be read in full, which is reported).
int Read_MZExe(ExeFile& file, MzHeader& mz, Context& ctx);

void DumpMZExeHdr(const MzHeader& mz, Context& ctx);

}  // namespace pelmont
