// The whole engine in one set of hooks: expressions and the link pass, statements and
// calls. An interpreter built with these runs complete programs; the state they work on is
// the interpreter's own run state.
#pragma once

#include "interpreter.h"

namespace veskor::interp {

// The hooks of the standard engine; every run resets the run state they use.
EngineHooks StandardEngineHooks();

}  // namespace veskor::interp
