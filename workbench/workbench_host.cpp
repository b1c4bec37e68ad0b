// The interpreter as the workbench runs it: the host that answers the statement hook
// Not built yet: these do nothing.
#include "workbench_host.h"

namespace veskor::workbench {

interp::Interpreter& ProgramInterpreter() {
    auto& wb = Wb();
    if (!wb.interp) {
        wb.host = std::make_unique<interp::HeadlessHost>();
        wb.interp = std::make_unique<interp::Interpreter>(*wb.host);
    }
    return *wb.interp;
}

}  // namespace veskor::workbench
