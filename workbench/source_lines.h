// Painting single lines of the editor in the debugger's colours (current line, breakpoints),
// scrolling a line into view and putting the caret on it. Lines are 1-based.
#pragma once

#include <string>
#include "workbench_state.h"

namespace veskor::workbench {

// The widest line FormatSourceLine makes.
inline constexpr int kSourceLineWidth = 134;

// Paints the line in the colour of its state: a breakpoint that is the current line, a
// breakpoint, the current line, or a plain line; the editor scrolls to it first. Lines
// outside the text are not painted.
void ShowSourceLine(s16 line);
// The line's text as the editor shows it from its left column, padded with blanks to the
// client width (at most 134); tab fill stays and shows as blanks.
std::string FormatSourceLine(s16 line);
// Centres the line when it is not in view.
void ScrollToLine(s16 line);
bool IsLineVisible(s16 line);
void FocusEditor();
// The caret (and the editor's cursor) to client column 0 of the line.
void PlaceCaretOnLine(s16 line);

}  // namespace veskor::workbench
