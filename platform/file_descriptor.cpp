// A file descriptor owned for its lifetime.
#include "file_descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace veskor::platform {

// Owns one descriptor, with -1 for none. Release gives it up unclosed; move assignment and
// destruction close it.
FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.Release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    Close();
}

int FileDescriptor::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

int FileDescriptor::Close() {
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    // Cleared even after a failed close, so the destructor never closes the number again.
    fd_ = -1;
    return result == 0 ? 0 : errno;
}

}  // namespace veskor::platform
