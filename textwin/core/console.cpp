// Keyboard, cursor, screen lines and speaker over the PC services, and the key tables.
#include "console.h"

#include <iterator>

#include "bios.h"
#include "screen_size.h"
#include "state.h"
#include "video.h"

namespace textwin {

// Gives the library its keyboard, text cursor, screen line and speaker calls on top of the bios
// layer, along with the tables that translate key codes into menu names and Alt keys into
// characters. Cursor position and shape can be saved on a small stack in the shared library state,
// with pushes and pops meant to pair up. Changes of the line count go to the machine first and are
// then noted for the window code. The name table ends with an entry whose name is null, which
// lookups rely on to stop.
const KeyNameEntry KeyNames[77] = {
    {KEY_F1, "F1"},
    {KEY_F2, "F2"},
    {KEY_F3, "F3"},
    {KEY_F4, "F4"},
    {KEY_F5, "F5"},
    {KEY_F6, "F6"},
    {KEY_F7, "F7"},
    {KEY_F8, "F8"},
    {KEY_F9, "F9"},
    {KEY_F10, "F10"},
    {KEY_CTRL_F1, "Ctrl+F1"},
    {KEY_CTRL_F2, "Ctrl+F2"},
    {KEY_CTRL_F3, "Ctrl+F3"},
    {KEY_CTRL_F4, "Ctrl+F4"},
    {KEY_CTRL_F5, "Ctrl+F5"},
    {KEY_CTRL_F6, "Ctrl+F6"},
    {KEY_CTRL_F7, "Ctrl+F7"},
    {KEY_CTRL_F8, "Ctrl+F8"},
    {KEY_CTRL_F9, "Ctrl+F9"},
    {KEY_CTRL_F10, "Ctrl+F10"},
    {KEY_ALT_F1, "Alt+F1"},
    {KEY_ALT_F2, "Alt+F2"},
    {KEY_ALT_F3, "Alt+F3"},
    {KEY_ALT_F4, "Alt+F4"},
    {KEY_ALT_F5, "Alt+F5"},
    {KEY_ALT_F6, "Alt+F6"},
    {KEY_ALT_F7, "Alt+F7"},
    {KEY_ALT_F8, "Alt+F8"},
    {KEY_ALT_F9, "Alt+F9"},
    {KEY_ALT_F10, "Alt+F10"},
    {KEY_HOME, "Home"},
    {KEY_UP, "Up"},
    {KEY_PGUP, "PgUp"},
    {KEY_LEFT, "BS"},
    {KEY_END, "End"},
    {KEY_DOWN, "Dn"},
    {KEY_PGDN, "PgDn"},
    {KEY_INS, "Ins"},
    {KEY_DEL, "Del"},
    {KEY_CTRL_HOME, "Ctrl+Home"},
    {KEY_CTRL_PGUP, "Ctrl+PgUp"},
    {KEY_CTRL_LEFT, "Ctrl+BS"},
    {KEY_CTRL_END, "Ctrl+End"},
    {KEY_CTRL_PGDN, "Ctrl+PgDn"},
    {KEY_SHIFT_TAB, "Shift+Tab"},
    {KEY_ALT_BS, "Alt+BS"},
    {KEY_ALT_DEL, "Alt+Del"},
    {KEY_SHIFT_DEL, "Shift+Del"},
    {KEY_SHIFT_INS, "Shift+Ins"},
    {KEY_CTRL_INS, "Ctrl+Ins"},
    {KEY_ALT_A, "Alt+A"},
    {KEY_ALT_B, "Alt+B"},
    {KEY_ALT_C, "Alt+C"},
    {KEY_ALT_D, "Alt+D"},
    {KEY_ALT_E, "Alt+E"},
    {KEY_ALT_F, "Alt+F"},
    {KEY_ALT_G, "Alt+G"},
    {KEY_ALT_H, "Alt+H"},
    {KEY_ALT_I, "Alt+I"},
    {KEY_ALT_J, "Alt+J"},
    {KEY_ALT_K, "Alt+K"},
    {KEY_ALT_L, "Alt+L"},
    {KEY_ALT_M, "Alt+M"},
    {KEY_ALT_N, "Alt+N"},
    {KEY_ALT_O, "Alt+O"},
    {KEY_ALT_P, "Alt+P"},
    {KEY_ALT_Q, "Alt+Q"},
    {KEY_ALT_R, "Alt+R"},
    {KEY_ALT_S, "Alt+S"},
    {KEY_ALT_T, "Alt+T"},
    {KEY_ALT_U, "Alt+U"},
    {KEY_ALT_V, "Alt+V"},
    {KEY_ALT_W, "Alt+W"},
    {KEY_ALT_X, "Alt+X"},
    {KEY_ALT_Y, "Alt+Y"},
    {KEY_ALT_Z, "Alt+Z"},
    {0xFFFF, nullptr},
};

// Searches in table order and stops at the null name, not at a key value; a key without a name
// gives nullptr.
const char* KeyName(u16 key) {
    for (const KeyNameEntry* e = KeyNames; e->name != nullptr; ++e)
        if (e->key == key) return e->name;
    return nullptr;
}

s16 IsKeyReady() {
    return bios::IsKeyReady() ? TRUE : FALSE;
}
u16 ReadKey() {
    return bios::ReadKey();
}
s16 ReadShiftState() {
    return static_cast<s16>(bios::ReadShiftState());
}

// AltKeys must list the 26 letters first and then the digits from 0: index 2 gives 'c', index 27
// gives '1'. A key not in the table gives 0.
s16 AltKeyToChar(u16 key) {
    for (int i = 0; i < static_cast<int>(std::size(AltKeys)); ++i)
        if (AltKeys[i] == key) return static_cast<s16>(i < 26 ? 'a' + i : '0' + (i - 26));
    return 0;
}

// Nothing is queried: colour text mode 3 and page 0 are simply recorded.
void ReadVideoMode() {
    Lib().VideoMode = 3;
    Lib().VideoPage = 0;
}

void SetCursorPosition(s16 x, s16 y) {
    bios::SetCursorPosition(x, y);
}
void GetCursorPosition(s16* x, s16* y) {
    bios::GetCursorPosition(x, y);
}
void SetCursorShape(u16 shape) {
    bios::SetCursorShape(shape);
}
void SetDefaultCursorShape() {
    SetCursorShape(CURSOR_NORMAL_SHAPE);
}
// Only the hidden bit is added, so the shape survives and RevealTextCursor can bring it back by
// clearing that bit.
void HideTextCursor() {
    SetCursorShape(bios::GetCursorShape() | CURSOR_HIDDEN_BIT);
}
void RevealTextCursor() {
    SetCursorShape(bios::GetCursorShape() & ~CURSOR_HIDDEN_BIT);
}

// On a full stack the push is ignored and nothing is saved.
void PushCursor() {
    LibraryState& s = Lib();
    if (s.cursorDepth >= CURSOR_STACK_SIZE) return;
    s16 x = 0, y = 0;
    GetCursorPosition(&x, &y);
    // Column in the low byte, row in the high byte: x = 5, y = 2 is saved as 0x0205. PopCursor
    // unpacks it the same way.
    s.cursorStack[s.cursorDepth++] = SavedCursor{static_cast<u16>(y << 8 | (x & 0xFF)), bios::GetCursorShape()};
}

// Restores position and shape together, including the hidden bit if it was set when saved; an
// empty stack changes nothing.
void PopCursor() {
    LibraryState& s = Lib();
    if (s.cursorDepth <= 0) return;
    const SavedCursor c = s.cursorStack[--s.cursorDepth];
    SetCursorPosition(static_cast<s16>(c.position & 0xFF), static_cast<s16>(c.position >> 8));
    SetCursorShape(c.shape);
}

// Lets the next PopCursor restore the older of the top two entries and keep the newer one for
// later.
void ExchangeTopCursors() {
    LibraryState& s = Lib();
    if (s.cursorDepth < 2) return;
    std::swap(s.cursorStack[s.cursorDepth - 1], s.cursorStack[s.cursorDepth - 2]);
}

void ClearScreen() {
    SetCursorPosition(0, 0);
    const s16 w = bios::ScreenWidth(), h = bios::ScreenHeight();
    // Attribute 0x07 is light grey on black.
    for (s16 y = 0; y < h; ++y)
        for (s16 x = 0; x < w; ++x) bios::WriteCell(x, y, static_cast<u16>(0x0700 | ' '));
}

// The stand-in adapter is a VGA.
s16 HasVGA() {
    return TRUE;
}
s16 HasEGA() {
    return FALSE;
}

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
    // HasVGA answers TRUE here, so 50 lines are what this asks for.
    bios::SetScreenLines(HasVGA() ? 50 : 43);
    NoteScreenSize();
}

void SoundBeep() {
    bios::Beep();
}

}  // namespace textwin
