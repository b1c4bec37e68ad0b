// The EDITOR class: a multi-line edit box whose tabs are held as fill runs (a mark byte and pad
// bytes up to the next tab stop), so that every byte of its text is one screen column.
//
// The text's own bytes never pass for the editor's or the screen's: a file byte 0x89, 0x8C, 0xAE,
// 0xAF or 0x7F is held as the escape pair 0x7F, byte - 0x40, and turned back when the text is
// taken for saving. So 0x8C and 0x89 in an editor's text are always tab fill, and the colour
// markup bytes 0xAE and 0xAF never occur in it. The cursor passes a tab run or an escape pair
// as one unit, and Del removes it whole.
#pragma once
#include <string>
#include <string_view>

#include "types.h"
#include "window.h"

namespace textwin {

inline constexpr unsigned char ESCAPE_BYTE = 0x7F;
inline constexpr unsigned char ESCAPE_OFFSET = 0x40;

// Whether the file byte is held escaped, and whether a byte after ESCAPE_BYTE completes a pair.
bool IsEscapedByte(unsigned char b);
bool IsEscapeCode(unsigned char c);

// The file text laid out with tab fill and escapes for the given tab width.
std::string FillTabs(std::string_view text, s16 tabWidth);
// The reverse: tab runs back to tab characters, escape pairs back to their bytes.
std::string UnfillTabs(std::string_view text);

// Makes the file text the editor's text (tabs laid out with the configured width); the
// REPLACE_TEXT result: 0 when the laid-out text is longer than the limit or holds a NUL.
s16 SetTextWithTabFill(Window* w, std::string_view text);
// The editor's text as the file bytes to save; the editor is not changed.
std::string EditorFileText(const Window* w);
// Turns the editor's text into the file bytes in place; the line table is not touched, so the
// caller writes the text out and calls ReloadEditorText (or replaces the text).
void RemoveTabFill(Window* w);
// Lays out again the text that RemoveTabFill left, with the tab width now configured, keeping
// the view and the cursor's row; the text is not marked changed.
void ReloadEditorText(Window* w);

}  // namespace textwin
