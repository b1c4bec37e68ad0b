// The watch window below the editor: up to 25 expressions shown with their values at every
// pause, added with Alt+W or Ins, deleted with Del, shown and hidden with F6.
#pragma once

#include "workbench_state.h"

namespace veskor::workbench {

inline constexpr const char* kWatchTitle = "Watch Variables";
inline constexpr const char* kTooManyWatches = "Too many watch variables";
inline constexpr textwin::s16 kWatchTextLength = 30;  // characters of one expression
inline constexpr textwin::s16 kMinWatchRows = 2, kMaxWatchRows = 5;

// ID_WATCH: shows the window (creating it the first time) when the menu item carries its
// check mark, else hides it and gives the editor its full height back.
void ToggleWatchWindow();
// ID_ADDWATCH and Ins: asks for an expression and shows the window with its line.
void AddWatch();
// Del: removes the selected expression.
void DeleteWatch();
// Evaluates every expression and shows the lines; nothing while the window is hidden.
void UpdateWatches();
// Removes every expression (another source file is loaded); the window returns to 2 rows.
void ClearWatches();

// The steps of the commands above.
void StoreWatch(const std::string& text);
void RefreshWatches();
void ShowWatchWindow();
// The editor ends above the watch window.
void FitEditorToWatch();

textwin::s16 WatchWindowHandler(Window* w, u16 message, textwin::Param p1, textwin::Param p2);

}  // namespace veskor::workbench
