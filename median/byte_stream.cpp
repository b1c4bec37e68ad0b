// Byte sources and sinks over memory and over POSIX file descriptors.
#include "byte_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace median {

namespace {
// A threshold, not a cap: the buffer is flushed once it reaches 65536 bytes, and one large write
// may take it beyond.
constexpr std::size_t kSinkBuffer = 1 << 16;
}

std::size_t MemorySource::Read(std::uint8_t* buffer, std::size_t size) {
    // Seek clamps the position to the size, so this subtraction can't wrap.
    const std::size_t n = std::min(size, bytes_.size() - position_);
    if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void MemorySource::Seek(std::uint64_t offset) {
    position_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes_.size()));
}

std::size_t FileSource::Read(std::uint8_t* buffer, std::size_t size) {
    std::size_t done = 0;
    // A single read may return less than asked before the end of the data, so it repeats until the
    // buffer is full or read returns 0.
    while (done < size) {
        const ssize_t n = ::read(fd_, buffer + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw IoError{errno};
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void FileSource::Seek(std::uint64_t offset) {
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) throw IoError{errno};
}

std::uint64_t FileSource::Size() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw IoError{errno};
    return static_cast<std::uint64_t>(st.st_size);
}

// A tail below the threshold stays in memory, so the caller must finish with Flush.
void FileSink::Write(const std::uint8_t* data, std::size_t size) {
    buffer_.insert(buffer_.end(), data, data + size);
    if (buffer_.size() >= kSinkBuffer) Flush();
}

void FileSink::Flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // errno is saved before other calls can change it. Dropping the buffer keeps a later
            // Flush from repeating bytes already written.
            const int error = errno;
            buffer_.clear();
            throw IoError{error, true};
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

}  // namespace median
