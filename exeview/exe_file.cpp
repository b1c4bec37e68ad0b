// Positioned little-endian reads from the executable being examined.
#include "exe_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmont {

namespace {
// Far behind any file, yet representable as a seek offset.
constexpr std::uint64_t kBeyondAnyFile = std::uint64_t{1} << 62;
}  // namespace

// The limit is shifted down for the comparison, so the value itself cannot overflow, and shifts of
// 62 or more are caught before any shift is done. A value of 3 with shift 9 gives 1536; 0xFFFFFFFF
// with shift 40 gives 2 to the power 62.
std::uint64_t ShiftedPosition(std::uint64_t value, unsigned shift) {
    if (value == 0) return 0;
    if (shift >= 62 || value > (kBeyondAnyFile >> shift)) return kBeyondAnyFile;
    return value << shift;
}

bool ExeFile::Open(const std::string& name) {
    Close();
    // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO. The type is
    // then checked on the open descriptor, so the file checked is the file read.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = err;
        return false;
    }
    fp_ = ::fdopen(fd, "rb");
    if (fp_ == nullptr) {
        // Saved first because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        errno = err;
        return false;
    }
    return true;
}

void ExeFile::Close() {
    if (fp_ != nullptr) std::fclose(fp_);
    fp_ = nullptr;
}

bool ExeFile::Seek(std::uint64_t offset) {
    // Offsets up to the limit fit a signed 64-bit off_t.
    if (fp_ == nullptr || offset > kBeyondAnyFile) return false;
    return ::fseeko(fp_, static_cast<off_t>(offset), SEEK_SET) == 0;
}

std::uint64_t ExeFile::Tell() const {
    if (fp_ == nullptr) return 0;
    const off_t pos = ::ftello(fp_);
    return pos < 0 ? 0 : static_cast<std::uint64_t>(pos);
}

std::size_t ExeFile::ReadSome(std::uint8_t* dest, std::size_t n) {
    if (fp_ == nullptr || n == 0) return 0;
    return std::fread(dest, 1, n, fp_);
}

bool ExeFile::Read(std::uint8_t* dest, std::size_t n) {
    return ReadSome(dest, n) == n;
}

bool ExeFile::Read(std::vector<std::uint8_t>& dest, std::size_t n) {
    // After a short read the missing bytes are zero, yet the result is false.
    dest.assign(n, 0);
    return Read(dest.data(), n);
}

bool ExeFile::ReadU8(std::uint8_t& v) {
    return Read(&v, 1);
}

bool ExeFile::ReadU16(std::uint16_t& v) {
    std::uint8_t b[2];
    if (!Read(b, 2)) return false;
    v = GetU16(b);
    return true;
}

bool ExeFile::ReadU32(std::uint32_t& v) {
    std::uint8_t b[4];
    if (!Read(b, 4)) return false;
    v = GetU32(b);
    return true;
}

bool ExeFile::ReadUInt(std::uint32_t& v, int width) {
    // The buffer holds four bytes, so width must not exceed 4.
    std::uint8_t b[4] = {};
    if (!Read(b, static_cast<std::size_t>(width))) return false;
    v = GetUInt(b, width);
    return true;
}

}  // namespace pelmont
