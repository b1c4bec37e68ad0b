// Single editor lines in the debugger's colours, and moving the view and caret to a line.
#include "source_lines.h"

#include <algorithm>

#include "message_system.h"
#include "messages.h"
#include "textbox.h"
#include "window.h"

namespace veskor::workbench {

namespace {

// Turns 1-based source lines into rows of the editor window, and paints, scrolls or places the
// caret there. The editor's topLine and leftColumn, both counted from 0, tie text to screen.
// ShowSourceLine scrolls first, then formats the text and picks colours from the breakpoint table
// and the run control. Without an editor window nothing is done.
Window* Editor() {
    return Wb().editWnd;
}

bool InText(const Window* e, s16 line) {
    return line >= 1 && line <= std::max<s16>(e->lineCount, 1);
}

}  // namespace

std::string FormatSourceLine(s16 line) {
    Window* e = Editor();
    if (e == nullptr) return {};
    const int width = std::clamp(static_cast<int>(textwin::ClientWidth(e)), 0, kSourceLineWidth);
    std::string out;
    out.reserve(static_cast<std::size_t>(width));
    if (line >= 1 && line <= e->lineCount) {
        const std::string_view text = textwin::TextLine(e, static_cast<s16>(line - 1));
        const std::size_t from = static_cast<std::size_t>(std::max<s16>(e->leftColumn, 0));
        // A line that ends left of the view stays empty; substr would throw for a start past the
        // end.
        if (from < text.size()) out.assign(text.substr(from, static_cast<std::size_t>(width)));
    }
    out.resize(static_cast<std::size_t>(width), ' ');
    return out;
}

bool IsLineVisible(s16 line) {
    const Window* e = Editor();
    if (e == nullptr) return false;
    const int row = line - 1;
    return e->topLine <= row && row < e->topLine + textwin::ClientHeight(e);
}

void ScrollToLine(s16 line) {
    Window* e = Editor();
    if (e == nullptr || IsLineVisible(line)) return;
    e->topLine = static_cast<s16>(std::max(0, line - textwin::ClientHeight(e) / 2));
    textwin::SendMessage(e, textwin::PAINT_CLIENT, 0, 0);
}

void ShowSourceLine(s16 line) {
    Window* e = Editor();
    if (e == nullptr || !InText(e, line)) return;
    // Must come before the row is worked out below, as it may change topLine.
    ScrollToLine(line);
    const std::string text = FormatSourceLine(line);
    const WorkbenchState& wb = Wb();
    const bool breakpoint = wb.breakpoints.IsBreakpoint(line);
    const bool current = wb.control.Paused() && line == wb.control.StepLine();
    if (breakpoint && current)
        textwin::UseHighlightOnSelectedColors(e);
    else if (breakpoint)
        textwin::UseHighlightColors(e);
    else if (current)
        textwin::UseSelectedColors(e);
    else
        textwin::UseStandardColors(e);
    textwin::PutClientLine(e, text.c_str(), 0, static_cast<s16>(line - 1 - e->topLine));
}

void FocusEditor() {
    Window* e = Editor();
    if (e != nullptr && textwin::FocusedWindow() != e) textwin::SendMessage(e, textwin::FOCUS, textwin::TRUE, 0);
}

void PlaceCaretOnLine(s16 line) {
    Window* e = Editor();
    if (e == nullptr) return;
    // The row counts from topLine, so a caller scrolls the line into view first.
    textwin::SendMessage(e, textwin::PLACE_CARET, 0, line - 1 - e->topLine);
}

}  // namespace veskor::workbench
