// Whole-file reads with the file's kind and size checked on the open descriptor first.
#include "regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_descriptor.h"

namespace dorvik {

namespace {

std::string CannotRead(int err) {
    return std::string("cannot be read: ") + std::strerror(err);
}

}  // namespace

FileBytes ReadRegularFile(const std::string& path, std::uintmax_t limit, const char* limit_text) {
    FileBytes result;
    const std::string too_large = std::string("is larger than ") + limit_text;
    // Without O_NONBLOCK the open of a FIFO would wait for a writer.
    const veskor::platform::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        result.refusal = CannotRead(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        result.refusal = CannotRead(errno);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.refusal = S_ISDIR(st.st_mode) ? "is a directory" : "is not a regular file";
        return result;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > limit) {
        result.refusal = too_large;
        return result;
    }
    // The file may grow while it is read: one byte more than the limit shows that it did.
    result.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == result.bytes.size()) {
            if (result.bytes.size() > limit) {
                result.bytes.clear();
                result.refusal = too_large;
                return result;
            }
            result.bytes.resize(std::min<std::uintmax_t>(limit + 1, result.bytes.size() * 2 + 1));
        }
        const ssize_t n = ::read(fd.Get(), result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.bytes.clear();
            result.refusal = CannotRead(errno);
            return result;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    result.bytes.resize(got);
    return result;
}

}  // namespace dorvik
