// The one workbench state object.
#include "workbench_state.h"

namespace veskor::workbench {

namespace {
WorkbenchState& Instance() {
    static WorkbenchState state;
    return state;
}
}  // namespace

WorkbenchState& Wb() {
    return Instance();
}

void ResetWorkbench() {
    Instance().interp.reset();  // before the host it calls
    Instance() = WorkbenchState{};
}

}  // namespace veskor::workbench
