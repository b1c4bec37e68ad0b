// Region table and checked little-endian access of the interpreted program's memory.
#include "memory.h"

#include <cstring>

#include "errors.h"

namespace veskor::interp {

std::uint16_t GetU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t GetU32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift, since p[3] << 24 in a signed int could
    // run into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
double GetDouble(const std::uint8_t* p) {
    std::uint64_t bits = 0;
    // Starts at the highest byte, so p[0] ends up lowest whatever the host's own byte order is.
    // The bits are then copied into the double with memcpy, as a pointer cast would break the
    // aliasing rules.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
void PutU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::uint8_t* p, std::uint32_t v) {
    // 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutDouble(std::uint8_t* p, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Slot 0 exists from the start and is never live, so selector 0 can serve as NULL.
Memory::Memory() : regions_(1) {}

std::uint16_t Memory::TakeSelector() {
    // Fresh selectors run from 1 to 65535. The table only grows here, and freed slots wait until
    // it has 65536 entries.
    if (regions_.size() <= 0xFFFF) {
        regions_.emplace_back();
        return static_cast<std::uint16_t>(regions_.size() - 1);
    }
    if (recycled_.empty()) RaiseError(34);
    // The most recently freed selector is reused first.
    const std::uint16_t s = recycled_.back();
    recycled_.pop_back();
    return s;
}

std::uint16_t Memory::Allocate(RegionKind kind, std::size_t size, RegionAccess access) {
    if (size > kMaxRegionSize) RaiseError(34);
    std::vector<std::uint8_t> bytes;
    try {
        // The bytes are made before a selector is taken, so a failed allocation leaves the table
        // as it was.
        bytes.assign(size, 0);
    } catch (const std::bad_alloc&) {
        RaiseError(34);
    }
    const std::uint16_t s = TakeSelector();
    // The reference is taken after TakeSelector, whose emplace_back may move the table and leave
    // an earlier reference dangling.
    Region& r = regions_[s];
    r.live = true;
    r.kind = kind;
    r.access = access;
    r.bytes = std::move(bytes);
    ++live_;
    return s;
}

void Memory::Release(std::uint16_t selector) {
    if (!IsLive(selector)) RaiseError(kInvalidMemoryAccess);
    Region& r = regions_[selector];
    r.live = false;
    // Swapping with an empty vector gives the memory back now; clear() would keep the capacity in
    // the dead slot.
    std::vector<std::uint8_t>().swap(r.bytes);
    recycled_.push_back(selector);
    --live_;
}

void Memory::ReleaseAll() {
    // Numbering starts again at 1, so a pointer kept from before may name a new region afterwards.
    // The recycled list must be emptied with the table, or it would offer slots that no longer
    // exist.
    regions_.assign(1, Region{});
    recycled_.clear();
    live_ = 0;
}

bool Memory::IsLive(std::uint16_t selector) const {
    // The selector can be any 16-bit value the program made up, so it is compared with the table
    // size before it is used as an index.
    return selector != 0 && selector < regions_.size() && regions_[selector].live;
}

RegionKind Memory::KindOf(std::uint16_t selector) const {
    if (!IsLive(selector)) RaiseError(kInvalidMemoryAccess);
    return regions_[selector].kind;
}

std::size_t Memory::SizeOf(std::uint16_t selector) const {
    return IsLive(selector) ? regions_[selector].bytes.size() : 0;
}

std::span<std::uint8_t> Memory::Bytes(std::uint16_t selector) {
    if (!IsLive(selector)) RaiseError(kInvalidMemoryAccess);
    // The span stays valid while other regions are added, because moving a region keeps its byte
    // buffer in place. Releasing this region ends it.
    return regions_[selector].bytes;
}

const Memory::Region& Memory::Checked(ProgramPointer p, std::size_t n) const {
    const std::uint16_t s = SelectorOf(p);
    if (!IsLive(s)) RaiseError(kInvalidMemoryAccess);
    const Region& r = regions_[s];
    // The sum is made in size_t so that it cannot wrap at 64 KB: offset 0xFFFE with n = 4 gives
    // 0x10002 and is refused. An empty access exactly at the end of the region passes.
    if (static_cast<std::size_t>(OffsetOf(p)) + n > r.bytes.size()) RaiseError(kInvalidMemoryAccess);
    return r;
}

std::span<const std::uint8_t> Memory::View(ProgramPointer p, std::size_t n) const {
    const Region& r = Checked(p, n);
    return std::span<const std::uint8_t>(r.bytes).subspan(OffsetOf(p), n);
}

void Memory::Read(ProgramPointer p, std::span<std::uint8_t> out) const {
    const auto src = View(p, out.size());
    if (!out.empty()) std::memcpy(out.data(), src.data(), out.size());
}

void Memory::Write(ProgramPointer p, std::span<const std::uint8_t> in) {
    // Range and access are both checked before a byte moves, so a refused store changes nothing.
    const Region& r = Checked(p, in.size());
    if (r.access == RegionAccess::ReadOnly) RaiseError(kInvalidMemoryAccess);
    // memmove, since the input may be a view into the same region and overlap the target.
    if (!in.empty()) std::memmove(regions_[SelectorOf(p)].bytes.data() + OffsetOf(p), in.data(), in.size());
}

std::uint8_t Memory::LoadU8(ProgramPointer p) const { return View(p, 1)[0]; }
std::uint16_t Memory::LoadU16(ProgramPointer p) const { return GetU16(View(p, 2).data()); }
// The same two bytes read as signed: 0xFFFF gives -1.
std::int16_t Memory::LoadS16(ProgramPointer p) const { return static_cast<std::int16_t>(LoadU16(p)); }
std::uint32_t Memory::LoadU32(ProgramPointer p) const { return GetU32(View(p, 4).data()); }
std::int32_t Memory::LoadS32(ProgramPointer p) const { return static_cast<std::int32_t>(LoadU32(p)); }
double Memory::LoadDouble(ProgramPointer p) const { return GetDouble(View(p, 8).data()); }

void Memory::Store8(ProgramPointer p, std::uint8_t v) { Write(p, std::span<const std::uint8_t>(&v, 1)); }
// The wider stores lay the value out in a small buffer and write it in one piece, so one that
// crosses the region's end stores no part of it.
void Memory::Store16(ProgramPointer p, std::uint16_t v) {
    std::uint8_t b[2];
    PutU16(b, v);
    Write(p, b);
}
void Memory::Store32(ProgramPointer p, std::uint32_t v) {
    std::uint8_t b[4];
    PutU32(b, v);
    Write(p, b);
}
void Memory::StoreDouble(ProgramPointer p, double v) {
    std::uint8_t b[8];
    PutDouble(b, v);
    Write(p, b);
}

std::string Memory::ReadString(ProgramPointer p, std::size_t maxLength) const {
    const std::uint16_t s = SelectorOf(p);
    if (!IsLive(s)) RaiseError(kInvalidMemoryAccess);
    const auto& bytes = regions_[s].bytes;
    std::string out;
    // The length is tested before the next byte is looked at, so a string cut at maxLength needs
    // no NUL and may end right at the region's end. The index is a size_t and runs off the region
    // instead of wrapping to offset 0.
    for (std::size_t i = OffsetOf(p); out.size() < maxLength; ++i) {
        if (i >= bytes.size()) RaiseError(kInvalidMemoryAccess);
        if (bytes[i] == 0) break;
        out.push_back(static_cast<char>(bytes[i]));
    }
    return out;
}

}  // namespace veskor::interp
