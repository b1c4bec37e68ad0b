// The Display dialog: display mode, screen lines, scroll bars and snow, over the settings in
// force. The template lives with the library state and keeps its settings between runs.
#pragma once
#include "dialog.h"
#include "types.h"
#include "window.h"

namespace textwin {

#if !__has_include("menus.h")
enum DisplaySettingCommand : s16 {
    ID_SNOWY = 59, ID_COLOR = 60, ID_MONO = 61, ID_REVERSE = 62, ID_25LINES = 63, ID_43LINES = 64, ID_50LINES = 65,
    ID_SCROLLBARS = 201,
};
#endif

// The template, fitted to the adapter and set from the configuration on first use.
DialogTemplate& DisplayTemplate();
// Runs the dialog over `parent`; on OK the chosen settings go into the configuration and the
// workbench options. TRUE on OK.
s16 RunDisplayDialog(Window* parent);

}  // namespace textwin
