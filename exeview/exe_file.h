// The open executable being examined: a read-only stream with positioned, bounds-checked
// little-endian reads. Every record of every format is read through it field by field.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pelmont {

// Little-endian decoding of bytes already read.
inline std::uint16_t GetU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t GetU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Value of an item of 1 to 4 bytes, low byte first.
inline std::uint32_t GetUInt(const std::uint8_t* p, int width) {
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// File position that a shift of a stored value gives; shifts that leave every real file
// behind saturate instead of wrapping, so a bad shift count ends in a failed read.
std::uint64_t ShiftedPosition(std::uint64_t value, unsigned shift);

class ExeFile {
public:
    ExeFile() = default;
    ExeFile(const ExeFile&) = delete;
    ExeFile& operator=(const ExeFile&) = delete;
    ~ExeFile() { Close(); }

    // Opens a regular file for reading; returns false with errno set otherwise.
    // Special files (FIFOs, devices) are refused without blocking.
    bool Open(const std::string& name);
    // Takes over a stream opened elsewhere (tests, the fuzz target).
    void Adopt(std::FILE* stream) {
        Close();
        fp_ = stream;
    }
    void Close();
    bool IsOpen() const { return fp_ != nullptr; }

    // Positions at an absolute offset; seeking behind the end succeeds, as with the C library.
    bool Seek(std::uint64_t offset);
    std::uint64_t Tell() const;
    // Reads exactly n bytes at the current position.
    bool Read(std::uint8_t* dest, std::size_t n);
    bool Read(std::vector<std::uint8_t>& dest, std::size_t n);
    // Reads as many of n bytes as there are; returns the count.
    std::size_t ReadSome(std::uint8_t* dest, std::size_t n);
    bool ReadU8(std::uint8_t& v);
    bool ReadU16(std::uint16_t& v);
    bool ReadU32(std::uint32_t& v);
    // Reads an item of 1, 2 or 4 bytes into v (low bytes first, the rest zero).
    bool ReadUInt(std::uint32_t& v, int width);

private:
    std::FILE* fp_ = nullptr;
};

}  // namespace pelmont
