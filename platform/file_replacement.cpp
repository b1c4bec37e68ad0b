// A file replaced through a synced temporary file renamed over it.
#include "file_replacement.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace veskor::platform {

namespace {

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path that a chain of symbolic links at `path` ends in (the path itself when it is no
// link); a relative link target is taken from the link's directory. Empty for a loop.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return path;
        const std::string link(buffer.data(), static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : DirectoryOf(path) + "/" + link;
    }
    errno = ELOOP;
    return "";
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

FileReplacement::~FileReplacement() {
    if (temporary_.empty()) {
        CloseDescriptor();
        return;
    }
    Abandon();
}

int FileReplacement::CloseDescriptor() {
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
}

void FileReplacement::Abandon() {
    CloseDescriptor();
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

int FileReplacement::Open(const std::string& path) {
    Abandon();
    // The kernel resolves names such as /dev/stdout whose link text is no path ("pipe:[N]"):
    // what the name leads to decides whether it is written in place.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        return fd_ >= 0 ? 0 : errno;
    }
    target_ = FollowLinks(path);
    if (target_.empty()) return errno;
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    std::string name = DirectoryOf(target_) + "/." + BaseOf(target_) + ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return errno;
    fd_ = fd;
    temporary_ = name;
    if (::fchmod(fd, exists ? (st.st_mode & 07777) : NewFileMode()) != 0) {
        const int error = errno;
        Abandon();
        return error;
    }
    return 0;
}

int FileReplacement::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int FileReplacement::Commit() {
    if (fd_ < 0) return EBADF;
    if (temporary_.empty()) return CloseDescriptor();
    // A file system that cannot sync (EINVAL) or is read-only still takes the rename.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) return errno;
    if (const int error = CloseDescriptor(); error != 0) return error;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return errno;
    temporary_.clear();
    return 0;
}

int ReplaceFile(const std::string& path, std::string_view bytes) {
    FileReplacement file;
    if (const int error = file.Open(path); error != 0) return error;
    if (const int error = file.Write(bytes); error != 0) return error;
    return file.Commit();
}

}  // namespace veskor::platform
