// MZ header reader and listing.
#include "mz_exe.h"

#include "report.h"

namespace pelmont {

// Reads the 64-byte DOS header at the start of a file and prints it field by field. Read_MZExe
// fetches the raw bytes, has ParseMzHeader decode them at fixed offsets, then reads through the
// relocation table to prove it is complete. DumpMZExeHdr works from the decoded MzHeader alone and
// never touches the file, so it needs a header that Read_MZExe has filled.
MzHeader ParseMzHeader(const std::uint8_t* b) {
    MzHeader h;
    h.magic = GetU16(b + 0);
    h.cbip = GetU16(b + 2);
    h.cp = GetU16(b + 4);
    h.crlc = GetU16(b + 6);
    h.cparhdr = GetU16(b + 8);
    h.minalloc = GetU16(b + 10);
    h.maxalloc = GetU16(b + 12);
    h.ss = GetU16(b + 14);
    h.sp = GetU16(b + 16);
    h.csum = GetU16(b + 18);
    h.ip = GetU16(b + 20);
    h.cs = GetU16(b + 22);
    h.lfarlc = GetU16(b + 24);
    h.ovno = GetU16(b + 26);
    for (int i = 0; i < 4; ++i) h.res1[i] = GetU16(b + 28 + 2 * i);
    h.oemid = GetU16(b + 36);
    h.oeminfo = GetU16(b + 38);
    // Ten words from offset 40 end at offset 59, right before lfanew at 60.
    for (int i = 0; i < 10; ++i) h.res2[i] = GetU16(b + 40 + 2 * i);
    h.lfanew = GetU32(b + 60);
    return h;
}

int Read_MZExe(ExeFile& file, MzHeader& mz, Context& ctx) {
    if (ctx.verbose) std::fprintf(ctx.out, "xxx   Reading MZ executable header.\n");
    std::uint8_t bytes[kMzHeaderSize];
    // The tests run left to right, so the signature is looked at only once all 64 bytes are in. A
    // file that fails here gives 5 without a ReportFailure call, and mz keeps its old contents.
    if (!file.Seek(0) || !file.Read(bytes, sizeof bytes) || bytes[0] != 'M' || bytes[1] != 'Z') return 5;
    mz = ParseMzHeader(bytes);
    // With no relocations lfarlc is not used, so a meaningless table offset cannot reject the
    // file.
    if (mz.crlc == 0) return 0;
    if (!file.Seek(mz.lfarlc)) {
        ReportFailure(ctx, "Can't seek to %04xh\n", unsigned{mz.lfarlc});
        return 5;
    }
    // The relocation entries (offset, segment) are vetted, not kept.
    for (unsigned i = 0; i < mz.crlc; ++i) {
        std::uint8_t rel[4];
        const std::uint64_t pos = file.Tell();
        if (!file.Read(rel, sizeof rel)) {
            ReportFailure(ctx, "Can't read %d at 0x%lxL\n", 4, static_cast<unsigned long>(pos));
            return 5;
        }
    }
    return 0;
}

void DumpMZExeHdr(const MzHeader& mz, Context& ctx) {
    std::FILE* o = ctx.out;
    std::fprintf(o, "\n\nxxx   DOS EXE header information\n\n");
    // cparhdr counts 16-byte paragraphs, so a value of 4 prints as 64.
    std::fprintf(o, "%40s: %u\n", "Number of bytes in header", unsigned{static_cast<std::uint16_t>(mz.cparhdr * 16u)});
    std::fprintf(o, "%40s: %u\n", "Number of 512 byte pages in header", unsigned{mz.cp});
    std::fprintf(o, "%40s: %u\n", "Number of bytes in last page", unsigned{mz.cbip});
    std::fprintf(o, "%40s: %04XH\n", "Checksum", unsigned{mz.csum});
    std::fprintf(o, "%40s: %04XH\n", "Minimum number of extra paragraphs", unsigned{mz.minalloc});
    std::fprintf(o, "%40s: %04XH\n", "Maximum number of extra paragraphs", unsigned{mz.maxalloc});
    std::fprintf(o, "%40s: %04XH:%04XH\n", "Starting address", unsigned{mz.cs}, unsigned{mz.ip});
    std::fprintf(o, "%40s: %04XH:%04XH\n", "Stack address", unsigned{mz.ss}, unsigned{mz.sp});
    std::fprintf(o, "%40s: %u\n", "Overlay number", unsigned{mz.ovno});
    std::fprintf(o, "%40s: %04XH\n", "OEM identifier", unsigned{mz.oemid});
    std::fprintf(o, "%40s: %u\n", "Number of relocations", unsigned{mz.crlc});
}

}  // namespace pelmont
