// The COMBOBOX class: a one-line field with a drop-down list below it; choosing a line of the
// list puts its text into the field.
#pragma once
#include "types.h"
#include "window.h"

namespace textwin {

s16 ComboListHandler(Window* w, u16 message, Param p1, Param p2);
// Appends a line to the list of the dialog's combo box with that id; 0 when it has none.
s16 AddComboListLine(Window* dialog, s16 id, const char* text);

}  // namespace textwin
