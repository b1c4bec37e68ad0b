// The mouse driver operations the library uses, in character cells. Without a mouse every
// operation does nothing and the pointer reads (-1, -1).
#pragma once
#include "types.h"

namespace textwin {

s16 IsMousePresent();
void ResetMouseDriver();
void ShowMousePointer();
void HideMousePointer();
s16 ReadMouseButtons();
void ReadMousePosition(s16* x, s16* y);
void SetMousePosition(s16 x, s16 y);
s16 CountButtonReleases();
void SetMouseTravel(s16 left, s16 right, s16 top, s16 bottom);

}  // namespace textwin
