// The switch between the workbench screen and the program's output screen.
// Not built yet: these do nothing.
#include "output_screen.h"

namespace veskor::workbench {

void ShowOutputScreen() {}

void ShowIdeScreen() {}

void BeginConsoleIo() {}

void EndConsoleIo() {}

void ViewOutputScreen() {}

}  // namespace veskor::workbench
