// The application window's handler: every workbench command dispatched to the code that
// Not built yet: these do nothing.
#include "workbench_handler.h"

namespace veskor::workbench {

s16 WorkbenchHandler(Window* w, u16 message, textwin::Param p1, textwin::Param p2) {
    return textwin::CallClassHandler(w, message, p1, p2);
}

void ShowTitle() {}

}  // namespace veskor::workbench
