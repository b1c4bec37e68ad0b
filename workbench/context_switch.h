// The two contexts the terminal runs in: the workbench's (the break key does nothing) and
// the program's (the break key stops the program at its next statement).
#pragma once

#include "workbench_state.h"

namespace veskor::workbench {

// The break key as the terminal gives it: Ctrl+C (the terminal is in raw mode, so it comes
// as a key and never as a signal).
inline constexpr u16 kBreakKey = 3;

void SwitchToIde();
void SwitchToProgram();
bool InProgramContext();
// The user's break key while a program runs.
void ProgramBreak();
// Takes a waiting break key out of the type-ahead (the keys typed before it stay) when the
// break key means something now: in the program context, or while an evaluation runs a
// call of the paused program. TRUE when one was taken.
bool TakeBreakKey();

}  // namespace veskor::workbench
