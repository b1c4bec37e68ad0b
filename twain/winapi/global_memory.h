// Global memory handles: moveable blocks named by 16-bit handles, locked to get their address.
// A freed handle is not given out again until every other number has been, so a double free
// or a use after free is caught (refused and counted) instead of reaching another block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win_types.h"

namespace win {

// Blocks larger than this are refused, as the largest a 16-bit task could have.
inline constexpr DWORD kLargestGlobalBlock = 16u * 1024 * 1024;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// The block's address, or null for a handle that is not a live block.
void* GlobalLock(HGLOBAL handle);
// FALSE once the lock count is back to zero (or the handle is bad).
BOOL GlobalUnlock(HGLOBAL handle);
// 0 when freed; the handle itself when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL handle);
// The block's size in bytes; 0 for a bad handle.
DWORD GlobalSize(HGLOBAL handle);

// ---- for tests
struct GlobalMemoryStats {
    std::size_t liveBlocks = 0;
    std::size_t lockedBlocks = 0;
    std::size_t faults = 0;  // frees or locks of a handle that is not a live block
};
GlobalMemoryStats GetGlobalMemoryStats();
// Frees every block and clears the counters.
void ResetGlobalMemory();
// The next n allocations fail (fault injection); 0 turns it off.
void FailNextGlobalAllocs(int n);

}  // namespace win
