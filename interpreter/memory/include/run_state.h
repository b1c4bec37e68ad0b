// What one run holds beyond the context, the engine flags and the work areas: the state of
// statements and calls, and the program's library state. The Interpreter owns one; each run
// starts it afresh and ends it.
#pragma once

#include "execution.h"
#include "library_state.h"

namespace veskor::interp {

struct RunState {
    Execution execution;
    ProgramLibrary library;
};

}  // namespace veskor::interp
