// The compiled form of the running program's expression lists: the first run of a list
// walks its tokens once more without evaluating and records the evaluator's steps; later
// runs replay them. A call reads its own arguments from the tokens when it runs. Lists
// that use anything outside the recorded forms (names resolved by scope at run time, type
// names that declare something, nesting past the compiler's depth) always take the walk.
#pragma once

#include <cstdint>

#include "interpreter.h"

namespace veskor::interp {

// Runs the list at the current token from its compiled form when it has one (compiling it
// on its first run); count receives its items. False when the token walk must run it.
bool RunCompiledExpression(Interpreter& in, std::int16_t& count);

// Compiles the list at the current token into out; false when it takes a form that is not
// compiled. The reading position is left as it was.
bool CompileExpression(Interpreter& in, CompiledExpression& out);

}  // namespace veskor::interp
