// Output written beside the old file and renamed over it when complete.
#include "replacement_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace median {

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

// The path that a chain of symbolic links at `path` ends in (the path itself when it is
// no link); a relative link target is taken from the link's directory. Empty for a loop.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<std::size_t>(n) >= buffer.size()) return path;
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

ReplacementFile::~ReplacementFile() {
    if (temporary_.empty()) return;
    file_.Close();
    ::unlink(temporary_.c_str());
}

bool ReplacementFile::Open(const std::string& path) {
    target_ = FollowLinks(path);
    if (target_.empty()) return false;
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        file_ = FileDescriptor(::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
        return file_.IsOpen();
    }
    std::string name = DirectoryOf(target_) + "/." + BaseOf(target_) + ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    temporary_ = name;
    file_ = FileDescriptor(fd);
    // The new file gets the old one's permissions, or those a newly created file would have.
    if (::fchmod(fd, exists ? (st.st_mode & 07777) : NewFileMode()) != 0) {
        const int error = errno;
        file_.Close();
        ::unlink(temporary_.c_str());
        temporary_.clear();
        errno = error;
        return false;
    }
    return true;
}

int ReplacementFile::Commit() {
    if (temporary_.empty()) return file_.Close();
    if (::fsync(file_.Get()) != 0) return errno;
    if (const int error = file_.Close(); error != 0) return error;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return errno;
    temporary_.clear();
    return 0;
}

}  // namespace median
