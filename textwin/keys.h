// Key codes: a character for keys the keyboard service reports with one, else 0x1080 | scan code
// masked with 0x10FF; plus the library's own codes for combinations the keyboard does not report.
#pragma once
#include "types.h"

namespace textwin {

enum KeyCode : u16 {
    KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_ESC = 27,
    KEY_F1 = 0x10BB, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10,
    KEY_CTRL_F1 = 0x10DE, KEY_CTRL_F2, KEY_CTRL_F3, KEY_CTRL_F4, KEY_CTRL_F5, KEY_CTRL_F6,
    KEY_CTRL_F7, KEY_CTRL_F8, KEY_CTRL_F9, KEY_CTRL_F10,
    KEY_ALT_F1 = 0x10E8, KEY_ALT_F2, KEY_ALT_F3, KEY_ALT_F4, KEY_ALT_F5, KEY_ALT_F6, KEY_ALT_F7,
    KEY_ALT_F8, KEY_ALT_F9, KEY_ALT_F10,
    KEY_HOME = 0x10C7, KEY_UP = 0x10C8, KEY_PGUP = 0x10C9, KEY_LEFT = 0x10CB, KEY_RIGHT = 0x10CD,
    KEY_END = 0x10CF, KEY_DOWN = 0x10D0, KEY_PGDN = 0x10D1, KEY_INS = 0x10D2, KEY_DEL = 0x10D3,
    KEY_CTRL_HOME = 0x10F7, KEY_CTRL_PGUP = 0x1084, KEY_CTRL_LEFT = 0x10F3, KEY_CTRL_RIGHT = 0x10F4,
    KEY_CTRL_END = 0x10F5, KEY_CTRL_PGDN = 0x10F6, KEY_SHIFT_TAB = 0x108F, KEY_ALT_HYPHEN = 0x1082,
    KEY_ALT_BS = 0x10C5, KEY_ALT_DEL = 0x10B8, KEY_SHIFT_DEL = 0x10C6, KEY_SHIFT_INS = 0x10B9,
    KEY_CTRL_INS = 0x10BA,
};

// Shift flags byte.
enum ShiftFlag : u16 {
    SHIFT_RIGHT = 1, SHIFT_LEFT = 2, SHIFT_CTRL = 4, SHIFT_ALT = 8,
    SHIFT_SCROLL_LOCK = 16, SHIFT_NUM_LOCK = 32, SHIFT_CAPS_LOCK = 64, SHIFT_INSERT = 128,
};

// Alt with a letter (entries 0..25) or a digit (entries 26..35, Alt+0 first).
extern const u16 AltKeys[36];

struct KeyNameEntry {
    u16 key;
    const char* name;
};
// Display names of keys for menu accelerators; ends with {0xFFFF, nullptr}.
extern const KeyNameEntry KeyNames[77];

// The name shown for a key code, or nullptr.
const char* KeyName(u16 key);

}  // namespace textwin
