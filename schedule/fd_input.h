// Standard input as an input stream that tells a read error from the end of the input: a
// failed read throws inside the buffer, which the stream records as its bad state.
#pragma once

#include <streambuf>
#include <vector>

namespace kolvaris {

class FdInputBuffer : public std::streambuf {
public:
    explicit FdInputBuffer(int fd) : fd_(fd), buffer_(4096) {}
    // The error number of the read that failed, 0 while none did.
    int error() const { return error_; }

protected:
    int_type underflow() override;

private:
    int fd_;
    int error_ = 0;
    std::vector<char> buffer_;
};

}  // namespace kolvaris
