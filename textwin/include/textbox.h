// The TEXTBOX class: a text of lines in one buffer shown with vertical and horizontal
// scrolling, scroll bars driven by the mouse, and a marked block in the selected colours.
// The derived classes (list, edit and the editor) use its text functions.
#pragma once
#include <string_view>

#include "types.h"
#include "window.h"

namespace textwin {

// The most bytes a box's text holds (its NUL not counted).
inline constexpr u16 TEXT_LIMIT_BYTES = 65520;

// Rows of the client area.
s16 ClientHeight(const Window* w);
// Bytes of the text before its NUL; 0 without a buffer.
u16 TextLength(const Window* w);
const char* TextOf(const Window* w);

s16 AppendTextLine(Window* w, std::string_view text);
void BuildLineTable(Window* w);
void DrawTextLine(Window* w, const Rect* rect, s16 line, s16 reverse);
s16 LineOfPosition(const Window* w, const char* position);
// Line n's bytes without its '\n'.
std::string_view TextLine(const Window* w, s16 line);

// The thumb's track cell for an offset, and the offset a track cell stands for.
s16 OffsetToThumb(s16 track, s16 hidden, s16 offset, bool endInView);
s16 ThumbToOffset(s16 track, s16 hidden, s16 thumb, s16 clientSize, s16 total);

}  // namespace textwin
