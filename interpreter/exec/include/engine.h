// The whole engine in one set of hooks: expressions and the link pass, statements and
// calls, and the library with its files and blocks. An interpreter built with these runs
// complete programs.
#pragma once

#include "interpreter.h"

namespace veskor::interp {

// Fresh hooks with their own statement and library state; every run resets that state.
EngineHooks StandardEngineHooks();

}  // namespace veskor::interp
