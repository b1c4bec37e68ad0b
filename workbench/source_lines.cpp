// Painting single lines of the editor in the debugger's colours (current line, breakpoints)
// Not built yet: these do nothing.
#include "source_lines.h"

namespace veskor::workbench {

void ShowSourceLine(s16) {}

std::string FormatSourceLine(s16) { return {}; }

void ScrollToLine(s16) {}

bool IsLineVisible(s16) { return false; }

void FocusEditor() {}

void PlaceCaretOnLine(s16) {}

}  // namespace veskor::workbench
