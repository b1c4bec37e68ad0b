// The Memory Options dialog: the six limits of a run, their use by a paused program and
// the unused heap.
#pragma once

#include "workbench_state.h"

namespace veskor::workbench {

void MemoryOptions();

}  // namespace veskor::workbench
