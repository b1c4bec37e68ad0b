// Library call dispatch: the interpreted program's calls of the C library by code, with
// their arguments taken off the value stack and one typed result pushed back.
#pragma once

#include <cstdint>

namespace veskor::interp {

class Interpreter;

// Thrown inside a library call when the user breaks it (the break key read by getch while
// the program is not stepped); CallLibraryFunction ends the call with the int 0.
struct LibraryBreak {};

// On entry the value stack holds the call's arguments (first deepest) and on top the int
// library code; on return only the result (exit pushes none and leaves through ProgramExit
// with its status on top). The seven formatted calls read their arguments from the frame
// at Curfunc's FrameBase over its ParamSize bytes.
void CallLibraryFunction(Interpreter& in);

// Gives the pointer on top of the value stack the tag of the program's struct tm, when the
// program declares one.
void TagTmResult(Interpreter& in);

}  // namespace veskor::interp
