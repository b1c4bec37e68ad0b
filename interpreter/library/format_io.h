// What the printf and scanf engines see of the interpreted program: its 4-byte pointers,
// the argument frame of a formatted call, and checked access to the program's memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <locale.h>
#include <span>
#include <string>

namespace veskor::interp {

// The C locale, whatever locale the host program runs in: numbers are formatted and read
// with "." as the decimal point.
locale_t ClassicLocale();

// selector:offset, selector in the high 16 bits; 0 is NULL.
using ProgramPointer = std::uint32_t;

// The program pointer `bytes` further on: only the offset moves, as in pointer arithmetic.
// Raises 99 when the offset would leave the 64 KB of the selector.
ProgramPointer AdvancePointer(ProgramPointer p, std::size_t bytes);

// Reads the variable arguments of a formatted call, each in its promoted size (int 2
// bytes, long and pointer 4, double 8, little-endian). Only the first kMaxVariableBytes
// of the frame are passed on; reading past them, or past the frame, raises 44.
class ArgumentReader {
public:
    static constexpr std::size_t kMaxVariableBytes = 1000;

    explicit ArgumentReader(std::span<const std::uint8_t> frame);

    std::int16_t ReadInt();
    std::int32_t ReadLong();
    double ReadDouble();
    ProgramPointer ReadPointer();

    std::size_t Consumed() const { return offset_; }

private:
    std::span<const std::uint8_t> Take(std::size_t n);

    std::span<const std::uint8_t> frame_;
    std::size_t offset_ = 0;
};

// Checked access to the program's memory. Implementations raise error 99 (or any other
// InterpreterError) for a pointer that does not reach the bytes asked for.
class ProgramMemory {
public:
    virtual ~ProgramMemory() = default;

    // The bytes of the NUL-terminated string at p, without the NUL, but no more than
    // maxLength of them (nothing past them is read).
    virtual std::string ReadString(ProgramPointer p, std::size_t maxLength) = 0;

    // Stores the bytes at p onwards.
    virtual void Write(ProgramPointer p, std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace veskor::interp
