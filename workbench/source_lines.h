// Painting single lines of the editor in the debugger's colours (current line, breakpoints),
// scrolling a line into view and putting the caret on it. Lines are 1-based.
#pragma once

#include <string>
#include "workbench_state.h"

namespace veskor::workbench {

void ShowSourceLine(s16 line);
std::string FormatSourceLine(s16 line);
void ScrollToLine(s16 line);
bool IsLineVisible(s16 line);
void FocusEditor();
// The caret to column 0 of the line.
void PlaceCaretOnLine(s16 line);

}  // namespace veskor::workbench
