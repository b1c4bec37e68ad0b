// The busy indicator: a small box with a turning corner at the mouse pointer while a file
// is read or a program prepared. The caller closes it with CLOSE.
#pragma once

#include <array>

#include "workbench_state.h"

namespace veskor::workbench {

// A blank, a box-drawing corner of code page 437 and a blank; one step clockwise per tick.
inline constexpr std::array<const char*, 4> kCornerText = {" \xC0 ", " \xDA ", " \xBF ", " \xD9 "};

Window* OpenBusyIndicator();
s16 BusyIndicatorHandler(Window* w, u16 message, textwin::Param p1, textwin::Param p2);

}  // namespace veskor::workbench
