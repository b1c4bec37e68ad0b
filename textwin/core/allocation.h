// The allocation of the window library and the workbench: blocks that are always had, or the
// out-of-memory report (a framed box, a key) and the return to the message system's recovery
// point. A budget and a "fail the Nth allocation" switch let tests run out of memory.
#pragma once
#include <cstddef>
#include <cstdint>

#include "types.h"

namespace textwin {

struct AllocationLimits {
    std::size_t budget = SIZE_MAX;  // bytes that may be held at once
    long failAt = 0;                // the allocation (counted from 1) that fails; 0: none
    long count = 0;                 // allocations asked for so far
    std::size_t held = 0;           // bytes held now
    long blocks = 0;                // blocks held now
};

// A zero-filled block of count x size bytes; when it cannot be had (and the size is not 0),
// the report. NULL when no recovery took place (before StartMessaging, or while the report is up).
void* AllocateZeroed(u16 count, u16 size);
void* AllocateBlock(u16 size);
// The block grown or shrunk, its contents kept up to the smaller size; NULL block: new.
void* ReallocateBlock(void* block, u16 size);
void FreeBlock(void* block);

// Frees a block when the unique_ptr that holds it lets go.
struct BlockDeleter {
    void operator()(void* block) const { FreeBlock(block); }
};

// Shows " Out of Memory! ", waits for a key, puts the screen back and returns to the recovery
// point (throws OutOfMemoryRecovery) when it is set. A shortage while the box is up is not
// reported again.
void ReportOutOfMemory();
// The box and the key alone, for a shortage that has already unwound (a std::bad_alloc).
void ShowOutOfMemoryBox();

}  // namespace textwin
