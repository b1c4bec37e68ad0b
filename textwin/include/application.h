// The APPLICATION class: the program's main window with its menu bar and status bar, the
// library's own commands (DOS shell, Exit, Display, help topics, settings, system menu) and
// the close sequence that puts back the screen lines and directory it found.
#pragma once
#include "types.h"
#include "window.h"

namespace textwin {

void SetStatusText(Window* application, const char* text);
void BuildMenuBarWindow(Window* application);
void BuildStatusBarWindow(Window* application);
void RunDosShell(Window* application);
void ApplyColorScheme(Window* application);
void ApplyScreenLines(Window* application);
void SetScreenLines(s16 lines);
void ReloadColors(Window* w);
void SwapCursors();

}  // namespace textwin
