// The Display dialog: display mode, screen lines, scroll bars and snow, over the settings in
// force. The template lives with the library state and keeps its settings between runs.
#pragma once
#include "dialog.h"
#include "types.h"
#include "menus.h"
#include "window.h"

namespace textwin {

// The template, fitted to the adapter and set from the configuration on first use.
DialogTemplate& DisplayTemplate();
// Runs the dialog over `parent`; on OK the chosen settings go into the configuration and the
// workbench options. TRUE on OK.
s16 RunDisplayDialog(Window* parent);

}  // namespace textwin
