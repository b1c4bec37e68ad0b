// The busy indicator: a small box with a turning corner at the mouse pointer while a file
// is read or a program prepared. The caller closes it with CLOSE.
#pragma once

#include "workbench_state.h"

namespace veskor::workbench {

Window* OpenBusyIndicator();

}  // namespace veskor::workbench
