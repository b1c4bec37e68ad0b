// Repainting part of the screen from the window stack: what a region shows when every visible
// window is drawn again, bottom to top, each over the ones below it.
#pragma once
#include <optional>

#include "types.h"
#include "window.h"

namespace textwin {

// Paints every visible window in stacking order (each root, then its children from firstChild
// to lastChild), every write cut to `area`. Whatever no window covers keeps its cells.
void RepaintRegion(Rect area);

// The cells a visible window and its visible descendants cover (shadows included); none when
// it is hidden.
std::optional<Rect> StackExtent(const Window* w);

// Whether the two rectangles share a cell (empty rectangles share none).
bool RectsShareCell(Rect a, Rect b);

}  // namespace textwin
