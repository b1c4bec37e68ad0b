// The system menu that any window with a control box opens: Move, Size and Close.
#pragma once
#include "menus.h"
#include "window.h"

namespace textwin {

MenuBarDef MakeSystemMenu();
void OpenSystemMenu(Window* w);
s16 SystemMenuHandler(Window* popDown, u16 message, Param p1, Param p2);

}  // namespace textwin
