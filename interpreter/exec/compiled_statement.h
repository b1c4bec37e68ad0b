// Statements run from their compiled form: made on a statement's first run from its
// tokens, then run with its expression lists held directly and the reading positions the
// walk would stand at restored, calling the statement hook exactly where the walk calls
// it. Labels, goto, switch, misplaced declarations and programs that call setjmp are left
// to the walk.
#pragma once

#include "execution.h"
#include "interpreter.h"

namespace veskor::interp {

// Runs the statement at the current token from its compiled form (made now if this is its
// first run), hook included; false, with nothing done, when the walk must run it.
bool RunCompiledStatement(Interpreter& in, Execution& ex);
// RunCompiledStatement in two halves, for a caller that keeps the compiled form: the form of
// the statement at the current token (made now if this is its first run), nullptr when the
// walk must run it; and the run of a form it gave, once the walk stands on its start line
// (startFile, startLine) at its first token again.
const CompiledStatement* CompiledStatementHere(Interpreter& in, Execution& ex);
void RunCompiled(Interpreter& in, Execution& ex, const CompiledStatement& s);

}  // namespace veskor::interp
