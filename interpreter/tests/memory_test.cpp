// Checked program memory: in-bounds access, every way out of bounds, freed regions, NULL.
#include <gtest/gtest.h>

#include <cstring>

#include <vector>

#include "core_test_support.h"
#include "memory.h"

namespace veskor::interp {
namespace {

using testing::ErrorOf;

TEST(Memory, StoresAreLittleEndianAndReadBack) {
    Memory m;
    const std::uint16_t s = m.Allocate(RegionKind::HeapBlock, 16);
    const ProgramPointer p = MakePointer(s, 0);
    m.Store32(p, 0x11223344u);
    m.Store16(AddOffset(p, 4), 0xBEEF);
    m.StoreDouble(AddOffset(p, 8), -2.5);
    const auto bytes = m.Bytes(s);
    // The lowest byte comes first: 0x11223344 is stored as 44 33 22 11.
    EXPECT_EQ(bytes[0], 0x44);
    EXPECT_EQ(bytes[3], 0x11);
    EXPECT_EQ(bytes[4], 0xEF);
    EXPECT_EQ(m.LoadS32(p), 0x11223344);
    // The same two bytes read as -16657 when signed and as 48879 when unsigned, so the signed load
    // has to extend the sign.
    EXPECT_EQ(m.LoadS16(AddOffset(p, 4)), static_cast<std::int16_t>(0xBEEF));
    EXPECT_EQ(m.LoadU16(AddOffset(p, 4)), 0xBEEF);
    EXPECT_EQ(m.LoadDouble(AddOffset(p, 8)), -2.5);
    EXPECT_EQ(m.LoadU8(AddOffset(p, 15)), 0xC0);  // sign and exponent in the last byte
}

struct AccessCase {
    const char* what;
    std::uint16_t offset;
    std::size_t size;
    bool ok;
};

void PrintTo(const AccessCase& c, std::ostream* os) {
    *os << c.what;
}

class RegionBounds : public ::testing::TestWithParam<AccessCase> {};

// Read and Write must accept and refuse the same ranges. An access is refused as a whole even when
// its first bytes lie inside the region.
TEST_P(RegionBounds, ReadAndWriteAgree) {
    const AccessCase& c = GetParam();
    Memory m;
    const std::uint16_t s = m.Allocate(RegionKind::HeapBlock, 10);
    const ProgramPointer p = MakePointer(s, c.offset);
    // The buffer's length is the size of the access, so a case of size 0 passes an empty span.
    std::vector<std::uint8_t> buf(c.size, 7);
    const std::int16_t expected = c.ok ? 0 : kInvalidMemoryAccess;
    EXPECT_EQ(ErrorOf([&] { m.Read(p, buf); }), expected) << c.what;
    EXPECT_EQ(ErrorOf([&] { m.Write(p, buf); }), expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, RegionBounds,
                         ::testing::Values(AccessCase{"whole region", 0, 10, true}, AccessCase{"last byte", 9, 1, true},
                                           AccessCase{"empty at end", 10, 0, true},
                                           AccessCase{"one past end", 10, 1, false},
                                           AccessCase{"straddles end", 8, 4, false},
                                           AccessCase{"far offset", 0xFFFF, 2, false}));

TEST(Memory, NullFreedAndUnknownSelectorsRaise99) {
    Memory m;
    const std::uint16_t s = m.Allocate(RegionKind::HeapBlock, 4);
    m.Release(s);
    // The three pointers are NULL, which is selector 0, one into a region already released, and
    // one whose selector was never handed out.
    for (ProgramPointer p : {ProgramPointer{0}, MakePointer(s, 0), MakePointer(999, 0)}) {
        EXPECT_EQ(ErrorOf([&] { m.LoadU8(p); }), kInvalidMemoryAccess) << p;
        EXPECT_EQ(ErrorOf([&] { m.Store8(p, 1); }), kInvalidMemoryAccess) << p;
        EXPECT_EQ(ErrorOf([&] { m.ReadString(p); }), kInvalidMemoryAccess) << p;
    }
    EXPECT_EQ(ErrorOf([&] { m.Release(s); }), kInvalidMemoryAccess);  // freed twice
    EXPECT_EQ(ErrorOf([&] { m.Release(0); }), kInvalidMemoryAccess);
}

// The token reader's view of a region must not outlive the region, nor the table it came from.
TEST(Memory, ReadableViewEndsWithItsRegion) {
    Memory m;
    const std::uint16_t s = m.Allocate(RegionKind::TokenStream, 4, RegionAccess::ReadOnly);
    // Read-only access binds the program's own stores; the host can still fill the region through
    // Bytes.
    m.Bytes(s)[0] = 7;
    EXPECT_EQ(m.Readable(s)[0], 7);
    for (int i = 0; i < 100; ++i) m.Allocate(RegionKind::HeapBlock, 4);  // the table grows
    // Comparing addresses and not contents catches a view that still shows an old copy after the
    // table has moved.
    EXPECT_EQ(m.Readable(s).data(), m.Bytes(s).data());
    m.Release(s);
    EXPECT_EQ(ErrorOf([&] { m.Readable(s); }), kInvalidMemoryAccess);
    EXPECT_EQ(ErrorOf([&] { m.Readable(0); }), kInvalidMemoryAccess);

    const std::uint16_t t = m.Allocate(RegionKind::TokenStream, 8);
    // The view is requested before everything is released, so that anything remembered about it
    // has the chance to go stale.
    m.Readable(t);
    m.ReleaseAll();
    EXPECT_EQ(ErrorOf([&] { m.Readable(t); }), kInvalidMemoryAccess);
    const std::uint16_t u = m.Allocate(RegionKind::TokenStream, 2);
    EXPECT_EQ(m.Readable(u).size(), 2u);  // a fresh region under an old number reads as itself

    // The copy must read its own bytes. A view carried over from m would point into the other
    // object's memory.
    Memory copy = m;
    EXPECT_EQ(copy.Readable(u).data(), copy.Bytes(u).data());
    EXPECT_NE(copy.Readable(u).data(), m.Readable(u).data());
}

TEST(Memory, FreedSelectorsAreNotHandedOutAgainSoon) {
    Memory m;
    const std::uint16_t a = m.Allocate(RegionKind::HeapBlock, 4);
    m.Release(a);
    const std::uint16_t b = m.Allocate(RegionKind::HeapBlock, 4);
    // Were the number reused at once, an old pointer into a would silently reach b and not raise
    // an error.
    EXPECT_NE(a, b);
    EXPECT_FALSE(m.IsLive(a));
    EXPECT_EQ(m.LiveCount(), 1u);
}

// Once the table is full, the selector freed longest ago comes back first: a pointer into
// the region freed last stays dead while any other selector is free.
TEST(Memory, FullTableHandsOutTheSelectorFreedLongestAgo) {
    Memory m;
    std::vector<std::uint16_t> all;
    for (;;) {
        const std::uint16_t s = m.Allocate(RegionKind::HeapBlock, 0);
        all.push_back(s);
        if (s == 0xFFFF) break;
    }
    EXPECT_EQ(ErrorOf([&] { m.Allocate(RegionKind::HeapBlock, 0); }), 34);
    const std::uint16_t order[] = {all[10], all[3], all[200], all[7]};
    for (std::uint16_t s : order) m.Release(s);
    for (std::uint16_t s : order) {
        EXPECT_EQ(m.Allocate(RegionKind::HeapBlock, 2), s);
        m.Release(s);  // a frame that comes and goes goes to the back
    }
    EXPECT_EQ(m.Allocate(RegionKind::HeapBlock, 2), order[0]);
    EXPECT_EQ(m.Allocate(RegionKind::HeapBlock, 2), order[1]);

    // Many freed at once, some taken back between: the order holds however far the queue
    // of freed selectors has to grow.
    std::vector<std::uint16_t> expected = {order[2], order[3]};
    for (std::size_t i = 1000; i < 1100; ++i) {
        m.Release(all[i]);
        expected.push_back(all[i]);
    }
    std::size_t next = 0;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(m.Allocate(RegionKind::HeapBlock, 2), expected[next++]);
    for (std::size_t i = 2000; i < 2300; ++i) {
        m.Release(all[i]);
        expected.push_back(all[i]);
    }
    while (next < expected.size()) EXPECT_EQ(m.Allocate(RegionKind::HeapBlock, 2), expected[next++]);
    EXPECT_EQ(ErrorOf([&] { m.Allocate(RegionKind::HeapBlock, 0); }), 34);
    m.ReleaseAll();
    EXPECT_EQ(m.Allocate(RegionKind::HeapBlock, 2), 1);
}

TEST(Memory, AScratchRegionGivesItsSelectorBackOnlyWhenNewest) {
    Memory m;
    const std::uint16_t scratch = m.Allocate(RegionKind::TokenStream, 16);
    // No region was allocated after this one, so its selector can be handed out again at once.
    m.ReleaseScratch(scratch);
    const std::uint16_t next = m.Allocate(RegionKind::HeapBlock, 4);
    EXPECT_EQ(next, scratch);
    // Not the newest: released as any other region, its selector stays dead.
    const std::uint16_t older = m.Allocate(RegionKind::TokenStream, 16);
    // This allocation is what makes older no longer the newest region.
    const std::uint16_t newer = m.Allocate(RegionKind::HeapBlock, 4);
    m.ReleaseScratch(older);
    EXPECT_FALSE(m.IsLive(older));
    EXPECT_NE(m.Allocate(RegionKind::HeapBlock, 4), older);
    EXPECT_TRUE(m.IsLive(newer));
    // The three are next, newer and the region allocated inside the EXPECT_NE above, so removing
    // that check changes this count.
    EXPECT_EQ(m.LiveCount(), 3u);
}

// Frames share one stack of bytes, yet each is a region of its own: nothing reaches a
// neighbour's bytes, a returned frame stays dead, and a new frame starts zero-filled.
TEST(Memory, FramesOnTheFrameStackAreRegionsOfTheirOwn) {
    Memory m;
    const std::uint16_t outer = m.AllocateFrame(6);
    const std::uint16_t inner = m.AllocateFrame(4);
    EXPECT_EQ(m.KindOf(inner), RegionKind::DataSpace);
    EXPECT_EQ(m.SizeOf(outer), 6u);
    EXPECT_EQ(m.Bytes(outer).data() + 6, m.Bytes(inner).data());  // one stack
    m.Store16(MakePointer(outer, 4), 0x1234);
    EXPECT_EQ(ErrorOf([&] { m.Store8(MakePointer(outer, 6), 1); }), kInvalidMemoryAccess);
    EXPECT_EQ(ErrorOf([&] { m.LoadU16(MakePointer(outer, 5)); }), kInvalidMemoryAccess);
    EXPECT_EQ(ErrorOf([&] { m.LoadU8(MakePointer(inner, 4)); }), kInvalidMemoryAccess);
    m.Store32(MakePointer(inner, 0), 0xFFFFFFFFu);
    EXPECT_EQ(m.LoadU16(MakePointer(outer, 4)), 0x1234);

    m.Release(inner);
    EXPECT_EQ(ErrorOf([&] { m.LoadU8(MakePointer(inner, 0)); }), kInvalidMemoryAccess);
    const std::uint16_t next = m.AllocateFrame(4);  // the same bytes, another selector
    EXPECT_NE(next, inner);
    EXPECT_EQ(m.LoadU32(MakePointer(next, 0)), 0u);
    EXPECT_EQ(ErrorOf([&] { m.Store8(MakePointer(inner, 0), 1); }), kInvalidMemoryAccess);

    Memory copy = m;  // a copy's frames are its own bytes
    copy.Store16(MakePointer(outer, 4), 7);
    EXPECT_EQ(m.LoadU16(MakePointer(outer, 4)), 0x1234);
    EXPECT_EQ(copy.LoadU16(MakePointer(outer, 4)), 7);

    m.Release(next);
    m.Release(outer);
    EXPECT_EQ(m.LiveCount(), 0u);
    // A frame larger than what is left of the stack still gets a region.
    const std::uint16_t big = m.AllocateFrame(kMaxRegionSize - 2);
    const std::uint16_t more = m.AllocateFrame(16);
    EXPECT_EQ(m.SizeOf(more), 16u);
    EXPECT_EQ(m.LoadU8(MakePointer(more, 15)), 0);
    EXPECT_EQ(ErrorOf([&] { m.LoadU8(MakePointer(more, 16)); }), kInvalidMemoryAccess);
    m.Release(more);
    m.Release(big);
}

// AllocateFrame hands back the bytes the frame's region reads, on the stack and off it;
// ReleaseIfLive frees a live frame as Release does and leaves a dead one alone.
TEST(Memory, FrameBytesAreTheRegionsAndReleaseIfLiveFreesOnce) {
    Memory m;
    std::uint8_t* bytes = nullptr;
    const std::uint16_t onStack = m.AllocateFrame(6, bytes);
    ASSERT_NE(bytes, nullptr);
    bytes[4] = 0x34;
    bytes[5] = 0x12;
    EXPECT_EQ(m.LoadU16(MakePointer(onStack, 4)), 0x1234);
    const std::uint16_t big = m.AllocateFrame(kMaxRegionSize - 2);
    std::uint8_t* own = nullptr;
    const std::uint16_t offStack = m.AllocateFrame(16, own);  // does not fit: bytes of its own
    ASSERT_NE(own, nullptr);
    own[15] = 0x5A;
    EXPECT_EQ(m.LoadU8(MakePointer(offStack, 15)), 0x5A);
    EXPECT_EQ(m.LoadU8(MakePointer(offStack, 0)), 0);

    m.ReleaseIfLive(offStack);
    EXPECT_EQ(ErrorOf([&] { m.LoadU8(MakePointer(offStack, 0)); }), kInvalidMemoryAccess);
    m.ReleaseIfLive(offStack);  // dead already: nothing happens
    m.ReleaseIfLive(big);
    m.ReleaseIfLive(onStack);
    EXPECT_EQ(m.LiveCount(), 0u);
    EXPECT_EQ(ErrorOf([&] { m.Release(onStack); }), kInvalidMemoryAccess);
    // The stack is empty again: the next frame starts where the first one did.
    std::uint8_t* again = nullptr;
    m.AllocateFrame(2, again);
    EXPECT_EQ(again, bytes);
}

// Small frames at the stack's last bytes, with and without room for their zeroing in one
// move, are zero-filled regions of their own; so are the frames of a copy and of a Memory
// moved from, on stacks of their own.
TEST(Memory, FramesAtTheStacksEndAndInCopiesAndMovedFromMemories) {
    for (const std::size_t below : {std::size_t{32}, std::size_t{31}, std::size_t{2}}) {
        SCOPED_TRACE(below);
        Memory m;
        const std::uint16_t big = m.AllocateFrame(kMaxRegionSize - below);
        std::uint8_t* bytes = nullptr;
        const std::uint16_t last = m.AllocateFrame(below, bytes);
        EXPECT_EQ(m.Bytes(big).data() + (kMaxRegionSize - below), bytes);
        EXPECT_EQ(m.LoadU8(MakePointer(last, static_cast<std::uint16_t>(below - 1))), 0);
        m.Store8(MakePointer(last, 0), 0x77);
        EXPECT_EQ(m.LoadU8(MakePointer(big, static_cast<std::uint16_t>(kMaxRegionSize - below - 1))), 0);
        m.ReleaseIfLive(last);
        const std::uint16_t again = m.AllocateFrame(below);
        EXPECT_EQ(m.LoadU8(MakePointer(again, 0)), 0);
    }

    Memory m;
    const std::uint16_t outer = m.AllocateFrame(8);
    m.Store16(MakePointer(outer, 0), 0x0102);
    Memory copy = m;
    std::uint8_t* mine = nullptr;
    std::uint8_t* theirs = nullptr;
    const std::uint16_t inMine = m.AllocateFrame(4, mine);
    const std::uint16_t inCopy = copy.AllocateFrame(4, theirs);
    EXPECT_EQ(inMine, inCopy);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(copy.Bytes(outer).data() + 8, theirs);

    Memory moved = std::move(m);
    moved.Store32(MakePointer(inMine, 0), 0xA5A5A5A5u);
    // A moved-from Memory starts afresh: its regions, frames too, are not the other's.
    m.Allocate(RegionKind::HeapBlock, 2);  // NOLINT(bugprone-use-after-move)
    std::uint8_t* left = nullptr;
    m.AllocateFrame(4, left);
    const std::uint8_t* stack = moved.Bytes(outer).data();
    EXPECT_FALSE(left >= stack && left < stack + kMaxRegionSize);
    std::memset(left, 0xFF, 4);
    EXPECT_EQ(moved.LoadU32(MakePointer(inMine, 0)), 0xA5A5A5A5u);
    EXPECT_EQ(moved.LoadU16(MakePointer(outer, 0)), 0x0102);
}

// Regions come and go through every selector many times over; those freed stay dead and
// those held stay intact.
TEST(Memory, SelectorsStayDeadOrIntactOverManyFrames) {
    Memory m;
    const std::uint16_t held = m.Allocate(RegionKind::HeapBlock, 2);
    m.Store16(MakePointer(held, 0), 0xABCD);
    std::uint16_t stale = 0;
    for (int i = 0; i < 3 * 0x10000; ++i) {
        const std::uint16_t f = m.AllocateFrame(2);
        if (stale != 0) {
            EXPECT_EQ(ErrorOf([&] { m.LoadU16(MakePointer(stale, 0)); }), kInvalidMemoryAccess);
        }
        m.Store16(MakePointer(f, 0), static_cast<std::uint16_t>(i));
        m.Release(f);
        stale = f;
        if (HasFailure()) break;
    }
    EXPECT_EQ(m.LoadU16(MakePointer(held, 0)), 0xABCD);
    EXPECT_EQ(m.LiveCount(), 1u);
}

TEST(Memory, RegionLimitsAndReadOnly) {
    Memory m;
    EXPECT_EQ(ErrorOf([&] { m.Allocate(RegionKind::HeapBlock, kMaxRegionSize + 1); }), 34);
    const std::uint16_t big = m.Allocate(RegionKind::HeapBlock, kMaxRegionSize);
    // The largest region must still hold offset 0xFFFF, so each 16-bit offset is usable in it.
    EXPECT_EQ(ErrorOf([&] { m.Store8(MakePointer(big, 0xFFFF), 1); }), 0);
    const std::uint16_t ro = m.Allocate(RegionKind::TokenStream, 4, RegionAccess::ReadOnly);
    EXPECT_EQ(ErrorOf([&] { m.Store8(MakePointer(ro, 0), 1); }), kInvalidMemoryAccess);
    // New memory reads as zero, and reading a read-only region is allowed.
    EXPECT_EQ(m.LoadU8(MakePointer(ro, 0)), 0);
    m.ReleaseAll();
    EXPECT_EQ(m.LiveCount(), 0u);
    EXPECT_FALSE(m.IsLive(big));
}

TEST(Memory, StringsStopAtNulOrLimitAndNeverLeaveTheRegion) {
    Memory m;
    const std::uint16_t s = m.Allocate(RegionKind::HeapBlock, 6);
    const std::uint8_t text[] = {'a', 'b', 'c', 0, 'd', 'e'};
    m.Write(MakePointer(s, 0), text);
    EXPECT_EQ(m.ReadString(MakePointer(s, 0)), "abc");
    EXPECT_EQ(m.ReadString(MakePointer(s, 0), 2), "ab");
    // From offset 4 there are only d and e and no NUL, so the search runs into the end of the
    // region and raises.
    EXPECT_EQ(ErrorOf([&] { m.ReadString(MakePointer(s, 4)); }), kInvalidMemoryAccess);
    // With a limit of 2 the read stops after e and never touches the byte past the end.
    EXPECT_EQ(m.ReadString(MakePointer(s, 4), 2), "de");
}

TEST(Memory, PointerArithmeticMovesTheOffsetOnly) {
    // 0xFFFE plus 4 is 0x10002, of which the offset keeps 2. The carry must not reach the
    // selector, or the pointer would move to another region.
    EXPECT_EQ(AddOffset(MakePointer(3, 0xFFFE), 4), MakePointer(3, 2));
    // Going below 0 wraps as well: 1 minus 2 becomes 0xFFFF in the same region.
    EXPECT_EQ(AddOffset(MakePointer(3, 1), -2), MakePointer(3, 0xFFFF));
}

}  // namespace
}  // namespace veskor::interp
