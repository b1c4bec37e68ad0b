// Library-wide state of the edit classes: the one block marking that can run at a time, in any
// edit box, and the clipboard that edit boxes copy blocks into and paste from.
#pragma once
#include <vector>

#include "types.h"

namespace textwin {

struct Window;

struct EditMarking {
    Window* box = nullptr;     // the box the press or marking belongs to; compared, never used
    s16 shiftMarking = FALSE;  // Shift is held with movement keys
    s16 marking = FALSE;       // a Shift or mouse marking runs: the caret has the normal shape
    s16 pressPending = FALSE;  // a click in the text waits for the first drag
    s16 pressColumn = 0;       // client column of that click relative to leftColumn
    s16 pressRow = 0;          // its client row
};

struct ClipboardState {
    std::vector<char> text;  // the bytes last copied, no NUL
    bool held = false;       // false: the clipboard is empty, whatever `size` says
    u16 size = 0;            // bytes last copied; kept when the clipboard is freed
};

}  // namespace textwin
