// The run commands: Run, Step, Step over, Stop and the Command line dialog, how a run's end
// is reported (the return prompt, the error box, the exit code) and the source-changed refusal.
#pragma once

#include "workbench_state.h"

namespace veskor::workbench {

void RunProgram();
void StepProgram();
void StepOverProgram();
void StopProgram();
void CommandLineDialog();
// Reports the interpreter's error in the error box and clears it.
void ShowErrorMessage();
void PromptReturn();
void ShowExitCode(int code);

}  // namespace veskor::workbench
