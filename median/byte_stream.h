// Where the quantiser reads its image and writes its result: a seekable source of bytes
// and a sink, over files or over memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "file_descriptor.h"

namespace median {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes; fewer only at the end of the data. Throws IoError on failure.
    virtual std::size_t Read(std::uint8_t* buffer, std::size_t size) = 0;
    virtual void Seek(std::uint64_t offset) = 0;
    virtual std::uint64_t Size() = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all of `size` bytes or throws IoError.
    virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
};

struct IoError {
    int error;             // errno
    bool writing = false;  // failed writing the sink, else reading the source
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::size_t Read(std::uint8_t* buffer, std::size_t size) override;
    void Seek(std::uint64_t offset) override;
    std::uint64_t Size() override { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

class MemorySink final : public ByteSink {
public:
    void Write(const std::uint8_t* data, std::size_t size) override { bytes.insert(bytes.end(), data, data + size); }
    std::vector<std::uint8_t> bytes;
};

using veskor::platform::FileDescriptor;

class FileSource final : public ByteSource {
public:
    explicit FileSource(int fd) : fd_(fd) {}
    std::size_t Read(std::uint8_t* buffer, std::size_t size) override;
    void Seek(std::uint64_t offset) override;
    std::uint64_t Size() override;

private:
    int fd_;
};

// Buffers writes to a file descriptor; Flush or the caller's close reports errors.
class FileSink final : public ByteSink {
public:
    explicit FileSink(int fd) : fd_(fd) {}
    void Write(const std::uint8_t* data, std::size_t size) override;
    void Flush();

private:
    int fd_;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace median
