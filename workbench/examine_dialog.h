// The Examine dialog: the value of one data item of a paused program, and a new value for it.
#pragma once

#include "workbench_state.h"

namespace veskor::workbench {

void ExamineData();

}  // namespace veskor::workbench
