// Reading a source file whole, and saving one through the writer that replaces a file whole.
#include "source_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_descriptor.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "file_replacement.h"

namespace veskor::workbench {

namespace {

// Reads a regular file whole into memory under a size limit, and passes saving on to ReplaceFile.
// Errors travel back as values: errno codes become text here, a read adds a status, and a save
// answers the empty string for success. The functions share no state.
std::string ErrorText(int error) {
    return std::strerror(error);
}

}  // namespace

SourceRead ReadWholeFile(const std::string& path, std::size_t limit) {
    SourceRead r;
    veskor::platform::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        // A file that does not exist gets a status of its own; other open errors are Failed.
        r.status = errno == ENOENT ? SourceRead::Missing : SourceRead::Failed;
        r.error = ErrorText(errno);
        return r;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        r.error = ErrorText(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.error = S_ISDIR(st.st_mode) ? ErrorText(EISDIR) : "not a regular file";
        return r;
    }
    // A file of exactly limit bytes passes: with limit 100, a size of 101 is TooLarge before any
    // byte is read.
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        r.status = SourceRead::TooLarge;
        return r;
    }
    std::vector<char> chunk(16384);
    for (;;) {
        const ssize_t n = ::read(fd.Get(), chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            r.error = ErrorText(errno);
            // A failed read hands back no partial text; status is still Failed, its default.
            r.bytes.clear();
            return r;
        }
        if (n == 0) break;
        r.bytes.append(chunk.data(), static_cast<std::size_t>(n));
        if (r.bytes.size() > limit) {  // it grew while being read
            r.bytes.clear();
            r.status = SourceRead::TooLarge;
            return r;
        }
    }
    r.status = SourceRead::Read;
    return r;
}

std::string SaveFileReplacing(const std::string& path, std::string_view bytes) {
    const int error = veskor::platform::ReplaceFile(path, bytes);
    return error == 0 ? std::string() : ErrorText(error);
}

std::string AbsoluteName(const std::string& name) {
    std::error_code ec;
    // The error_code form reports failure without throwing; the name then comes back as given.
    const auto absolute = std::filesystem::absolute(name, ec);
    if (ec) return name;
    return absolute.lexically_normal().string();
}

}  // namespace veskor::workbench
