// The Examine dialog: the value of one data item of a paused program, and a new value for it.
// Not built yet: these do nothing.
#include "examine_dialog.h"

namespace veskor::workbench {

void ExamineData() {}

}  // namespace veskor::workbench
