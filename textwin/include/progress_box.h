// The progress box: a modeless dialog with a caption, a bar with the percentage done and a
// Cancel button that asks "Terminate process?"; it holds the mouse and keyboard while open.
#pragma once
#include <string>

#include "dialog.h"
#include "types.h"
#include "window.h"

namespace textwin {

// Opens the box and answers its bar control.
Window* OpenProgressBox(s16 barLength, const char* title, const char* caption);
// Reports `percent` (0 to 100) to the bar: repaints it, runs one pass of the message loop
// and answers nonzero while the work may go on, 0 once the user stopped it or 100 was reached
// (the box is closed then and the bar no longer exists).
s16 ReportProgress(Window* bar, s16 percent);

s16 ProgressBoxHandler(Window* w, u16 message, Param p1, Param p2);
s16 ProgressBarHandler(Window* w, u16 message, Param p1, Param p2);

// The bar's markup for a length and a percentage.
std::string BuildProgressBar(s16 barLength, s16 percent);

const DialogTemplate& SliderBoxTemplate();

}  // namespace textwin
