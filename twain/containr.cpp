// Capability containers in global memory. Containers are read and written as little-endian
// bytes at the TWAIN 1.x offsets; a container whose block is smaller than its own header and
// item count claim, or whose item type has no known size, is refused rather than read past.
#include "containr.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "winapi/global_memory.h"

namespace keldrin {
namespace {

// Item sizes of TWTY_ 0..12.
constexpr std::uint16_t kItemSizes[13] = {1, 2, 4, 1, 2, 4, 2, 4, 16, 34, 66, 130, 256};

// Assembled byte by byte, so neither the host's byte order nor the pointer's alignment matters: 2C
// 01 00 00 gives 300. Widening before the shift keeps the top byte out of a signed int's sign bit.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
void WriteU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void WriteU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// A container locked for the length of one routine.
class LockedContainer {
public:
    // Members are initialised in declaration order, and size_ depends on bytes_, so the fields
    // must stay in this order. A failed lock leaves a null pointer and size 0, which the
    // extractors test before reading.
    explicit LockedContainer(std::uint16_t handle)
        : handle_(handle),
          bytes_(static_cast<std::uint8_t*>(win::GlobalLock(handle))),
          size_(bytes_ ? win::GlobalSize(handle) : 0) {}
    ~LockedContainer() {
        if (bytes_) win::GlobalUnlock(handle_);
    }
    // A copy would unlock the same handle a second time.
    LockedContainer(const LockedContainer&) = delete;
    LockedContainer& operator=(const LockedContainer&) = delete;
    std::uint8_t* Bytes() const { return bytes_; }
    std::uint32_t Size() const { return size_; }

private:
    std::uint16_t handle_;
    std::uint8_t* bytes_;
    std::uint32_t size_;
};

// The item sizes GetItem copies (it also knows the types 43 and 44).
std::uint32_t CopySize(std::uint16_t itemType) {
    // Differs from ItemSize on purpose of its callers: a frame has 16 bytes in the table but 0
    // here. BuildList and ExtractListItem compare the two sizes before they copy items.
    switch (itemType) {
        case TWTY_INT8:
        case TWTY_UINT8: return 1;
        case TWTY_INT16:
        case TWTY_UINT16:
        case TWTY_BOOL:
        case 44: return 2;
        case TWTY_INT32:
        case TWTY_UINT32:
        case TWTY_FIX32:
        case 43: return 4;
        case TWTY_STR32:
        case TWTY_STR64:
        case TWTY_STR128:
        case TWTY_STR255: return kItemSizes[itemType];
        default: return 0;
    }
}

}  // namespace

std::uint32_t ItemSize(std::uint16_t itemType) {
    return itemType < 13 ? kItemSizes[itemType] : 0;
}

DC_FIX32 Containr::FloatToFIX32(float value) {
    // Rounded to the nearest 1/65536 for either sign (truncating towards zero would move
    // negative values up by one step); out-of-range values saturate.
    const double scaled = std::floor(static_cast<double>(value) * 65536.0 + 0.5);
    // Clamping comes before the cast because converting an out-of-range double to an integer is
    // undefined.
    const double clamped = std::clamp(scaled, -2147483648.0, 2147483647.0);
    const auto v = static_cast<std::int32_t>(clamped);
    DC_FIX32 fix;
    // The shift rounds down, so Frac is a positive addition for either sign: 1.5 gives Whole 1 and
    // Frac 0x8000, and -0.5 gives Whole -1 and Frac 0x8000. FIX32ToFloat relies on this when it
    // simply adds the two.
    fix.Whole = static_cast<std::int16_t>(v >> 16);
    fix.Frac = static_cast<std::uint16_t>(v & 0xFFFF);
    return fix;
}

float Containr::FIX32ToFloat(DC_FIX32 value) {
    return static_cast<float>(value.Whole + value.Frac / 65536.0);
}

void Containr::GetItem(std::uint16_t itemType, const void* source, void* destination, int sourceIndex,
                       int destinationIndex) {
    const std::uint32_t size = CopySize(itemType);
    // A type without a copy size leaves the destination untouched, and the caller is not told.
    if (size == 0) return;
    const auto* from = static_cast<const char*>(source) + static_cast<std::ptrdiff_t>(sourceIndex) * size;
    auto* to = static_cast<char*>(destination) + static_cast<std::ptrdiff_t>(destinationIndex) * size;
    if (itemType >= TWTY_STR32) {
        // One byte is kept for the NUL: a TWTY_STR32 item has 34 bytes and yields at most 33
        // characters. Destination bytes after the NUL keep their old content.
        const std::size_t length = strnlen(from, size - 1);
        std::memcpy(to, from, length);
        to[length] = '\0';
        return;
    }
    // Items in a container may be unaligned, since an enumeration's list starts at offset 14, so
    // they are copied as bytes and not through a typed pointer.
    std::memcpy(to, from, size);
}

TW_BOOL Containr::BuildUpOneValue(DC_CAPABILITY* cap, std::uint16_t itemType, std::uint32_t item) {
    // GHND gives a movable block filled with zeros. On success the handle belongs to the caller,
    // who has to free it; SetXferMechanism does so with its guard.
    cap->hContainer = win::GlobalAlloc(win::GHND, kOneValueSize);
    if (cap->hContainer == 0) return FALSE;
    cap->ConType = TWON_ONEVALUE;
    auto* p = static_cast<std::uint8_t*>(win::GlobalLock(cap->hContainer));
    if (!p) {
        // Clearing the handle after freeing it keeps the caller from releasing the block again.
        win::GlobalFree(cap->hContainer);
        cap->hContainer = 0;
        return FALSE;
    }
    WriteU16(p, itemType);
    // Written low byte first, so a 16-bit value occupies the first two bytes of the field, where
    // ExtractOneValue picks it up.
    WriteU32(p + 2, item);
    win::GlobalUnlock(cap->hContainer);
    return TRUE;
}

TW_BOOL Containr::BuildList(DC_CAPABILITY* cap, std::uint32_t header, std::uint16_t itemType, std::uint32_t numItems,
                            const void* items, const void* headerBytes) {
    // Cleared before the first check, so a build that fails leaves no stale handle behind.
    cap->hContainer = 0;
    // Computed in 64 bits: 0x40000000 items of 4 bytes would wrap to 0 in 32 bits and pass the
    // limit. Ten FIX32 values in an enumeration take 14 + 40 = 54 bytes.
    const std::uint64_t size = static_cast<std::uint64_t>(ItemSize(itemType)) * numItems + header;
    if (size > win::kLargestGlobalBlock) return FALSE;
    cap->hContainer = win::GlobalAlloc(win::GHND, static_cast<win::DWORD>(size));
    if (cap->hContainer == 0) return FALSE;
    auto* p = static_cast<std::uint8_t*>(win::GlobalLock(cap->hContainer));
    if (!p) {
        win::GlobalFree(cap->hContainer);
        cap->hContainer = 0;
        return FALSE;
    }
    std::memcpy(p, headerBytes, header);
    // Items only where GetItem's size agrees with the table's (frames stay zero).
    if (CopySize(itemType) == ItemSize(itemType)) {
        for (std::uint32_t i = 0; i < numItems; ++i)
            GetItem(itemType, items, p + header, static_cast<int>(i), static_cast<int>(i));
    }
    win::GlobalUnlock(cap->hContainer);
    return TRUE;
}

TW_BOOL Containr::BuildUpEnumerationType(DC_CAPABILITY* cap, const DC_ENUMERATION* descriptor, const void* items) {
    // The fields are written at fixed offsets in little-endian order, which makes the result
    // independent of the host's byte order. BuildList copies these bytes in front of the items.
    std::uint8_t header[kEnumerationHeader];
    WriteU16(header, descriptor->ItemType);
    WriteU32(header + 2, descriptor->NumItems);
    WriteU32(header + 6, descriptor->CurrentIndex);
    WriteU32(header + 10, descriptor->DefaultIndex);
    const TW_BOOL built = BuildList(cap, kEnumerationHeader, descriptor->ItemType, descriptor->NumItems, items, header);
    if (built) cap->ConType = TWON_ENUMERATION;
    return built;
}

TW_BOOL Containr::BuildUpArrayType(DC_CAPABILITY* cap, const DC_ARRAY* descriptor, const void* items) {
    std::uint8_t header[kArrayHeader];
    WriteU16(header, descriptor->ItemType);
    WriteU32(header + 2, descriptor->NumItems);
    return BuildList(cap, kArrayHeader, descriptor->ItemType, descriptor->NumItems, items, header);
}

TW_BOOL Containr::BuildUpRangeType(DC_CAPABILITY* cap, const DC_RANGE* range) {
    // Two bytes of item type and five 4-byte fields make up the 22 bytes. The values are stored as
    // raw 32 bits, so the caller must already have encoded them for the item type.
    std::uint8_t bytes[kRangeSize];
    WriteU16(bytes, range->ItemType);
    WriteU32(bytes + 2, range->MinValue);
    WriteU32(bytes + 6, range->MaxValue);
    WriteU32(bytes + 10, range->StepSize);
    WriteU32(bytes + 14, range->DefaultValue);
    WriteU32(bytes + 18, range->CurrentValue);
    cap->hContainer = win::GlobalAlloc(win::GHND, kRangeSize);
    if (cap->hContainer == 0) return FALSE;
    auto* p = static_cast<std::uint8_t*>(win::GlobalLock(cap->hContainer));
    if (!p) {
        win::GlobalFree(cap->hContainer);
        cap->hContainer = 0;
        return FALSE;
    }
    std::memcpy(p, bytes, kRangeSize);
    win::GlobalUnlock(cap->hContainer);
    return TRUE;
}

TW_BOOL Containr::ExtractOneValue(DC_CAPABILITY* cap, void* destination) {
    // The destructor unlocks the block on each return below, including the refusals.
    LockedContainer c(cap->hContainer);
    if (!c.Bytes() || c.Size() < kOneValueSize) return FALSE;
    const std::uint16_t itemType = ReadU16(c.Bytes());
    // Only what fits in the 4-byte Item field can be a single value.
    const std::uint32_t size = CopySize(itemType);
    if (size == 0 || size > 4) return FALSE;
    GetItem(itemType, c.Bytes() + 2, destination, 0, 0);
    return TRUE;
}

TW_BOOL Containr::ExtractListItem(DC_CAPABILITY* cap, std::uint32_t header, void* destination, int index) {
    LockedContainer c(cap->hContainer);
    if (!c.Bytes() || c.Size() < header) return FALSE;
    const std::uint16_t itemType = ReadU16(c.Bytes());
    const std::uint32_t numItems = ReadU32(c.Bytes() + 2);
    // A negative index turns into a huge unsigned number, -1 into 4294967295, so the single upper
    // bound check refuses it too.
    const auto wanted = static_cast<std::uint32_t>(static_cast<std::int32_t>(index));
    // Zero items must be tested first, because numItems - 1 would wrap around and let every index
    // through.
    if (numItems == 0 || wanted > numItems - 1) return FALSE;
    const std::uint32_t size = ItemSize(itemType);
    if (size == 0 || CopySize(itemType) != size) return FALSE;
    // The whole list the header claims has to fit, not just the item asked for: ten FIX32 values
    // in a 50-byte enumeration are refused even for index 0, as 54 bytes are needed.
    if (static_cast<std::uint64_t>(size) * numItems + header > c.Size()) return FALSE;
    GetItem(itemType, c.Bytes() + header, destination, index, 0);
    return TRUE;
}

TW_BOOL Containr::ExtractEnumerationValue(DC_CAPABILITY* cap, void* destination, int index) {
    // FALSE for an index past the end is also how SetResolution notices that it has read the last
    // item.
    return ExtractListItem(cap, kEnumerationHeader, destination, index);
}

TW_BOOL Containr::ExtractArrayValue(DC_CAPABILITY* cap, void* destination, int index) {
    return ExtractListItem(cap, kArrayHeader, destination, index);
}

TW_BOOL Containr::ExtractRange(DC_CAPABILITY* cap, DC_RANGE* range) {
    LockedContainer c(cap->hContainer);
    if (!c.Bytes() || c.Size() < kRangeSize) return FALSE;
    const std::uint8_t* p = c.Bytes();
    // The item type is passed on unchecked and the values stay raw; SetResolution checks for
    // TWTY_FIX32 itself before it decodes them.
    range->ItemType = ReadU16(p);
    range->MinValue = ReadU32(p + 2);
    range->MaxValue = ReadU32(p + 6);
    range->StepSize = ReadU32(p + 10);
    range->DefaultValue = ReadU32(p + 14);
    range->CurrentValue = ReadU32(p + 18);
    return TRUE;
}

}  // namespace keldrin
