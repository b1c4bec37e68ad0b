// The busy indicator: a small box with a turning corner at the mouse pointer while a file
// Not built yet: these do nothing.
#include "busy_indicator.h"

namespace veskor::workbench {

Window* OpenBusyIndicator() { return nullptr; }

}  // namespace veskor::workbench
