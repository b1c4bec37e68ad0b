// The allocation of the window library and the workbench: blocks that are always had, or the
// out-of-memory report (a framed box, a key) and the return to the message system's recovery
// point. A budget and a "fail the Nth allocation" switch let tests run out of memory.
#pragma once
#include <cstddef>

#include "types.h"

namespace textwin {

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

// Switches for tests: the nth allocation from now on fails (0: none does); whether the armed
// failure came, the switch being off afterwards; the blocks held now; TRUE while the report
// is shown.
void FailAllocationAfter(long n);
bool DisarmAllocationFailure();
long BlocksHeld();
bool OutOfMemoryReportShown();

}  // namespace textwin
