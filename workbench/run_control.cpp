// The run commands: Run, Step, Step over, Stop and the Command line dialog, how a run's end
// Not built yet: these do nothing.
#include "run_control.h"

namespace veskor::workbench {

void RunProgram() {}

void StepProgram() {}

void StepOverProgram() {}

void StopProgram() {}

void CommandLineDialog() {}

void ShowErrorMessage() {}

void PromptReturn() {}

void ShowExitCode(int) {}

}  // namespace veskor::workbench
