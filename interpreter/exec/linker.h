// The link pass over a whole token stream: file-level declarations with their storage,
// function heads with their parameter-type strings checked against earlier prototypes,
// the locals of every block, identifiers bound in place to their records, and the final
// check for unresolved externs, undefined functions and unknown names.
#pragma once

#include <cstdint>
#include <vector>

namespace veskor::interp {

class Interpreter;
struct EngineHooks;
struct FunctionRecord;

void LinkProgram(Interpreter& in);

// Passes over the type and storage words (and the "*"s after them) at the current token;
// true when there were any.
bool SkipTypeSpecifiers(Interpreter& in);

// A function's parameter-type string, 0xFF included, as the link pass stored it.
std::vector<std::uint8_t> ParameterTypes(const FunctionRecord& f);

// Plugs the expression evaluator and the link pass into a run.
void UseExpressionEngine(EngineHooks& hooks);

}  // namespace veskor::interp
