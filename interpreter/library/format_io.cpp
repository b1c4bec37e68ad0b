// The argument frame reader and pointer arithmetic shared by the formatting engines.
#include "format_io.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "errors.h"

namespace veskor::interp {

// Decodes the byte frame of a formatted call and does the engines' pointer arithmetic. Each typed
// read goes through Take, which checks the bytes left before it moves the shared offset, so values
// must be read in the order they were laid out.
locale_t ClassicLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

ProgramPointer AdvancePointer(ProgramPointer p, std::size_t bytes) {
    const std::size_t offset = p & 0xFFFFu;
    // Compared by subtraction so that a huge count cannot wrap: offset 0xFFF0 accepts 15 bytes and
    // raises on 16.
    if (bytes > 0xFFFFu - offset) RaiseError(kInvalidMemoryAccess);
    return (p & 0xFFFF0000u) | static_cast<ProgramPointer>(offset + bytes);
}

ArgumentReader::ArgumentReader(std::span<const std::uint8_t> frame)
    : frame_(frame.first(std::min(frame.size(), kMaxVariableBytes))) {}

std::span<const std::uint8_t> ArgumentReader::Take(std::size_t n) {
    if (frame_.size() - offset_ < n) RaiseError(kArgumentMismatch);
    auto bytes = frame_.subspan(offset_, n);
    offset_ += n;
    return bytes;
}

std::int16_t ArgumentReader::ReadInt() {
    auto b = Take(2);
    // The cast restores the sign: bytes FE FF give 0xFFFE, which is -2.
    return static_cast<std::int16_t>(b[0] | (b[1] << 8));
}

std::int32_t ArgumentReader::ReadLong() {
    auto b = Take(4);
    const std::uint32_t v =
        std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
    return static_cast<std::int32_t>(v);
}

double ArgumentReader::ReadDouble() {
    auto b = Take(8);
    std::uint64_t bits = 0;
    // Starts at the highest byte, so b[0] ends lowest on any host.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | b[static_cast<std::size_t>(i)];
    return std::bit_cast<double>(bits);
}

ProgramPointer ArgumentReader::ReadPointer() {
    return static_cast<ProgramPointer>(ReadLong());
}

}  // namespace veskor::interp
