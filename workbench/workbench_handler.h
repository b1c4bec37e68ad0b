// The application window's handler: every workbench command dispatched to the code that
// carries it out, the editor and watch window kept fitted, the title and the About box.
#pragma once

#include <string>
#include <string_view>

#include "workbench_state.h"

namespace veskor::workbench {

s16 WorkbenchHandler(Window* w, u16 message, textwin::Param p1, textwin::Param p2);
// The application window's title from the edited file's name.
void ShowTitle();
// The part of a file name the title shows: after the last "/", else after the first ":",
// else the whole name; "Untitled" for no name or an empty one.
std::string TitleName(const std::optional<std::string>& name);
// The About box's text: the framed emblem and two lines.
std::string AboutText();

}  // namespace veskor::workbench
