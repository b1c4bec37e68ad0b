// The workbench and program contexts and the user's break.
#include "context_switch.h"

#include "machine.h"

namespace veskor::workbench {

void SwitchToIde() {
    Wb().programContext = false;
}

void SwitchToProgram() {
    Wb().programContext = true;
}

bool InProgramContext() {
    return Wb().programContext;
}

void ProgramBreak() {
    WorkbenchState& wb = Wb();
    wb.control.ProgramBreak();
    // The only change of the step control while a program runs: the statements the host let
    // pass without its hook are over, the stop is due at the next one.
    if (wb.host) wb.host->statementsWithoutHook = 0;
}

bool TakeBreakKey() {
    WorkbenchState& wb = Wb();
    if (!wb.programContext && !wb.control.Evaluating()) return false;
    // Returning before TakeKey leaves a Ctrl+C typed in the workbench in the type-ahead.
    // CurrentMachine is reached only once HasMachine has confirmed a machine; without one no break
    // is reported.
    if (!platform::HasMachine()) return false;
    platform::Machine& machine = platform::CurrentMachine();
    machine.Poll();
    return machine.TakeKey(kBreakKey);
}

}  // namespace veskor::workbench
