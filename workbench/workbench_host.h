// The interpreter as the workbench runs it: the host that answers the statement hook,
// the break key, the console and the busy indicator for the interpreter.
#pragma once

#include "workbench_state.h"

namespace veskor::workbench {

// The interpreter and its host, made on first use with the limits of the options.
interp::Interpreter& ProgramInterpreter();

}  // namespace veskor::workbench
