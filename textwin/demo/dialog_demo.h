// The dialogs of the demonstration: F2 asks a yes/no question, F3 runs a piece of work in the
// progress box, F4 opens the Open File dialog, F5 gives the Display command.
#pragma once
#include "types.h"
#include "window.h"

// TRUE when the key was one of the dialog keys (and its dialog has run).
bool DialogDemoKey(textwin::Window* app, textwin::u16 key);
