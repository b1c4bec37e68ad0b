// The class handlers named by the class table. Each handles what it knows and passes the
// rest to its base class through CallBaseHandler.
#pragma once
#include "types.h"
#include "window.h"

namespace textwin {

s16 NormalHandler(Window* w, u16 message, Param p1, Param p2);
s16 ApplicationHandler(Window* w, u16 message, Param p1, Param p2);
s16 TextBoxHandler(Window* w, u16 message, Param p1, Param p2);
s16 ListBoxHandler(Window* w, u16 message, Param p1, Param p2);
s16 EditBoxHandler(Window* w, u16 message, Param p1, Param p2);
s16 MenuBarHandler(Window* w, u16 message, Param p1, Param p2);
s16 PopDownMenuHandler(Window* w, u16 message, Param p1, Param p2);
s16 DialogHandler(Window* w, u16 message, Param p1, Param p2);
s16 BoxHandler(Window* w, u16 message, Param p1, Param p2);
s16 ButtonHandler(Window* w, u16 message, Param p1, Param p2);
s16 ComboBoxHandler(Window* w, u16 message, Param p1, Param p2);
s16 TextHandler(Window* w, u16 message, Param p1, Param p2);
s16 RadioButtonHandler(Window* w, u16 message, Param p1, Param p2);
s16 CheckBoxHandler(Window* w, u16 message, Param p1, Param p2);
s16 SpinButtonHandler(Window* w, u16 message, Param p1, Param p2);
s16 HelpBoxHandler(Window* w, u16 message, Param p1, Param p2);
s16 StatusBarHandler(Window* w, u16 message, Param p1, Param p2);
s16 EditorHandler(Window* w, u16 message, Param p1, Param p2);

}  // namespace textwin
