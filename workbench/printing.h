// Printing the edited text on the printer device with margins, line wrap and page breaks,
// and the Printer setup dialog.
#pragma once

#include "workbench_state.h"

namespace veskor::workbench {

void PrintSource();
void PrinterSetup();

}  // namespace veskor::workbench
