// The NORMAL class: life cycle, focus, painting of an empty window, save-under, move and
// resize by outline, the common keys and the visibility and ancestry queries.
#pragma once
#include "types.h"
#include "window.h"

namespace textwin {

s16 NormalHandler(Window* w, u16 message, Param p1, Param p2);
void ChangeFocus(Window* w, s16 take);
void NormalClose(Window* w);
s16 IsWindowVisible(const Window* w);
s16 HasAncestor(const Window* w, const Window* other);
Window* TopLevelWindow(Window* w);
s16 ClassDerivesFrom(const Window* w, s16 classId);
Rect ScreenUnderRect(const Window* w);
void SaveScreenUnder(Window* w);
void RestoreScreenUnder(Window* w);
void StartMoveSize(Window* w, s16 left, s16 top);
void SizeOutline(Window* w, s16 x, s16 y);
void EndMoveSize();
void SaveOutline(Rect r);
void RestoreOutline();

// TRUE while a window is moved or sized by its outline.
bool MovingOrSizing();

}  // namespace textwin
