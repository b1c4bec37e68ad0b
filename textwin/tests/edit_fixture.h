// Helpers shared by the edit box, clipboard and editor tests: boxes of the edit classes, keys,
// and the checks that every command must leave true.
#pragma once
#include <string>

#include "editbox.h"
#include "fixture.h"
#include "keys.h"
#include "messages.h"
#include "textbox.h"

namespace textwin::testing {

// Edit box tests drive a window through SendMessage, as the library would, then read its fields
// and text back. Cursor and Mark are the exceptions: they write the fields directly, so a test can
// start from any state without the side effects of keys. Sound is the check to run after a
// command, since it reads only the window's own state.
class EditTest : public LibraryTest {
protected:
    // A bordered, focused box of the class with the given client size.
    Window* MakeEdit(s16 classId = EDITBOX, u16 extra = MULTI_LINE, s16 rows = 10, s16 columns = 20,
                     Window* parent = nullptr) {
        // The border takes a cell on each side, so 10 rows by 20 columns become a 12 by 22 window.
        Window* w = CreateWindow(classId, nullptr, 2, 2, static_cast<s16>(rows + 2), static_cast<s16>(columns + 2),
                                 nullptr, parent, nullptr, static_cast<u16>(WITH_BORDER | VISIBLE | extra));
        SendMessage(w, FOCUS, TRUE, 0);
        return w;
    }
    static std::string Text(const Window* w) { return std::string(TextOf(w), TextLength(w)); }
    static void Key(Window* w, u16 key, s16 shift = 0) { SendMessage(w, KEY_PRESS, key, shift); }
    static void Type(Window* w, const std::string& text) {
        // The cast through u8 keeps bytes such as 0x8C from being sign-extended to 0xFF8C where
        // char is signed.
        for (const char c : text) Key(w, c == '\n' ? u16(KEY_ENTER) : u16(static_cast<u8>(c)));
    }
    static void Load(Window* w, const std::string& text) { SendMessage(w, REPLACE_TEXT, ToParam(text.c_str()), 0); }
    static void Cursor(Window* w, s16 line, s16 column) {
        w->cursorLine = line;
        w->cursorColumn = column;
        w->cursorRow = static_cast<s16>(line - w->topLine);
    }
    // The ends are stored as given, neither ordered nor clamped, so a block may run back to front.
    static void Mark(Window* w, s16 bl, s16 bc, s16 el, s16 ec) {
        w->markBeginLine = bl, w->markBeginColumn = bc, w->markEndLine = el, w->markEndColumn = ec;
    }
    // The screen point of client cell (col, row).
    static std::pair<s16, s16> Point(const Window* w, s16 col, s16 row) {
        return {static_cast<s16>(w->rect.left + SideInset(w) + col), static_cast<s16>(w->rect.top + TopInset(w) + row)};
    }
    // The button stays down afterwards; a test ends the press with BUTTON_UP.
    void Click(Window* w, s16 col, s16 row) {
        const auto [x, y] = Point(w, col, row);
        SendMessage(w, LEFT_DOWN, x, y);
    }

    // The cursor and the block inside the text, and a line table that matches the text.
    static ::testing::AssertionResult Sound(const Window* w);
};

inline ::testing::AssertionResult EditTest::Sound(const Window* w) {
    const s16 last = static_cast<s16>(std::max(0, w->lineCount - 1));
    if (w->cursorLine < 0 || w->cursorLine > last)
        return ::testing::AssertionFailure() << "cursor line " << w->cursorLine << " of " << w->lineCount;
    if (w->cursorColumn < 0 || w->cursorColumn > LineSpan(w, w->cursorLine))
        return ::testing::AssertionFailure()
               << "cursor column " << w->cursorColumn << " in a line of " << LineSpan(w, w->cursorLine);
    if (HasBlock(w)) {
        for (const auto& [line, column] :
             {std::pair{w->markBeginLine, w->markBeginColumn}, std::pair{w->markEndLine, w->markEndColumn}}) {
            if (line < 0 || line > last || column < 0 || column > LineSpan(w, line))
                return ::testing::AssertionFailure() << "mark at " << line << "," << column;
        }
    }
    if (TextLength(w) > w->textLimit)
        return ::testing::AssertionFailure() << "text " << TextLength(w) << " over its limit";
    Window copy;
    copy.textBuffer = w->textBuffer;
    copy.hasText = w->hasText;
    BuildLineTable(&copy);
    if (copy.lineCount != w->lineCount)
        return ::testing::AssertionFailure() << "line count " << w->lineCount << " for " << copy.lineCount;
    for (s16 n = 0; n < w->lineCount; ++n)
        if (copy.lineOffsets[static_cast<std::size_t>(n)] != w->lineOffsets[static_cast<std::size_t>(n)])
            return ::testing::AssertionFailure()
                   << "line " << n << " starts at " << w->lineOffsets[static_cast<std::size_t>(n)];
    return ::testing::AssertionSuccess();
}

}  // namespace textwin::testing
