// Puts the engine's parts into the run driver's seams.
#include "engine.h"

#include "function.h"
#include "linker.h"
#include "statement.h"

namespace veskor::interp {

EngineHooks StandardEngineHooks() {
    EngineHooks hooks;
    UseExpressionEngine(hooks);
    hooks.statement = [](Interpreter& in) { RunStartupStatement(in, in.run.execution); };
    hooks.callFunction = [](Interpreter& in) { CallFunction(in, in.run.execution); };
    hooks.callNamed = [](Interpreter& in, CallSite& site) { CallFunction(in, in.run.execution, &site); };
    hooks.beginCompiledCall = BeginCompiledCall;
    hooks.endCompiledCall = EndCompiledCall;
    return hooks;
}

}  // namespace veskor::interp
