// The clipboard's copy, paste and free.
#include "clipboard.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "editbox.h"
#include "state.h"
#include "textbox.h"

namespace textwin {

// Blocks travel between edit boxes as plain bytes in the library state. Copying puts the marks in
// order, turns them into text positions and takes the bytes between them, while without a block
// the old contents stay. Pasting gets its bytes as arguments rather than reading the clipboard, so
// other sources can use it too.
void CopyBlockToClipboard(Window* w) {
    if (!HasBlock(w)) return;
    PutBlockInOrder(w);
    const u16 from = TextPosition(w, w->markBeginLine, w->markBeginColumn);
    const u16 to = std::max(from, TextPosition(w, w->markEndLine, w->markEndColumn));
    ClipboardState& c = Lib().clipboard;
    c.text.assign(TextOf(w) + from, TextOf(w) + to);
    c.held = true;
    c.size = static_cast<u16>(to - from);
}

s16 PasteIntoEditBox(Window* w, const char* bytes, u16 count) {
    if (bytes == nullptr || count == 0 || (w->attributes & READ_ONLY)) return FALSE;
    if (std::memchr(bytes, '\0', count) != nullptr) return FALSE;
    const u16 length = TextLength(w);
    // Added as size_t, because two u16 lengths such as 40000 and 30000 would not fit in a u16. A
    // paste that is too long is refused whole.
    if (static_cast<std::size_t>(count) + length > w->textLimit) return FALSE;
    const std::size_t total = static_cast<std::size_t>(count) + length;
    // The bytes may come from this box's own undo buffer or text: copy them before moving.
    const std::string copy(bytes, count);
    if (w->bufferSize < total + 1) w->bufferSize = static_cast<u16>(total + 1);
    if (w->textBuffer.size() < total + 3) w->textBuffer.resize(total + 3, '\0');
    w->hasText = true;
    const u16 at = CursorPosition(w);
    char* text = w->textBuffer.data();
    // The extra byte takes the terminating NUL along: pasting 3 bytes at position 2 of "abcd"
    // moves "cd" and the NUL to position 5.
    std::memmove(text + at + count, text + at, static_cast<std::size_t>(length - at) + 1);
    std::memcpy(text + at, copy.data(), count);
    // The cursor is not moved, so it stays before the pasted text.
    BuildLineTable(w);
    // A block marked before no longer stands where it did.
    ClearMarks(w);
    w->textChanged = TRUE;
    return TRUE;
}

void FreeClipboard() {
    ClipboardState& c = Lib().clipboard;
    c.text.clear();
    c.text.shrink_to_fit();
    c.held = false;
}

const char* ClipboardText() {
    const ClipboardState& c = Lib().clipboard;
    return c.held ? c.text.data() : nullptr;
}

u16 ClipboardSize() {
    return Lib().clipboard.size;
}

void SetClipboardText(std::string_view bytes) {
    ClipboardState& c = Lib().clipboard;
    c.text.assign(bytes.begin(), bytes.end());
    c.held = true;
    c.size = static_cast<u16>(bytes.size());
}

}  // namespace textwin
