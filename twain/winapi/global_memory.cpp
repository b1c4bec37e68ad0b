// Global memory handles over a table of owned byte blocks.
#include "global_memory.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <new>

namespace win {
namespace {

// Hands out zeroed byte blocks under 16-bit handles and keeps them in one process-wide table, so a
// handle leads to an address only while its entry exists. Allocation adds an entry, lock and
// unlock adjust its count, and freeing erases it with its bytes whatever the count is. Lock,
// unlock and free count a nonzero handle that misses the table as a fault, while a size query just
// answers 0.
struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    DWORD size = 0;
    int locks = 0;
};

struct GlobalHeap {
    std::map<HGLOBAL, Block> blocks;
    // The number last given out. ResetGlobalMemory leaves it as it is, so handles from before a
    // reset are not reissued straight away.
    HGLOBAL lastHandle = 0;
    std::size_t faults = 0;
    int failNext = 0;
};

GlobalHeap& Heap() {
    static GlobalHeap heap;
    return heap;
}

void Fault(const char* what, HGLOBAL handle) {
    ++Heap().faults;
    std::fprintf(stderr, "global memory: %s of handle %u, which is not a live block\n", what,
                 static_cast<unsigned>(handle));
}

Block* Find(HGLOBAL handle) {
    auto it = Heap().blocks.find(handle);
    return it == Heap().blocks.end() ? nullptr : &it->second;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    GlobalHeap& heap = Heap();
    if (heap.failNext > 0) {
        --heap.failNext;
        return 0;
    }
    // The cap on entries keeps some of the 65535 nonzero numbers unused, so the search below
    // always ends.
    if (bytes == 0 || bytes > kLargestGlobalBlock || heap.blocks.size() >= 0xFFFE) return 0;
    HGLOBAL handle = heap.lastHandle;
    do {
        // The cast wraps 0xFFFF to 0, which is skipped because it means no block; the next
        // candidate is then 1.
        handle = static_cast<HGLOBAL>(handle + 1);
    } while (handle == 0 || heap.blocks.count(handle));
    Block block;
    block.bytes.reset(new (std::nothrow) std::uint8_t[bytes]);
    if (!block.bytes) return 0;
    // Blocks are always zeroed: a stand-in gains nothing by handing out stale bytes.
    (void)flags;
    std::fill_n(block.bytes.get(), bytes, std::uint8_t{0});
    block.size = bytes;
    heap.blocks.emplace(handle, std::move(block));
    // Moved on only after success, so a failed allocation uses up no number.
    heap.lastHandle = handle;
    return handle;
}

// Handle 0 is "no block": refused everywhere, but it is no fault.
void* GlobalLock(HGLOBAL handle) {
    if (handle == 0) return nullptr;
    Block* block = Find(handle);
    if (!block) {
        Fault("lock", handle);
        return nullptr;
    }
    ++block->locks;
    return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL handle) {
    if (handle == 0) return FALSE;
    Block* block = Find(handle);
    if (!block) {
        Fault("unlock", handle);
        return FALSE;
    }
    if (block->locks > 0) --block->locks;
    // After two locks, the first unlock returns TRUE and the second FALSE; a further one leaves
    // the count at 0.
    return block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    if (handle == 0) return 0;
    auto it = Heap().blocks.find(handle);
    if (it == Heap().blocks.end()) {
        Fault("free", handle);
        return handle;
    }
    Heap().blocks.erase(it);
    return 0;
}

DWORD GlobalSize(HGLOBAL handle) {
    Block* block = Find(handle);
    return block ? block->size : 0;
}

GlobalMemoryStats GetGlobalMemoryStats() {
    GlobalMemoryStats stats;
    stats.liveBlocks = Heap().blocks.size();
    // The comparison adds 0 or 1, so a block locked three times still counts once.
    for (const auto& [handle, block] : Heap().blocks) stats.lockedBlocks += block.locks > 0;
    stats.faults = Heap().faults;
    return stats;
}

void ResetGlobalMemory() {
    GlobalHeap& heap = Heap();
    heap.blocks.clear();
    heap.faults = 0;
    heap.failNext = 0;
}

void FailNextGlobalAllocs(int n) {
    Heap().failNext = n;
}

}  // namespace win
