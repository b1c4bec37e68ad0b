// Checked allocation with a size header, the test limits, and the out-of-memory report.
#include "allocation.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "console.h"
#include "message_system.h"
#include "messages.h"
#include "rect.h"
#include "state.h"
#include "video.h"

namespace textwin {

namespace {

// Each block carries its size in front, so that the held bytes can be counted back.
struct alignas(std::max_align_t) BlockHeader {
    // Bytes the caller asked for, without the header; the limits count in the same measure. The
    // struct's alignment keeps the address just past it fit for any ordinary type.
    std::size_t size;
};

constexpr s16 BOX_LEFT = 30, BOX_TOP = 11, BOX_WIDTH = 18, BOX_HEIGHT = 3;
constexpr u8 BOX_ATTRIBUTE = 0x70;

BlockHeader* HeaderOf(void* block) {
    return static_cast<BlockHeader*>(block) - 1;
}

// Counts the request even when it is refused. Testing more against the budget first keeps the
// subtraction from wrapping: with budget 100, held 70 and more 40, 70 is compared with 60 and the
// request is refused.
bool MayAllocate(std::size_t more) {
    AllocationLimits& a = Lib().allocation;
    ++a.count;
    if (a.failAt != 0 && a.count == a.failAt) return false;
    return more <= a.budget && a.held <= a.budget - more;
}

// A size of zero fails silently. Otherwise the report may throw, so callers change the byte and
// block totals only after the last point of failure.
void* Fail(std::size_t size) {
    if (size != 0) ReportOutOfMemory();
    return nullptr;
}

void* Take(std::size_t size, bool zeroed) {
    if (!MayAllocate(size)) return Fail(size);
    void* raw = zeroed ? std::calloc(1, sizeof(BlockHeader) + size) : std::malloc(sizeof(BlockHeader) + size);
    if (raw == nullptr) return Fail(size);
    auto* header = static_cast<BlockHeader*>(raw);
    header->size = size;
    Lib().allocation.held += size;
    ++Lib().allocation.blocks;
    return header + 1;
}

void DrawBox() {
    std::array<std::array<u8, BOX_WIDTH>, BOX_HEIGHT> chars{};
    chars[0].fill(0xC4);
    chars[2].fill(0xC4);
    chars[0][0] = 0xDA, chars[0][BOX_WIDTH - 1] = 0xBF;
    chars[2][0] = 0xC0, chars[2][BOX_WIDTH - 1] = 0xD9;
    const char* text = " Out of Memory! ";
    chars[1][0] = chars[1][BOX_WIDTH - 1] = 0xB3;
    // The sixteen characters fill the space between the side borders exactly; the terminator is
    // not copied.
    std::memcpy(&chars[1][1], text, BOX_WIDTH - 2);
    for (s16 y = 0; y < BOX_HEIGHT; ++y)
        for (s16 x = 0; x < BOX_WIDTH; ++x)
            WriteScreenCell(static_cast<s16>(BOX_LEFT + x), static_cast<s16>(BOX_TOP + y),
                            static_cast<u16>(BOX_ATTRIBUTE << 8 | chars[y][x]));
}

}  // namespace

void* AllocateZeroed(u16 count, u16 size) {
    return Take(static_cast<std::size_t>(count) * size, true);
}

void* AllocateBlock(u16 size) {
    return Take(size, false);
}

// Only growth is put to the limits, and only by the difference: going from 100 to 140 bytes asks
// for 40. When realloc fails, the old block stays valid with its totals unchanged, so the caller
// still owns it.
void* ReallocateBlock(void* block, u16 size) {
    if (block == nullptr) return AllocateBlock(size);
    BlockHeader* header = HeaderOf(block);
    const std::size_t old = header->size;
    if (size > old && !MayAllocate(size - old)) return Fail(size);
    if (size <= old) ++Lib().allocation.count;
    void* raw = std::realloc(header, sizeof(BlockHeader) + size);
    if (raw == nullptr) return Fail(size);
    header = static_cast<BlockHeader*>(raw);
    header->size = size;
    Lib().allocation.held = Lib().allocation.held - old + size;
    return header + 1;
}

void FreeBlock(void* block) {
    if (block == nullptr) return;
    BlockHeader* header = HeaderOf(block);
    Lib().allocation.held -= header->size;
    --Lib().allocation.blocks;
    std::free(header);
}

// The guard object clears the flag on every way out, exceptions included. The cells under the box
// are saved in a fixed local array, so this function requests no block of its own.
void ShowOutOfMemoryBox() {
    LibraryState& s = Lib();
    if (s.OutOfMemoryReported) return;
    struct Showing {
        Showing() { Lib().OutOfMemoryReported = TRUE; }
        ~Showing() { Lib().OutOfMemoryReported = FALSE; }
    } showing;
    const Rect area{BOX_LEFT, BOX_TOP, BOX_LEFT + BOX_WIDTH - 1, BOX_TOP + BOX_HEIGHT - 1};
    std::array<u16, BOX_WIDTH * BOX_HEIGHT> saved{};
    ReadScreenRect(area, saved.data());
    DrawBox();
    ReadKey();
    WriteScreenRect(area, saved.data());
}

void ReportOutOfMemory() {
    LibraryState& s = Lib();
    if (s.OutOfMemoryReported) return;
    ShowOutOfMemoryBox();
    // The guard has cleared the flag by now, so a shortage after the recovery is reported again.
    if (s.RecoveryPointSet) throw OutOfMemoryRecovery();
}

// Counts from the present: after 10 requests, n = 3 makes the 13th fail.
void FailAllocationAfter(long n) {
    AllocationLimits& a = Lib().allocation;
    a.failAt = n == 0 ? 0 : a.count + n;
}

bool DisarmAllocationFailure() {
    AllocationLimits& a = Lib().allocation;
    const bool came = a.failAt != 0 && a.count >= a.failAt;
    a.failAt = 0;
    return came;
}

long BlocksHeld() {
    return Lib().allocation.blocks;
}

bool OutOfMemoryReportShown() {
    return Lib().OutOfMemoryReported != FALSE;
}

}  // namespace textwin
