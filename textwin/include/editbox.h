// The EDITBOX class: one-line fields and multi-line editing on the text box, with the cursor,
// the editing keys, the text limit, block marking by Shift and the mouse, the block commands
// (delete, clear, undelete) and paragraph reformatting. Shared by the clipboard and the editor.
#pragma once
#include "menus.h"
#include "types.h"
#include "window.h"

namespace textwin {

// The command identifiers an edit box answers (ID_UNDELETE, ID_REFORMAT, ID_CLEARBLOCK,
// ID_DELETETEXT) are the menus'.

// An edit box's text limit at creation (its newlines included).
inline constexpr u16 EDIT_TEXT_LIMIT = 65001;
// TEXT_LIMIT n is refused from this n + 1 on.
inline constexpr u16 EDIT_LIMIT_CEILING = 65000;
// The buffer grows by this much when typing fills it.
inline constexpr u16 EDIT_GROWTH = 64;

// Offset of (line, column) in the text, kept inside the text.
u16 TextPosition(const Window* w, s16 line, s16 column);
// Offset of the cursor in the text.
u16 CursorPosition(const Window* w);
// Bytes of a line before its '\n', or up to the end of the text for a last line without one.
s16 LineSpan(const Window* w, s16 line);
// A whole-line length as the column fix counts it: 0 for a line without '\n'.
s16 LineLengthToNewline(const Window* w, s16 line);

bool HasBlock(const Window* w);
void ClearMarks(Window* w);
void PutBlockInOrder(Window* w);

// Places the hardware caret at the cursor (PLACE_CARET to the box).
void PlaceCaretAtCursor(Window* w);
void RepaintBox(Window* w);

// The block half of the class (editbox_blocks.cpp).
s16 EditBlockCommand(Window* w, Param id);
// Anchors a Shift marking before a Shift+movement key; true when the key marks.
bool BeginShiftMarking(Window* w, u16 key, s16 shift);
// Extends the block to client column c, client row r.
void ExtendBlock(Window* w, s16 c, s16 r);
void ExtendBlockToCursor(Window* w);
s16 EditShiftState(Window* w, Param p1, Param p2);
s16 EditMouseMove(Window* w, Param p1, Param p2);
s16 EditButtonUp(Window* w, Param p1, Param p2);
// A held button on the frame while a mouse marking runs; 1 when consumed.
s16 MarkingEdgeScroll(Window* w, s16 x, s16 y);

// White space for the word moves: blank, newline, 12 and 9 in the low 7 bits.
inline bool IsWordSpace(char c) {
    const int low = static_cast<unsigned char>(c) & 0x7F;
    return low == ' ' || low == '\n' || low == 12 || low == 9;
}

}  // namespace textwin
