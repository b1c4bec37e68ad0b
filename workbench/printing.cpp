// Printing the edited text on the printer device with margins, line wrap and page breaks
// Not built yet: these do nothing.
#include "printing.h"

namespace veskor::workbench {

void PrintSource() {}

void PrinterSetup() {}

}  // namespace veskor::workbench
