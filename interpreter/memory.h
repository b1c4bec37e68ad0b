// The interpreted program's memory: 4-byte selector:offset pointers into a table of regions
// of at most 64 KB each, with every program load and store checked against its region.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace veskor::interp {

// selector:offset, selector in the high 16 bits; selector 0 is NULL.
using ProgramPointer = std::uint32_t;

constexpr std::uint16_t SelectorOf(ProgramPointer p) { return static_cast<std::uint16_t>(p >> 16); }
constexpr std::uint16_t OffsetOf(ProgramPointer p) { return static_cast<std::uint16_t>(p & 0xFFFFu); }
constexpr ProgramPointer MakePointer(std::uint16_t selector, std::uint16_t offset) {
    return (static_cast<ProgramPointer>(selector) << 16) | offset;
}
// Pointer arithmetic moves the offset only, wrapping within the selector's 64 KB.
constexpr ProgramPointer AddOffset(ProgramPointer p, std::int32_t delta) {
    return MakePointer(SelectorOf(p), static_cast<std::uint16_t>(OffsetOf(p) + delta));
}

enum class RegionKind : std::uint8_t {
    DataSpace,
    TokenStream,  // string literals live in it
    HeapBlock,
    ArgumentVector,
    LibraryStatic,
    FunctionDesignator,
    FileValue,
};

// Read-only regions refuse program stores; their owner still writes them through Bytes().
enum class RegionAccess : std::uint8_t { ReadWrite, ReadOnly };

inline constexpr std::size_t kMaxRegionSize = 0x10000;

class Memory {
public:
    Memory();

    // A new zero-filled region. Raises 34 when size exceeds 64 KB or no selector is free.
    std::uint16_t Allocate(RegionKind kind, std::size_t size, RegionAccess access = RegionAccess::ReadWrite);
    // Frees a live region; its selector is not handed out again while fresh ones remain,
    // so a dangling pointer keeps failing. Raises 99 for a selector that is not live.
    void Release(std::uint16_t selector);
    void ReleaseAll();

    bool IsLive(std::uint16_t selector) const;
    RegionKind KindOf(std::uint16_t selector) const;  // selector must be live
    std::size_t SizeOf(std::uint16_t selector) const;  // 0 for a selector that is not live
    std::size_t LiveCount() const { return live_; }

    // The owner's unchecked view of a live region (bounds still hold through the span).
    std::span<std::uint8_t> Bytes(std::uint16_t selector);

    // Checked program access: every byte of [p, p + n) must lie in one live region, and a
    // store needs a writable one. Anything else raises 99.
    void Read(ProgramPointer p, std::span<std::uint8_t> out) const;
    void Write(ProgramPointer p, std::span<const std::uint8_t> in);
    std::span<const std::uint8_t> View(ProgramPointer p, std::size_t n) const;

    std::uint8_t LoadU8(ProgramPointer p) const;
    std::int16_t LoadS16(ProgramPointer p) const;
    std::uint16_t LoadU16(ProgramPointer p) const;
    std::int32_t LoadS32(ProgramPointer p) const;
    std::uint32_t LoadU32(ProgramPointer p) const;
    double LoadDouble(ProgramPointer p) const;
    void Store8(ProgramPointer p, std::uint8_t v);
    void Store16(ProgramPointer p, std::uint16_t v);
    void Store32(ProgramPointer p, std::uint32_t v);
    void StoreDouble(ProgramPointer p, double v);

    // The NUL-terminated string at p, without its NUL, at most maxLength bytes (nothing past
    // them is read). A string that runs off its region before the NUL raises 99.
    std::string ReadString(ProgramPointer p, std::size_t maxLength = kMaxRegionSize) const;

private:
    struct Region {
        bool live = false;
        RegionKind kind = RegionKind::DataSpace;
        RegionAccess access = RegionAccess::ReadWrite;
        std::vector<std::uint8_t> bytes;
    };

    const Region& Checked(ProgramPointer p, std::size_t n) const;
    std::uint16_t TakeSelector();

    std::vector<Region> regions_;          // index = selector; slot 0 is NULL
    std::vector<std::uint16_t> recycled_;  // freed selectors, used only when fresh ones run out
    std::size_t live_ = 0;
};

// Little-endian helpers for byte buffers (token stream payloads, item values, frames).
std::uint16_t GetU16(const std::uint8_t* p);
std::uint32_t GetU32(const std::uint8_t* p);
double GetDouble(const std::uint8_t* p);
void PutU16(std::uint8_t* p, std::uint16_t v);
void PutU32(std::uint8_t* p, std::uint32_t v);
void PutDouble(std::uint8_t* p, double v);

}  // namespace veskor::interp
