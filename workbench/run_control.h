// The run commands: Run, Step, Step over, Stop and the Command line dialog, how a run's end
// is reported (the return prompt, the error box, the exit code) and the source-changed refusal.
#pragma once

#include "workbench_state.h"

namespace veskor::workbench {

inline constexpr const char* kSourceChanged = "Source changed, must restart";
inline constexpr const char* kReturnPrompt = "\nPress any key to return to Veskor...";

void RunProgram();
void StepProgram();
void StepOverProgram();
void StopProgram();
void CommandLineDialog();
// One run of the editor's text with the run's command line, the memory limits of the
// options and the program context around it; the interpreter's result, or -1 when it was
// not started (the error is then in its errorNumber).
s16 ExecuteProgram();
// Reports the interpreter's error in the error box and clears it.
void ShowErrorMessage();
void PromptReturn();
void ShowExitCode(int code);
// Run or Step on a paused program whose text was edited: says so, stops the program and
// keeps the command's key to start it again. TRUE when refused so.
bool CheckSourceChanged(u16 key);
// Posts the key kept by a refusal to the editor; TRUE when there was one.
bool PostPendingKey();

}  // namespace veskor::workbench
