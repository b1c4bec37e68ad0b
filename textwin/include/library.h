// The window library as a whole: starting it anew, as a program's tests do between cases.
#pragma once

namespace textwin {

// Frees every window still in the tree, without messages, and starts with a clean state: no
// window, the default settings.
void ResetLibrary();

}  // namespace textwin
