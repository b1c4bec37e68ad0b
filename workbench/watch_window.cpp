// The watch window below the editor: up to 25 expressions shown with their values at every
// Not built yet: these do nothing.
#include "watch_window.h"

namespace veskor::workbench {

void ToggleWatchWindow() {}

void AddWatch() {}

void DeleteWatch() {}

void UpdateWatches() {}

void ClearWatches() {}

}  // namespace veskor::workbench
