// The Functions and Function history dialogs of a paused program.
// Not built yet: these do nothing.
#include "function_lists.h"

namespace veskor::workbench {

void FunctionHistory() {}

void FunctionList() {}

}  // namespace veskor::workbench
