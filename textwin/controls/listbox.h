// The LISTBOX class (a text box with one selected line, moved by keys, first letters and the
// mouse, its parent told of every selection and choice) and the SPINBUTTON class (a one-row
// list with up and down arrows beside it, as a dialog control).
#pragma once
#include "types.h"
#include "window.h"

namespace textwin {

// A line whose first byte is this is a separator (pop-down menus).
inline constexpr char SEPARATOR_BYTE = static_cast<char>(0xC4);

// Cursor placement of a dialog control; the dialogs set it, until then nothing is done.
void PlaceControlCursor(Window* w);

// FOCUS or MOVE_TO of a check box or radio button: the class's base handler, then the
// control's cursor placed; a lost focus hides the caret first.
s16 FocusOrMoveMarkedControl(s16 classId, Window* w, u16 message, Param p1, Param p2);

}  // namespace textwin
