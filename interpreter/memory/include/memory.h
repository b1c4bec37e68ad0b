// The interpreted program's memory: 4-byte selector:offset pointers into a table of regions
// of at most 64 KB each, with every program load and store checked against its region.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace veskor::interp {

// selector:offset, selector in the high 16 bits; selector 0 is NULL.
using ProgramPointer = std::uint32_t;

constexpr std::uint16_t SelectorOf(ProgramPointer p) {
    return static_cast<std::uint16_t>(p >> 16);
}
constexpr std::uint16_t OffsetOf(ProgramPointer p) {
    return static_cast<std::uint16_t>(p & 0xFFFFu);
}
constexpr ProgramPointer MakePointer(std::uint16_t selector, std::uint16_t offset) {
    return (static_cast<ProgramPointer>(selector) << 16) | offset;
}
// Pointer arithmetic moves the offset only, wrapping within the selector's 64 KB.
constexpr ProgramPointer AddOffset(ProgramPointer p, std::int32_t delta) {
    return MakePointer(SelectorOf(p), static_cast<std::uint16_t>(OffsetOf(p) + static_cast<std::uint32_t>(delta)));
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
    // A copy holds copies of every region's bytes under the same selectors.
    Memory(const Memory& other);
    Memory& operator=(const Memory& other);
    Memory(Memory&&) = default;
    Memory& operator=(Memory&&) = default;
    ~Memory() = default;

    // A new zero-filled region. Raises 34 when size exceeds 64 KB or no selector is free.
    std::uint16_t Allocate(RegionKind kind, std::size_t size, RegionAccess access = RegionAccess::ReadWrite);
    // A new zero-filled data-space region for a call's frame, its bytes on a stack of their
    // own: frames are released in the reverse order of their allocation. The region is
    // checked as any other.
    std::uint16_t AllocateFrame(std::size_t size);
    // The same, with data set to the frame's bytes. Inline: every call makes one.
    std::uint16_t AllocateFrame(std::size_t size, std::uint8_t*& data);
    // Frees a live region; its selector is not handed out again while fresh ones remain, nor
    // before the selectors freed earlier, so a dangling pointer keeps failing. Raises 99 for
    // a selector that is not live.
    void Release(std::uint16_t selector);
    // The same for a selector that may be dead already (a frame's region after ReleaseAll).
    // Inline: every call's frame ends here.
    void ReleaseIfLive(std::uint16_t selector);
    void ReleaseAll();
    // Releases a region that no program pointer can refer to (a scratch area of the host's):
    // when it is the newest region, its selector is handed out next again, so that the
    // program's later regions get the selectors they would have had without it.
    void ReleaseScratch(std::uint16_t selector);

    bool IsLive(std::uint16_t selector) const {
        const Region* r = Find(selector);
        return r != nullptr && r->live;
    }
    bool IsLiveOfKind(std::uint16_t selector, RegionKind kind) const {
        const Region* r = Find(selector);
        return r != nullptr && r->live && r->kind == kind;
    }
    RegionKind KindOf(std::uint16_t selector) const {  // selector must be live
        const Region* r = Find(selector);
        if (r == nullptr || !r->live) [[unlikely]]
            InvalidAccess();
        return r->kind;
    }
    std::size_t SizeOf(std::uint16_t selector) const {  // 0 for a selector that is not live
        const Region* r = Find(selector);
        return r != nullptr && r->live ? r->size : 0;
    }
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

    // The live bytes of a selector for a reader that checks its own offsets (the token
    // reader); 99 for a selector that is not live. The last selector asked for is kept at
    // hand until it is released.
    std::span<const std::uint8_t> Readable(std::uint16_t selector) const {
        if (selector == readable_.selector && selector != 0) [[likely]]
            return readable_.bytes;
        const Region* r = Find(selector);
        if (r == nullptr || !r->live) [[unlikely]]
            InvalidAccess();
        readable_.selector = selector;
        readable_.bytes = {r->data, r->size};
        return readable_.bytes;
    }

    [[noreturn]] static void InvalidAccess();

private:
    // A region that is not live has size 0 (new pages and Release leave it so), so that the
    // size alone refuses an access of one or more bytes to it. 40 bytes: frames walk through
    // the table's entries, and a larger entry slows deep recursion down.
    struct Region {
        std::uint8_t* data = nullptr;  // owned's bytes, or the frame stack's
        std::uint32_t size = 0;
        bool live = false;
        bool frame = false;
        RegionKind kind = RegionKind::DataSpace;
        RegionAccess access = RegionAccess::ReadWrite;
        std::vector<std::uint8_t> owned;
    };
    static_assert(sizeof(Region) <= 40);

    // The table of regions in pages of 64 selectors; a page is freed when none of its
    // regions is live, so that a long run's dead selectors cost no memory.
    static constexpr unsigned kPageBits = 6;
    static constexpr std::size_t kPageSize = std::size_t{1} << kPageBits;
    struct Page {
        std::array<Region, kPageSize> regions;
        std::size_t live = 0;
    };

    const Region* Find(std::uint16_t selector) const {
        const Page* page = pages_[selector >> kPageBits].get();
        return page != nullptr ? &page->regions[selector & (kPageSize - 1)] : nullptr;
    }
    Region& Entry(std::uint16_t selector) { return pages_[selector >> kPageBits]->regions[selector & (kPageSize - 1)]; }

    // The one bounds check of an access: [p, p + n) inside a live region (slot 0 is never
    // live, so NULL fails here too).
    const Region& Checked(ProgramPointer p, std::size_t n) const {
        const Region* r = Find(SelectorOf(p));
        if (r == nullptr || !r->live || static_cast<std::size_t>(OffsetOf(p)) + n > r->size) [[unlikely]]
            InvalidAccess();
        return *r;
    }
    const std::uint8_t* CheckedData(ProgramPointer p, std::size_t n) const { return Checked(p, n).data + OffsetOf(p); }
    // Checked and WritableData for the value sizes.
    template <std::uint32_t N>
    const std::uint8_t* LoadData(ProgramPointer p) const {
        static_assert(N >= 1);
        const Region* r = Find(SelectorOf(p));
        if (r == nullptr || OffsetOf(p) + N > r->size) [[unlikely]]
            InvalidAccess();
        return r->data + OffsetOf(p);
    }
    template <std::uint32_t N>
    std::uint8_t* StoreData(ProgramPointer p) {
        static_assert(N >= 1);
        const Region* r = Find(SelectorOf(p));
        if (r == nullptr || OffsetOf(p) + N > r->size || r->access == RegionAccess::ReadOnly) [[unlikely]]
            InvalidAccess();
        return r->data + OffsetOf(p);
    }
    std::uint8_t* WritableData(ProgramPointer p, std::size_t n) {
        const Region& r = Checked(p, n);
        if (r.access == RegionAccess::ReadOnly) [[unlikely]]
            InvalidAccess();
        return r.data + OffsetOf(p);
    }
    Region& NewRegion(RegionKind kind, RegionAccess access, std::uint16_t& selector);
    // Selector s (fresh_, or the oldest recycled one when fresh ones have run out) taken,
    // and its entry in `page` made live.
    Region& ClaimRegion(Page& page, std::uint16_t s, bool fresh, bool frame, RegionKind kind, RegionAccess access);
    void Unlink(std::uint16_t selector);  // Release of a live selector
    // AllocateFrame where the inline part does not apply.
    std::uint16_t AllocateFrameElsewhere(std::size_t size, std::uint8_t*& data);

    // Freed selectors in the order they were freed. Once fresh ones run out, the one freed
    // longest ago is handed out first, so that a stale pointer keeps failing for as long as
    // the table allows. A ring whose size, a power of two, doubles when it is full.
    class FreedSelectors {
    public:
        bool Empty() const { return count_ == 0; }
        void Push(std::uint16_t selector) {
            if (count_ == capacity_) [[unlikely]]
                Grow();
            slots_[(head_ + count_) & mask_] = selector;
            ++count_;
        }
        std::uint16_t Oldest() const { return slots_[head_]; }
        std::size_t Count() const { return count_; }
        std::uint16_t Peek(std::size_t k) const { return slots_[(head_ + k) & mask_]; }  // k < Count()
        std::uint16_t TakeOldest() {
            const std::uint16_t s = slots_[head_];
            head_ = (head_ + 1) & mask_;
            --count_;
            return s;
        }
        // Takes selector back when it is the one freed last.
        bool TakeNewest(std::uint16_t selector) {
            if (count_ == 0 || slots_[(head_ + count_ - 1) & mask_] != selector) return false;
            --count_;
            return true;
        }
        void Clear() {
            std::vector<std::uint16_t>().swap(slots_);
            head_ = count_ = mask_ = capacity_ = 0;
        }

    private:
        void Grow() {
            std::vector<std::uint16_t> bigger(std::max<std::size_t>(64, slots_.size() * 2));
            for (std::size_t i = 0; i < count_; ++i) bigger[i] = slots_[(head_ + i) & mask_];
            slots_.swap(bigger);
            capacity_ = slots_.size();
            mask_ = capacity_ - 1;
            head_ = 0;
        }

        std::vector<std::uint16_t> slots_;
        std::size_t capacity_ = 0;  // slots_.size()
        std::size_t mask_ = 0;      // capacity_ - 1
        std::size_t head_ = 0;
        std::size_t count_ = 0;
    };

    // Byte buffers of released small regions, handed to new regions instead of fresh heap
    // blocks.
    static constexpr std::size_t kSpareBuffers = 8;
    static constexpr std::size_t kSpareBufferMax = 4096;
    bool TakeSpare(std::vector<std::uint8_t>& bytes, std::size_t size);

    // The span Readable last gave out. A region's bytes stay where they are until the
    // region is released.
    class ReadableView {
    public:
        ReadableView() = default;
        ReadableView(const ReadableView&) {}
        ReadableView& operator=(const ReadableView&) {
            Forget();
            return *this;
        }
        void Forget() {
            selector = 0;
            bytes = {};
        }

        std::uint16_t selector = 0;
        std::span<const std::uint8_t> bytes;
    };

    static constexpr std::size_t kFetchAhead = 4;
    // By selector >> kPageBits; slot 0 of page 0 is NULL. Some 8 KB: the Interpreter keeps
    // its Memory after its other members.
    static constexpr std::size_t kPages = (std::size_t{0xFFFF} >> kPageBits) + 1;
    std::array<std::unique_ptr<Page>, kPages> pages_;
    // Pages freed last, all their regions dead, for the next pages needed.
    static constexpr std::size_t kSparePages = 64;
    std::vector<std::unique_ptr<Page>> sparePages_;
    std::uint32_t fresh_ = 1;  // the lowest selector never handed out
    FreedSelectors recycled_;  // used only when fresh selectors run out
    // The frames' bytes: a stack of kMaxRegionSize bytes, taken when the first frame is.
    std::unique_ptr<std::uint8_t[]> frameStack_;
    static constexpr std::size_t kSmallFrame = 32;
    // The stack's next free byte, and the first from which a small frame's zeroing would run
    // past its end; both nullptr until the stack is taken, and in a Memory moved from.
    // A pointer that a move leaves null.
    class FramePointer {
    public:
        FramePointer() = default;
        FramePointer(const FramePointer&) = delete;
        FramePointer& operator=(const FramePointer&) = delete;
        FramePointer(FramePointer&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
        FramePointer& operator=(FramePointer&& other) noexcept {
            p_ = std::exchange(other.p_, nullptr);
            return *this;
        }
        FramePointer& operator=(std::uint8_t* p) {
            p_ = p;
            return *this;
        }
        FramePointer& operator+=(std::size_t n) {
            p_ += n;
            return *this;
        }
        operator std::uint8_t*() const { return p_; }

    private:
        std::uint8_t* p_ = nullptr;
    };
    FramePointer frameNext_;
    FramePointer frameFull_;
    std::size_t FrameTop() const {
        return frameStack_ != nullptr ? static_cast<std::size_t>(frameNext_ - frameStack_.get()) : 0;
    }
    void SetFrameTop(std::size_t top) {
        frameNext_ = frameStack_.get() + top;
        frameFull_ = frameStack_.get() + (kMaxRegionSize - kSmallFrame + 1);
    }
    std::vector<std::vector<std::uint8_t>> spare_;
    std::size_t live_ = 0;
    mutable ReadableView readable_;
};

// Little-endian helpers for byte buffers (token stream payloads, item values, frames).
// On a little-endian host they are single unaligned moves; elsewhere bytes are assembled.
inline std::uint16_t GetU16(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    } else {
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
}
inline std::uint32_t GetU32(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    } else {
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
}
inline std::uint64_t GetU64(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    } else {
        return static_cast<std::uint64_t>(GetU32(p)) | (static_cast<std::uint64_t>(GetU32(p + 4)) << 32);
    }
}
inline double GetDouble(const std::uint8_t* p) {
    return std::bit_cast<double>(GetU64(p));
}
inline void PutU16(std::uint8_t* p, std::uint16_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof v);
    } else {
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
    }
}
inline void PutU32(std::uint8_t* p, std::uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof v);
    } else {
        for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}
inline void PutU64(std::uint8_t* p, std::uint64_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof v);
    } else {
        PutU32(p, static_cast<std::uint32_t>(v));
        PutU32(p + 4, static_cast<std::uint32_t>(v >> 32));
    }
}
inline void PutDouble(std::uint8_t* p, double v) {
    PutU64(p, std::bit_cast<std::uint64_t>(v));
}

// memmove for byte counts of any size, with the value sizes as single moves.
inline void MoveBytes(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) {
    switch (n) {
        case 0: return;
        case 1: *dst = *src; return;
        case 2: std::memmove(dst, src, 2); return;
        case 4: std::memmove(dst, src, 4); return;
        case 8: std::memmove(dst, src, 8); return;
        default: std::memmove(dst, src, n); return;
    }
}

inline std::span<const std::uint8_t> Memory::View(ProgramPointer p, std::size_t n) const {
    return {CheckedData(p, n), n};
}
inline void Memory::Read(ProgramPointer p, std::span<std::uint8_t> out) const {
    MoveBytes(out.data(), CheckedData(p, out.size()), out.size());
}
inline void Memory::Write(ProgramPointer p, std::span<const std::uint8_t> in) {
    MoveBytes(WritableData(p, in.size()), in.data(), in.size());
}

[[gnu::always_inline]] inline Memory::Region& Memory::ClaimRegion(Page& page, std::uint16_t s, bool fresh, bool frame,
                                                                  RegionKind kind, RegionAccess access) {
    if (fresh) {
        ++fresh_;
    } else {
        recycled_.TakeOldest();
        // The next regions handed out are ones not touched for long: fetch the entry of the
        // next and the page slot of one further on early.
        if (recycled_.Count() > kFetchAhead) __builtin_prefetch(&pages_[recycled_.Peek(kFetchAhead) >> kPageBits]);
        if (!recycled_.Empty())
            if (const Region* next = Find(recycled_.Oldest())) __builtin_prefetch(next, 1);
    }
    Region& r = page.regions[s & (kPageSize - 1)];
    r.live = true;
    r.frame = frame;
    r.kind = kind;
    r.access = access;
    ++page.live;
    ++live_;
    return r;
}

// A small frame whose selector's page is at hand takes the stack's next bytes; everything
// else goes the long way, which hands out the same selector and bytes.
[[gnu::always_inline]] inline std::uint16_t Memory::AllocateFrame(std::size_t size, std::uint8_t*& data) {
    if (frameNext_ >= frameFull_ || size > kSmallFrame) [[unlikely]]
        return AllocateFrameElsewhere(size, data);
    const bool fresh = fresh_ <= 0xFFFF;
    if (!fresh && recycled_.Empty()) [[unlikely]]
        return AllocateFrameElsewhere(size, data);
    const std::uint16_t s = fresh ? static_cast<std::uint16_t>(fresh_) : recycled_.Oldest();
    Page* page = pages_[s >> kPageBits].get();
    if (page == nullptr) [[unlikely]]
        return AllocateFrameElsewhere(size, data);
    Region& r = ClaimRegion(*page, s, fresh, true, RegionKind::DataSpace, RegionAccess::ReadWrite);
    r.data = frameNext_;
    r.size = static_cast<std::uint32_t>(size);
    std::memset(r.data, 0, kSmallFrame);  // the stack's bytes above the top are nobody's
    frameNext_ += size;
    data = r.data;
    return s;
}

// The newest frame of a page that stays live gives its bytes back here; the rest is Unlink's.
[[gnu::always_inline]] inline void Memory::ReleaseIfLive(std::uint16_t selector) {
    Page* page = pages_[selector >> kPageBits].get();
    if (page == nullptr) return;
    Region& r = page->regions[selector & (kPageSize - 1)];
    if (!r.live) return;
    if (!r.frame || page->live <= 1 || readable_.selector == selector || r.data + r.size != frameNext_) [[unlikely]] {
        Unlink(selector);
        return;
    }
    r.live = false;
    frameNext_ = r.data;
    r.data = nullptr;
    r.size = 0;
    recycled_.Push(selector);
    --live_;
    --page->live;
}

inline std::uint8_t Memory::LoadU8(ProgramPointer p) const {
    return *LoadData<1>(p);
}
inline std::uint16_t Memory::LoadU16(ProgramPointer p) const {
    return GetU16(LoadData<2>(p));
}
inline std::int16_t Memory::LoadS16(ProgramPointer p) const {
    return static_cast<std::int16_t>(LoadU16(p));
}
inline std::uint32_t Memory::LoadU32(ProgramPointer p) const {
    return GetU32(LoadData<4>(p));
}
inline std::int32_t Memory::LoadS32(ProgramPointer p) const {
    return static_cast<std::int32_t>(LoadU32(p));
}
inline double Memory::LoadDouble(ProgramPointer p) const {
    return GetDouble(LoadData<8>(p));
}
inline void Memory::Store8(ProgramPointer p, std::uint8_t v) {
    *StoreData<1>(p) = v;
}
inline void Memory::Store16(ProgramPointer p, std::uint16_t v) {
    PutU16(StoreData<2>(p), v);
}
inline void Memory::Store32(ProgramPointer p, std::uint32_t v) {
    PutU32(StoreData<4>(p), v);
}
inline void Memory::StoreDouble(ProgramPointer p, double v) {
    PutDouble(StoreData<8>(p), v);
}

}  // namespace veskor::interp
