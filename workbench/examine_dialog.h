// The Examine dialog: the value of one data item of a paused program, and a new value for it.
#pragma once

#include "dialog.h"
#include "workbench_state.h"

namespace veskor::workbench {

// ID_EXAMINE: runs the dialog over the paused program; nothing outside a run.
void ExamineData();

// The dialog's template.
textwin::DialogTemplate& ExamineDB();

textwin::s16 ExamineHandler(Window* dialog, u16 message, textwin::Param p1, textwin::Param p2);
// In front of the Modify field: the field refuses the focus while the item shown is no object.
textwin::s16 ModifyFieldHandler(Window* w, u16 message, textwin::Param p1, textwin::Param p2);
// Shows the value line of the Data item field's text; false when it could not be evaluated.
bool ShowExamineValue(Window* dialog);

}  // namespace veskor::workbench
