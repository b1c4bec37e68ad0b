// Region table and checked little-endian access of the interpreted program's memory.
#include "memory.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "errors.h"

namespace veskor::interp {

// Hands out the program's memory as regions named by 16-bit selectors, kept in pages that are
// created on demand. Ordinary regions own their bytes, while call frames share one stack buffer
// and take bytes of their own only when it has no room. Unlink is the common end of a region: it
// keeps freed buffers and pages for reuse and queues the selector in recycled_. Lookups go through
// IsLive, so a dead selector raises kInvalidMemoryAccess.
void Memory::InvalidAccess() {
    RaiseError(kInvalidMemoryAccess);
}

Memory::Memory() {
    // Unlink keeps at most kSpareBuffers entries, so with this reserve its push_back never has to
    // grow the vector.
    spare_.reserve(kSpareBuffers);
}

// Copies fresh_ and recycled_ too, so the selectors in the program's pointers mean the same
// regions in the copy. Spare buffers and pages are not copied.
Memory::Memory(const Memory& other) : fresh_(other.fresh_), recycled_(other.recycled_), live_(other.live_) {
    spare_.reserve(kSpareBuffers);
    if (other.frameStack_ != nullptr) {
        frameStack_ = std::make_unique_for_overwrite<std::uint8_t[]>(kMaxRegionSize);
        // Only the bytes below the top belong to frames; the rest of the new buffer stays
        // uninitialised.
        std::memcpy(frameStack_.get(), other.frameStack_.get(), other.FrameTop());
        SetFrameTop(other.FrameTop());
    }
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (other.pages_[i] == nullptr) continue;
        pages_[i] = std::make_unique<Page>(*other.pages_[i]);
        for (std::size_t j = 0; j < kPageSize; ++j) {
            Region& r = pages_[i]->regions[j];
            const Region& from = other.pages_[i]->regions[j];
            // The copied page still points into the other object's bytes. A frame 300 bytes into
            // its stack is moved to 300 bytes into this one, other regions to their own copied
            // vector. The live test matters because a dead frame keeps its frame mark but has a
            // null data pointer.
            if (r.frame && r.live)
                r.data = frameStack_.get() + (from.data - other.frameStack_.get());
            else
                r.data = r.owned.data();
        }
    }
}

Memory& Memory::operator=(const Memory& other) {
    // The copy is complete before this object changes, so a failure while copying leaves it as it
    // was.
    if (this != &other) *this = Memory(other);
    return *this;
}

// Tries the most recently freed buffer first. False means the caller must allocate, or that size
// is 0 and no buffer is needed.
bool Memory::TakeSpare(std::vector<std::uint8_t>& bytes, std::size_t size) {
    if (size == 0) return false;
    for (auto it = spare_.rbegin(); it != spare_.rend(); ++it) {
        if (it->capacity() < size) continue;
        bytes.swap(*it);
        // A reverse iterator's base() is one element past the one it refers to, so stepping on
        // first makes erase hit the buffer just taken.
        spare_.erase(std::next(it).base());
        // Fits the existing capacity, so nothing is reallocated, and clears what the earlier
        // region left.
        bytes.assign(size, 0);
        return true;
    }
    return false;
}

// Inline into its two callers: every call of a function makes a frame region.
[[gnu::always_inline]] inline Memory::Region& Memory::NewRegion(RegionKind kind, RegionAccess access,
                                                                std::uint16_t& selector) {
    std::uint16_t s = 0;
    // New selectors are used up before any is reused, and then the one released longest ago goes
    // first, so a stale pointer keeps failing for as long as possible.
    if (fresh_ <= 0xFFFF) {
        s = static_cast<std::uint16_t>(fresh_);
    } else {
        if (recycled_.Empty()) RaiseError(kOutOfMemory);
        s = recycled_.Oldest();
    }
    std::unique_ptr<Page>& page = pages_[s >> kPageBits];
    if (page == nullptr) {
        if (!sparePages_.empty()) {
            page = std::move(sparePages_.back());
            sparePages_.pop_back();
        } else {
            try {
                page = std::make_unique<Page>();
            } catch (const std::bad_alloc&) {
                RaiseError(kOutOfMemory);
            }
        }
    }
    Region& r = ClaimRegion(*page, s, fresh_ <= 0xFFFF, false, kind, access);
    selector = s;
    return r;
}

std::uint16_t Memory::Allocate(RegionKind kind, std::size_t size, RegionAccess access) {
    if (size > kMaxRegionSize) RaiseError(kOutOfMemory);
    std::vector<std::uint8_t> bytes;
    // The bytes are obtained before a selector is, so running out here leaves the region table
    // untouched.
    if (!TakeSpare(bytes, size)) {
        try {
            bytes.assign(size, 0);
        } catch (const std::bad_alloc&) {
            RaiseError(kOutOfMemory);
        }
    }
    std::uint16_t s = 0;
    Region& r = NewRegion(kind, access, s);
    r.owned = std::move(bytes);
    r.data = r.owned.data();
    r.size = static_cast<std::uint32_t>(r.owned.size());
    return s;
}

std::uint16_t Memory::AllocateFrame(std::size_t size) {
    std::uint8_t* data = nullptr;
    return AllocateFrame(size, data);
}

std::uint16_t Memory::AllocateFrameElsewhere(std::size_t size, std::uint8_t*& data) {
    if (size > kMaxRegionSize) RaiseError(kOutOfMemory);
    if (frameStack_ == nullptr) {
        try {
            frameStack_ = std::make_unique_for_overwrite<std::uint8_t[]>(kMaxRegionSize);
        } catch (const std::bad_alloc&) {
            RaiseError(kOutOfMemory);
        }
        SetFrameTop(0);
    }
    // A frame that does not fit on the stack gets bytes of its own.
    const std::size_t top = FrameTop();
    // With 100 bytes left, a frame of 100 fits and one of 101 goes to Allocate. Such a region is
    // not marked as a frame, so Unlink frees its own vector and leaves the stack top alone.
    if (size > kMaxRegionSize - top) {
        const std::uint16_t own = Allocate(RegionKind::DataSpace, size);
        data = Entry(own).data;
        return own;
    }
    std::uint16_t s = 0;
    Region& r = NewRegion(RegionKind::DataSpace, RegionAccess::ReadWrite, s);
    r.frame = true;
    r.data = frameNext_;
    r.size = static_cast<std::uint32_t>(size);
    // Small frames are zeroed in two fixed-size moves: the stack's bytes above the top are
    // nobody's.
    if (size <= kSmallFrame && kMaxRegionSize - top >= kSmallFrame)
        std::memset(r.data, 0, kSmallFrame);
    else
        std::memset(r.data, 0, size);
    // The top moves only after NewRegion has succeeded, so an error there leaves the stack as it
    // was.
    frameNext_ += size;
    data = r.data;
    return s;
}

void Memory::Release(std::uint16_t selector) {
    if (!IsLive(selector)) RaiseError(kInvalidMemoryAccess);
    Unlink(selector);
}

// The caller must have checked that the selector is live; a second call would count the region
// down twice.
void Memory::Unlink(std::uint16_t selector) {
    // Must be forgotten before the bytes go, as the selector may later name another region.
    if (readable_.selector == selector) readable_.Forget();
    std::unique_ptr<Page>& page = pages_[selector >> kPageBits];
    Region& r = page->regions[selector & (kPageSize - 1)];
    r.live = false;
    if (r.frame) {
        // Frames end in the reverse order of their start: the newest gives its bytes back.
        if (r.data + r.size == frameNext_) frameNext_ = r.data;
    } else {
        std::vector<std::uint8_t> freed;
        freed.swap(r.owned);  // the dead region keeps no bytes, so every access to it fails
        if (freed.capacity() != 0 && freed.capacity() <= kSpareBufferMax && spare_.size() < kSpareBuffers)
            spare_.push_back(std::move(freed));
    }
    r.data = nullptr;
    r.size = 0;
    recycled_.Push(selector);
    --live_;
    // The page may be parked or destroyed from here on, so r must not be used any more.
    if (--page->live == 0 && sparePages_.size() < kSparePages)
        sparePages_.push_back(std::move(page));
    else if (page->live == 0)
        page.reset();
}

void Memory::ReleaseScratch(std::uint16_t selector) {
    Release(selector);
    // Gives the selector back as new when it was the last one handed out: with selector 41 and
    // fresh_ at 42, fresh_ returns to 41. Short-lived regions thus do not use up the selectors.
    if (selector + 1u == fresh_ && recycled_.TakeNewest(selector)) --fresh_;
}

void Memory::ReleaseAll() {
    readable_.Forget();
    for (auto& page : pages_) page.reset();
    sparePages_.clear();
    // Numbering restarts at 1, so selector 0 is not handed out.
    fresh_ = 1;
    recycled_.Clear();
    spare_.clear();
    frameStack_.reset();
    frameNext_ = nullptr;
    frameFull_ = nullptr;
    live_ = 0;
}

std::span<std::uint8_t> Memory::Bytes(std::uint16_t selector) {
    if (!IsLive(selector)) RaiseError(kInvalidMemoryAccess);
    const Region& r = Entry(selector);
    return {r.data, r.size};
}

std::string Memory::ReadString(ProgramPointer p, std::size_t maxLength) const {
    const std::uint16_t s = SelectorOf(p);
    if (!IsLive(s)) RaiseError(kInvalidMemoryAccess);
    const std::span<const std::uint8_t> bytes(Find(s)->data, Find(s)->size);
    if (maxLength == 0) return {};
    const std::size_t start = OffsetOf(p);
    // An offset past the end counts as 0 bytes available instead of wrapping round.
    const std::size_t available = start < bytes.size() ? bytes.size() - start : 0;
    const std::size_t scanned = std::min(available, maxLength);
    // Without a NUL the full length is a string of its own; anything shorter ran off the region.
    if (scanned == 0) RaiseError(kInvalidMemoryAccess);
    const char* text = reinterpret_cast<const char*>(bytes.data()) + start;
    if (const void* nul = std::memchr(text, 0, scanned)) return std::string(text, static_cast<const char*>(nul));
    // With maxLength 8 and 4 bytes left in the region, 4 are scanned; without a NUL among them the
    // read is refused, since 4 is not 8.
    if (scanned == maxLength) return std::string(text, scanned);
    RaiseError(kInvalidMemoryAccess);
}

}  // namespace veskor::interp
