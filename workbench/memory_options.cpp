// The Memory Options dialog: the six limits of a run, their use by a paused program and
// Not built yet: these do nothing.
#include "memory_options.h"

namespace veskor::workbench {

void MemoryOptions() {}

}  // namespace veskor::workbench
