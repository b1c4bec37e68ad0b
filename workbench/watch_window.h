// The watch window below the editor: up to 25 expressions shown with their values at every
// pause, added with Alt+W or Ins, deleted with Del, shown and hidden with F6.
#pragma once

#include "workbench_state.h"

namespace veskor::workbench {

void ToggleWatchWindow();
void AddWatch();
void DeleteWatch();
void UpdateWatches();
void ClearWatches();

}  // namespace veskor::workbench
