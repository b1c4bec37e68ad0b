// Reads of a file descriptor for the input stream; interrupted reads are repeated.
#include "fd_input.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace kolvaris {

FdInputBuffer::int_type FdInputBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n > 0) {
            setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
            return traits_type::to_int_type(*gptr());
        }
        if (n == 0) return traits_type::eof();
        if (errno == EINTR) continue;
        error_ = errno;
        throw std::system_error(error_, std::generic_category());
    }
}

}  // namespace kolvaris
