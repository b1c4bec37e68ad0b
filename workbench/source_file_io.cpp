// Reading a source file whole and saving one through a new file renamed over the old one.
#include "source_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace veskor::workbench {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        // A negative number covers both an open that failed and a descriptor already given up by
        // Close(), so neither is closed here.
        if (fd_ >= 0) ::close(fd_);
    }
    // Two copies would each close the same number, and the second close could hit a descriptor
    // opened in between.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting the error a delayed write may show only here.
    bool Close() {
        const int fd = fd_;
        // Given up before the close, so the destructor does not close the number a second time,
        // even when close reports an error.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string ErrorText(int error) { return std::strerror(error); }

// A single write may take only part of the bytes, so the loop goes on from what was accepted: of
// 10 bytes with 4 taken, the next call offers the 6 from offset 4. Empty input succeeds without a
// write.
bool WriteAll(int fd, std::string_view bytes, int& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        // A write that takes nothing sets no errno; it is reported as a full device, since going
        // round again could loop forever.
        if (n == 0) {
            error = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file a save replaces: a symbolic link is followed to the file it names.
std::string SaveTarget(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, where status would follow it. Without this step the
    // rename in SaveFileReplacing would put a regular file in place of the link.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
        const auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec) return resolved.string();
    }
    return path;
}

// The mask can only be read by setting it, so it is set to 0 and put straight back. A mask of 022
// gives 0644.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

// The status starts as Failed, so the early returns for plain errors fill in only the error text.
SourceRead ReadWholeFile(const std::string& path, std::size_t limit) {
    SourceRead r;
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        r.status = errno == ENOENT ? SourceRead::Missing : SourceRead::Failed;
        r.error = ErrorText(errno);
        return r;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        r.error = ErrorText(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.error = S_ISDIR(st.st_mode) ? ErrorText(EISDIR) : "not a regular file";
        return r;
    }
    // Checked before any read, so an oversized file costs no memory; a file of exactly limit bytes
    // is accepted.
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        r.status = SourceRead::TooLarge;
        return r;
    }
    std::vector<char> chunk(16384);
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            r.error = ErrorText(errno);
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
    const std::filesystem::path target = SaveTarget(path);
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    Descriptor fd(::mkstemp(temp.data()));
    if (fd.get() < 0) return ErrorText(errno);
    // The error number comes in by value, taken before unlink can change errno.
    auto fail = [&](int error) {
        ::unlink(temp.c_str());
        return ErrorText(error);
    };
    struct stat old {};
    // The mask 07777 drops the file type bits and keeps the permissions; a target that cannot be
    // examined gets the mode of a new file.
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? static_cast<mode_t>(old.st_mode & 07777) : NewFileMode();
    // mkstemp creates the file for its owner alone, so the mode has to be set explicitly.
    if (::fchmod(fd.get(), mode) != 0) return fail(errno);
    int error = 0;
    if (!WriteAll(fd.get(), bytes, error)) return fail(error);
    // The data is flushed before the rename, so the old name does not come to stand for text still
    // unwritten. EINVAL and EROFS mean the file does not support syncing, which is no reason to
    // refuse the save.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) return fail(errno);
    if (!fd.Close()) return fail(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
    return {};
}

std::string AbsoluteName(const std::string& name) {
    std::error_code ec;
    // With /home as the current directory, a/../b.c becomes /home/b.c. The file need not exist,
    // and on an error the name comes back unchanged.
    const auto absolute = std::filesystem::absolute(name, ec);
    if (ec) return name;
    return absolute.lexically_normal().string();
}

}  // namespace veskor::workbench
