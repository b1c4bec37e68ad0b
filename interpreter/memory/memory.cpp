// Region table and checked little-endian access of the interpreted program's memory.
#include "memory.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "errors.h"

namespace veskor::interp {

void Memory::InvalidAccess() {
    RaiseError(kInvalidMemoryAccess);
}

Memory::Memory() : regions_(1) {
    spare_.reserve(kSpareBuffers);
}

bool Memory::TakeSpare(std::vector<std::uint8_t>& bytes, std::size_t size) {
    if (size == 0) return false;
    for (auto it = spare_.rbegin(); it != spare_.rend(); ++it) {
        if (it->capacity() < size) continue;
        bytes.swap(*it);
        spare_.erase(std::next(it).base());
        bytes.assign(size, 0);
        return true;
    }
    return false;
}

std::uint16_t Memory::TakeSelector() {
    if (regions_.size() <= 0xFFFF) {
        regions_.emplace_back();
        return static_cast<std::uint16_t>(regions_.size() - 1);
    }
    if (recycled_.Empty()) RaiseError(kOutOfMemory);
    const std::uint16_t s = recycled_.TakeOldest();
    // The next region handed out is one not touched for long: fetch its entry early.
    if (!recycled_.Empty()) __builtin_prefetch(&regions_[recycled_.Oldest()], 1);
    return s;
}

std::uint16_t Memory::Allocate(RegionKind kind, std::size_t size, RegionAccess access) {
    if (size > kMaxRegionSize) RaiseError(kOutOfMemory);
    std::vector<std::uint8_t> bytes;
    if (!TakeSpare(bytes, size)) {
        try {
            bytes.assign(size, 0);
        } catch (const std::bad_alloc&) {
            RaiseError(kOutOfMemory);
        }
    }
    const std::uint16_t s = TakeSelector();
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
    if (readable_.selector == selector) readable_.Forget();
    Region& r = regions_[selector];
    r.live = false;
    std::vector<std::uint8_t> freed;
    freed.swap(r.bytes);  // the dead region keeps no bytes, so every access to it fails
    if (freed.capacity() != 0 && freed.capacity() <= kSpareBufferMax && spare_.size() < kSpareBuffers)
        spare_.push_back(std::move(freed));
    recycled_.Push(selector);
    --live_;
}

void Memory::ReleaseScratch(std::uint16_t selector) {
    Release(selector);
    if (selector + 1u == regions_.size() && recycled_.TakeNewest(selector)) regions_.pop_back();
}

void Memory::ReleaseAll() {
    readable_.Forget();
    regions_.assign(1, Region{});
    recycled_.Clear();
    spare_.clear();
    live_ = 0;
}

bool Memory::IsLive(std::uint16_t selector) const {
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
    return regions_[selector].bytes;
}

std::string Memory::ReadString(ProgramPointer p, std::size_t maxLength) const {
    const std::uint16_t s = SelectorOf(p);
    if (!IsLive(s)) RaiseError(kInvalidMemoryAccess);
    const auto& bytes = regions_[s].bytes;
    if (maxLength == 0) return {};
    const std::size_t start = OffsetOf(p);
    const std::size_t available = start < bytes.size() ? bytes.size() - start : 0;
    const std::size_t scanned = std::min(available, maxLength);
    // Without a NUL the full length is a string of its own; anything shorter ran off the region.
    if (scanned == 0) RaiseError(kInvalidMemoryAccess);
    const char* text = reinterpret_cast<const char*>(bytes.data()) + start;
    if (const void* nul = std::memchr(text, 0, scanned)) return std::string(text, static_cast<const char*>(nul));
    if (scanned == maxLength) return std::string(text, scanned);
    RaiseError(kInvalidMemoryAccess);
}

}  // namespace veskor::interp
