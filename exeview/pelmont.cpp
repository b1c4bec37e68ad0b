// Driver: search, classification and dispatch of every file found.
#include "pelmont.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "args.h"
#include "dir_search.h"
#include "dos_wildcard.h"
#include "lx_dump.h"
#include "lx_exe.h"
#include "ne_dump.h"
#include "ne_exe.h"
#include "report.h"

namespace pelmont {

namespace {

// Carries a run from the command line to the exit status. RunPelmont has FindAndShow walk the
// current directory; a matching name goes to ShowIt, which opens it, then to ShowOpenFile, which
// reads the MZ header, and to ShowByType, which classifies it and starts the reader and listings
// for its type. The shared Context carries the streams, the file count and the failed flag that
// becomes exit status 1. RunEnded climbs through ShowOpenFile, which reports it, and out of the
// recursion to RunPelmont.
const char* const kExeTypes[] = {"MZ", "NE", "LE", "LX", "PE", "??"};

// Doubles the buffer from 4096 bytes while getcwd fails with ERANGE. The last try is made with 2
// MiB; after that, or on another error, the search starts from the relative path ".".
std::string CurrentDirectory() {
    std::vector<char> buf(4096);
    for (;;) {
        if (::getcwd(buf.data(), buf.size()) != nullptr) return buf.data();
        if (errno != ERANGE || buf.size() > (1u << 20)) return ".";
        buf.resize(buf.size() * 2);
    }
}

// The listing is flushed first so that both streams keep their order when they share a
// destination. The error code comes as an argument because the flush may change errno.
void ReportOpenError(const std::string& name, int err, Context& ctx) {
    std::fflush(ctx.out);
    std::fprintf(ctx.err, "Couldn't open %s - : %s\n", name.c_str(), std::strerror(err));
    ctx.failed = true;
}

}  // namespace

int GetNewExeType(ExeFile& file, const MzHeader& mz, const std::string& name, Context& ctx) {
    if (mz.lfanew == 0) return kTypeMZ;
    if (!file.Seek(mz.lfanew)) {
        ReportFailure(ctx, "Can't seek to %04xh\n", unsigned{static_cast<std::uint16_t>(mz.lfanew)});
        std::fprintf(ctx.out, "New type ??");
        return kTypeOther;
    }
    std::uint8_t sig[2];
    if (!file.Read(sig, 2)) {
        std::fprintf(ctx.out, "%s is %s type EXE\n", name.c_str(), "MZ");
        std::fprintf(ctx.out, "New type ??");
        ctx.failed = true;
        return kTypeOther;
    }
    for (int i = 0; i < 6; ++i)
        if (sig[0] == kExeTypes[i][0] && sig[1] == kExeTypes[i][1]) return i;
    // No newline: the not-an-exe line continues it.
    std::fprintf(ctx.out, "New type %s", Printable({reinterpret_cast<const char*>(sig), 2}).c_str());
    return kTypeOther;
}

void ShowOpenFile(ExeFile& file, const std::string& name, Context& ctx) {
    // Failure lines name the file while it is examined.
    struct Examining {
        Context& ctx;
        Examining(Context& c, const std::string& name) : ctx(c) { ctx.file = name; }
        ~Examining() { ctx.file.clear(); }
    } examining(ctx, name);
    MzHeader mz;
    if (Read_MZExe(file, mz, ctx) != 0) return;
    try {
        ShowByType(file, mz, name, ctx);
    } catch (const RunEnded& end) {
        // The examining object is declared outside the try, so ctx.file still names the file here;
        // it is cleared once the rethrown exception leaves the function.
        ReportFailure(ctx, "%s", end.line);
        throw;
    }
}

void ShowByType(ExeFile& file, const MzHeader& mz, const std::string& name, Context& ctx) {
    const int type = GetNewExeType(file, mz, name, ctx);
    switch (type) {
        case kTypeMZ:
            std::fprintf(ctx.out, "%s is type MZ!\n", name.c_str());
            ++ctx.filecount;
            if (ctx.type_only) break;
            ctx.verbose = true;
            DumpMZExeHdr(mz, ctx);
            break;
        case kTypeNE: {
            std::fprintf(ctx.out, "%s is type NE!\n", name.c_str());
            ++ctx.filecount;
            if (ctx.type_only) break;
            ctx.verbose = true;
            NeImage image;
            Read_NEExe(file, mz, image, ctx);
            DumpNEExeHdr(image, ctx);
            DumpNETables(file, image, ctx);
            break;
        }
        case kTypeLE: std::fprintf(ctx.out, "%s is type LE!\n", name.c_str()); break;
        case kTypeLX: {
            std::fprintf(ctx.out, "%s is type LX!\n", name.c_str());
            ++ctx.filecount;
            if (ctx.type_only) break;
            ctx.verbose = true;
            LxImage image;
            Read_LXExe(file, mz, image, ctx);
            DumpLXExeHdr(image, ctx);
            DumpLXTables(image, ctx);
            if (ctx.dump_segs) DumpLXPages(image, ctx);
            break;
        }
        // PE also ends here: its signature is in the table, so no notice is printed, but the file
        // is not counted.
        default: std::fprintf(ctx.out, "%s is not an exe!\n", name.c_str()); break;
    }
}

void ShowIt(const std::string& name, Context& ctx) {
    ExeFile file;
    if (!file.Open(name)) {
        ReportOpenError(name, errno, ctx);
        return;
    }
    ShowOpenFile(file, name, ctx);
}

void FindAndShow(const std::string& path, Context& ctx) {
    std::vector<DirEntry> entries;
    if (const int err = ListDirectory(path, entries); err != 0) {
        // A directory that cannot be entered is passed over; one whose path is longer than
        // the system takes may hold files that would be missed without a word.
        if (err == ENAMETOOLONG) ReportOpenError(path, err, ctx);
        return;
    }
    // Files of this directory are shown before a subdirectory is entered. Without a pattern no
    // file is shown and the count stays 0.
    if (ctx.has_pattern)
        for (const DirEntry& e : entries)
            if (e.is_file && veskor::platform::MatchDosWildcard(ctx.pattern, e.name))
                ShowIt(JoinPath(path, e.name), ctx);
    if (!ctx.recurse) return;
    for (const DirEntry& e : entries)
        if (e.is_directory) FindAndShow(JoinPath(path, e.name), ctx);
}

int RunPelmont(const std::vector<std::string>& args, Context& ctx) {
    const std::string start = CurrentDirectory();
    switch (ProcessArgs(args, ctx)) {
        case ArgsResult::kUsage: ShowArgs(ctx); return 0;
        case ArgsResult::kUsageError: ShowArgs(ctx); return 2;
        case ArgsResult::kRun: break;
    }
    try {
        FindAndShow(start, ctx);
        std::fprintf(ctx.out, "%d files found.\n", int{ctx.filecount});
    } catch (const RunEnded&) {
        // Reported where it was thrown; the run ends without the count line.
    }
    // A listing that did not reach its reader is a failure, whatever the files held.
    errno = 0;
    // The flush reports the last write, and ferror remembers an earlier one that failed. With
    // errno cleared first, a reason is added only when this flush set one.
    if (std::fflush(ctx.out) != 0 || std::ferror(ctx.out)) {
        const int err = errno;
        std::fprintf(ctx.err, "pelmont: cannot write the listing%s%s\n", err != 0 ? ": " : "",
                     err != 0 ? std::strerror(err) : "");
        return 1;
    }
    return ctx.failed ? 1 : 0;
}

}  // namespace pelmont
