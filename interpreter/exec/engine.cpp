// Puts the engine's parts into the run driver's seams.
#include "engine.h"

#include <memory>

#include "function.h"
#include "library_state.h"
#include "linker.h"
#include "statement.h"
#include "sys.h"

namespace veskor::interp {

EngineHooks StandardEngineHooks() {
    EngineHooks hooks;
    UseExpressionEngine(hooks);
    hooks = WithProgramLibrary(std::move(hooks));
    auto execution = std::make_shared<Execution>();
    execution->callLibrary = CallLibraryFunction;
    hooks.statement = [execution](Interpreter& in) { RunStartupStatement(in, *execution); };
    hooks.callFunction = [execution](Interpreter& in) { CallFunction(in, *execution); };
    return hooks;
}

}  // namespace veskor::interp
