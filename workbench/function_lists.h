// The Functions and Function history dialogs of a paused program.
#pragma once

#include <string>
#include <vector>

#include "dialog.h"
#include "interpreter.h"
#include "workbench_state.h"

namespace veskor::workbench {

void FunctionHistory();
void FunctionList();

s16 FunctionStackHandler(Window* w, u16 message, textwin::Param p1, textwin::Param p2);
textwin::DialogTemplate& FunctionStackTemplate();

// The functions the dialog lists, in its order: the active calls innermost first (history),
// or every function the program defines or declares, library functions left out, in the
// order of the function table. Records whose names are unknown are not listed.
struct ListedFunction {
    const interp::FunctionRecord* record;
    std::string name;
};
std::vector<ListedFunction> ListedFunctions(const interp::Interpreter* in, bool history);

}  // namespace veskor::workbench
