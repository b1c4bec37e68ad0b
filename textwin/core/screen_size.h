// Following the screen when its size changes under the program (the terminal was resized).
#pragma once

namespace textwin {

// The size the windows were fitted to becomes the screen's present size: full-screen top-level
// windows take the new size, as after a mode set; the other top-level windows and the main
// window's children are moved (and, when larger, cut) to stay inside; then the whole screen is
// drawn again. Nothing when the size is unchanged.
void FollowScreenSize();

// Records the present screen size as the one the windows fit (at start and after the
// library itself set the screen lines).
void NoteScreenSize();

}  // namespace textwin
