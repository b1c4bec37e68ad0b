// Keyboard, cursor, screen lines and speaker over the PC services, and the key tables.
#include "console.h"

#include "bios.h"
#include "screen_size.h"
#include "state.h"
#include "video.h"

namespace textwin {

// Wraps the bios calls for keyboard, cursor, screen and speaker, and translates key codes through
// two tables. The cursor stack in Lib() saves position and shape together, so code that borrows
// the cursor pairs PushCursor with PopCursor. The functions that change the number of screen lines
// call NoteScreenSize after the bios call, which keeps the library's idea of the screen in step.
// AltKeyToChar depends on the order of AltKeys: 26 letters from a to z, then ten digits from 0 to
// 9.
const u16 AltKeys[36] = {
    0x109E, 0x10B0, 0x10AE, 0x10A0, 0x1092, 0x10A1, 0x10A2, 0x10A3, 0x1097, 0x10A4, 0x10A5, 0x10A6,
    0x10B2, 0x10B1, 0x1098, 0x1099, 0x1090, 0x1093, 0x109F, 0x1094, 0x1096, 0x10AF, 0x1091, 0x10AD,
    0x1095, 0x10AC, 0x1081, 0x10F8, 0x10F9, 0x10FA, 0x10FB, 0x10FC, 0x10FD, 0x10FE, 0x10FF, 0x1080,
};

// The entry with a null name ends the table and must stay last, as KeyName has no other bound.
const KeyNameEntry KeyNames[77] = {
    {KEY_F1, "F1"}, {KEY_F2, "F2"}, {KEY_F3, "F3"}, {KEY_F4, "F4"}, {KEY_F5, "F5"},
    {KEY_F6, "F6"}, {KEY_F7, "F7"}, {KEY_F8, "F8"}, {KEY_F9, "F9"}, {KEY_F10, "F10"},
    {KEY_CTRL_F1, "Ctrl+F1"}, {KEY_CTRL_F2, "Ctrl+F2"}, {KEY_CTRL_F3, "Ctrl+F3"},
    {KEY_CTRL_F4, "Ctrl+F4"}, {KEY_CTRL_F5, "Ctrl+F5"}, {KEY_CTRL_F6, "Ctrl+F6"},
    {KEY_CTRL_F7, "Ctrl+F7"}, {KEY_CTRL_F8, "Ctrl+F8"}, {KEY_CTRL_F9, "Ctrl+F9"},
    {KEY_CTRL_F10, "Ctrl+F10"},
    {KEY_ALT_F1, "Alt+F1"}, {KEY_ALT_F2, "Alt+F2"}, {KEY_ALT_F3, "Alt+F3"}, {KEY_ALT_F4, "Alt+F4"},
    {KEY_ALT_F5, "Alt+F5"}, {KEY_ALT_F6, "Alt+F6"}, {KEY_ALT_F7, "Alt+F7"}, {KEY_ALT_F8, "Alt+F8"},
    {KEY_ALT_F9, "Alt+F9"}, {KEY_ALT_F10, "Alt+F10"},
    {KEY_HOME, "Home"}, {KEY_UP, "Up"}, {KEY_PGUP, "PgUp"}, {KEY_LEFT, "BS"}, {KEY_END, "End"},
    {KEY_DOWN, "Dn"}, {KEY_PGDN, "PgDn"}, {KEY_INS, "Ins"}, {KEY_DEL, "Del"},
    {KEY_CTRL_HOME, "Ctrl+Home"}, {KEY_CTRL_PGUP, "Ctrl+PgUp"}, {KEY_CTRL_LEFT, "Ctrl+BS"},
    {KEY_CTRL_END, "Ctrl+End"}, {KEY_CTRL_PGDN, "Ctrl+PgDn"},
    {KEY_SHIFT_TAB, "Shift+Tab"},
    {KEY_ALT_BS, "Alt+BS"}, {KEY_ALT_DEL, "Alt+Del"}, {KEY_SHIFT_DEL, "Shift+Del"},
    {KEY_SHIFT_INS, "Shift+Ins"}, {KEY_CTRL_INS, "Ctrl+Ins"},
    {0x109E, "Alt+A"}, {0x10B0, "Alt+B"}, {0x10AE, "Alt+C"}, {0x10A0, "Alt+D"}, {0x1092, "Alt+E"},
    {0x10A1, "Alt+F"}, {0x10A2, "Alt+G"}, {0x10A3, "Alt+H"}, {0x1097, "Alt+I"}, {0x10A4, "Alt+J"},
    {0x10A5, "Alt+K"}, {0x10A6, "Alt+L"}, {0x10B2, "Alt+M"}, {0x10B1, "Alt+N"}, {0x1098, "Alt+O"},
    {0x1099, "Alt+P"}, {0x1090, "Alt+Q"}, {0x1093, "Alt+R"}, {0x109F, "Alt+S"}, {0x1094, "Alt+T"},
    {0x1096, "Alt+U"}, {0x10AF, "Alt+V"}, {0x1091, "Alt+W"}, {0x10AD, "Alt+X"}, {0x1095, "Alt+Y"},
    {0x10AC, "Alt+Z"},
    {0xFFFF, nullptr},
};

// Returns the first match, or nullptr for a key without a name, which callers must allow for.
const char* KeyName(u16 key) {
    for (const KeyNameEntry* e = KeyNames; e->name != nullptr; ++e)
        if (e->key == key) return e->name;
    return nullptr;
}

s16 IsKeyReady() { return bios::IsKeyReady() ? TRUE : FALSE; }
u16 ReadKey() { return bios::ReadKey(); }
s16 ReadShiftState() { return static_cast<s16>(bios::ReadShiftState()); }

s16 AltKeyToChar(u16 key) {
    for (int i = 0; i < 36; ++i)
        if (AltKeys[i] == key) return static_cast<s16>(i < 26 ? 'a' + i : '0' + (i - 26));
    return 0;
}

// Mode and page are fixed values; the adapter is not asked.
void ReadVideoMode() {
    Lib().VideoMode = 3;
    Lib().VideoPage = 0;
}

void SetCursorPosition(s16 x, s16 y) { bios::SetCursorPosition(x, y); }
void GetCursorPosition(s16* x, s16* y) { bios::GetCursorPosition(x, y); }
void SetCursorShape(u16 shape) { bios::SetCursorShape(shape); }
void SetDefaultCursorShape() { SetCursorShape(CURSOR_NORMAL_SHAPE); }
// Only the hidden bit is added to the current shape, so RevealTextCursor can bring the same shape
// back by clearing it.
void HideTextCursor() { SetCursorShape(bios::GetCursorShape() | CURSOR_HIDDEN_BIT); }
void RevealTextCursor() { SetCursorShape(bios::GetCursorShape() & ~CURSOR_HIDDEN_BIT); }

void PushCursor() {
    LibraryState& s = Lib();
    // A push on a full stack is dropped without notice, just as a pop on an empty one does
    // nothing.
    if (s.cursorDepth >= CURSOR_STACK_SIZE) return;
    s16 x = 0, y = 0;
    GetCursorPosition(&x, &y);
    // Row and column share one word, the row in the high byte: x 10 and y 5 give 0x050A. PopCursor
    // splits it the same way, so each must fit in a byte.
    s.cursorStack[s.cursorDepth++] = SavedCursor{static_cast<u16>(y << 8 | (x & 0xFF)), bios::GetCursorShape()};
}

void PopCursor() {
    LibraryState& s = Lib();
    if (s.cursorDepth <= 0) return;
    const SavedCursor c = s.cursorStack[--s.cursorDepth];
    SetCursorPosition(static_cast<s16>(c.position & 0xFF), static_cast<s16>(c.position >> 8));
    SetCursorShape(c.shape);
}

// Lets the next PopCursor restore the older of the two newest entries; with fewer than two saved
// there is nothing to exchange.
void ExchangeTopCursors() {
    LibraryState& s = Lib();
    if (s.cursorDepth < 2) return;
    std::swap(s.cursorStack[s.cursorDepth - 1], s.cursorStack[s.cursorDepth - 2]);
}

void ClearScreen() {
    SetCursorPosition(0, 0);
    // The size is read on each call, so clearing follows a change in the number of lines.
    const s16 w = bios::ScreenWidth(), h = bios::ScreenHeight();
    for (s16 y = 0; y < h; ++y)
        for (s16 x = 0; x < w; ++x) bios::WriteCell(x, y, static_cast<u16>(0x0700 | ' '));
}

// The stand-in adapter is a VGA.
s16 HasVGA() { return TRUE; }
s16 HasEGA() { return FALSE; }

// The library fits its windows to the lines it chose itself.
void SetScreen25Lines() {
    bios::SetScreenLines(25);
    NoteScreenSize();
}
void SetScreen43Lines() {
    bios::SetScreenLines(43);
    NoteScreenSize();
}
void SetScreen50Lines() {
    // The 43 lines are the fallback for an adapter that HasVGA does not report; while it returns
    // TRUE, 50 are set.
    bios::SetScreenLines(HasVGA() ? 50 : 43);
    NoteScreenSize();
}

void SoundBeep() { bios::Beep(); }

}  // namespace textwin
