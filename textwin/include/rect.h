// Rectangle arithmetic, client rectangles, the stacking order of children and the moving of
// the focus from window to window.
#pragma once
#include "types.h"
#include "window.h"

namespace textwin {

void SpanOverlap(s16* low, s16* high, s16 a1, s16 b1, s16 a2, s16 b2);
Rect IntersectRect(Rect r1, Rect r2);
Rect GetClientRect(const Window* w);
Rect RelativeRect(const Window* w, Rect r);
Rect ClipToAncestors(const Window* w, Rect r);
Rect ScreenRect();

void AppendChildWindow(Window* w);
void UnlinkChildWindow(Window* w);
void RaiseWindowChain(Window* w);

void FocusNextWindow();
void FocusPreviousWindow();
void FocusOffBars();

}  // namespace textwin
