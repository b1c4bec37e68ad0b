// The MENUBAR class: the one-row bar of menu titles on the application window's second row.
// It opens the pop-downs and their cascades, matches accelerators and posts the chosen
// commands to the application window.
#pragma once
#include "menus.h"
#include "types.h"
#include "window.h"

namespace textwin {

// The window the menus give the focus back to and prepare their items for: the focused
// window inside the application's work area, or the application window itself.
Window* DocumentFocus();

}  // namespace textwin
