// The clipboard: one library-wide buffer of bytes that edit boxes copy a marked block into and
// paste from. Not connected to any clipboard outside the program.
#pragma once
#include <string_view>

#include "types.h"
#include "window.h"

namespace textwin {

// Copies the box's marked block (put in order first); nothing without a block.
void CopyBlockToClipboard(Window* w);
// Inserts count bytes at the cursor; FALSE (the text unchanged) for no bytes, bytes holding a
// NUL, a read-only box, or a text that would pass the box's limit.
s16 PasteIntoEditBox(Window* w, const char* bytes, u16 count);
void FreeClipboard();
// The clipboard bytes, NULL while it is empty; the count last copied (kept after a free).
const char* ClipboardText();
u16 ClipboardSize();

// Puts `bytes` on the clipboard, as a copy of a block does.
void SetClipboardText(std::string_view bytes);

}  // namespace textwin
