// The demonstration's editing windows: an editor holding a file read from the command line
// (nothing is ever written back) and a list box of fruit names.
#pragma once
#include "window.h"

namespace textwin::demo {

// Opens both windows inside the application window; `path` may be NULL (an empty editor).
void CreateEditWindows(Window* app, const char* path);

}  // namespace textwin::demo
