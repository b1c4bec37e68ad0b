// The key codes every layer uses: a character for keys the keyboard service reports with one,
// else 0x1080 | scan code masked with 0x10FF, plus the library's own codes for combinations the
// keyboard does not report. Also the shift flags and the PC make codes the event collection
// looks for.
#pragma once

#include <cstdint>

namespace veskor::platform {

enum KeyCode : std::uint16_t {
    KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_CTRL_ENTER = 10, KEY_ENTER = 13, KEY_ESC = 27,
    KEY_CTRL_BS = 0x7F,
    KEY_F1 = 0x10BB, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10,
    KEY_SHIFT_F1 = 0x10D4, KEY_SHIFT_F2, KEY_SHIFT_F3, KEY_SHIFT_F4, KEY_SHIFT_F5, KEY_SHIFT_F6,
    KEY_SHIFT_F7, KEY_SHIFT_F8, KEY_SHIFT_F9, KEY_SHIFT_F10,
    KEY_CTRL_F1 = 0x10DE, KEY_CTRL_F2, KEY_CTRL_F3, KEY_CTRL_F4, KEY_CTRL_F5, KEY_CTRL_F6,
    KEY_CTRL_F7, KEY_CTRL_F8, KEY_CTRL_F9, KEY_CTRL_F10,
    KEY_ALT_F1 = 0x10E8, KEY_ALT_F2, KEY_ALT_F3, KEY_ALT_F4, KEY_ALT_F5, KEY_ALT_F6, KEY_ALT_F7,
    KEY_ALT_F8, KEY_ALT_F9, KEY_ALT_F10,
    KEY_F11 = 0x1085, KEY_F12, KEY_SHIFT_F11, KEY_SHIFT_F12, KEY_CTRL_F11, KEY_CTRL_F12,
    KEY_ALT_F11, KEY_ALT_F12,
    KEY_HOME = 0x10C7, KEY_UP = 0x10C8, KEY_PGUP = 0x10C9, KEY_LEFT = 0x10CB, KEY_RIGHT = 0x10CD,
    KEY_END = 0x10CF, KEY_DOWN = 0x10D0, KEY_PGDN = 0x10D1, KEY_INS = 0x10D2, KEY_DEL = 0x10D3,
    KEY_CTRL_HOME = 0x10F7, KEY_CTRL_PGUP = 0x1084, KEY_CTRL_LEFT = 0x10F3, KEY_CTRL_RIGHT = 0x10F4,
    KEY_CTRL_END = 0x10F5, KEY_CTRL_PGDN = 0x10F6, KEY_SHIFT_TAB = 0x108F,
    KEY_ALT_HYPHEN = 0x1082, KEY_ALT_EQUALS = 0x1083,
    // The library's own codes.
    KEY_ALT_BS = 0x10C5, KEY_ALT_DEL = 0x10B8, KEY_SHIFT_DEL = 0x10C6, KEY_SHIFT_INS = 0x10B9,
    KEY_CTRL_INS = 0x10BA,
    // Alt with a letter: the letter keys' scan codes, row by row.
    KEY_ALT_Q = 0x1090, KEY_ALT_W, KEY_ALT_E, KEY_ALT_R, KEY_ALT_T, KEY_ALT_Y, KEY_ALT_U, KEY_ALT_I,
    KEY_ALT_O, KEY_ALT_P,
    KEY_ALT_A = 0x109E, KEY_ALT_S, KEY_ALT_D, KEY_ALT_F, KEY_ALT_G, KEY_ALT_H, KEY_ALT_J, KEY_ALT_K,
    KEY_ALT_L,
    KEY_ALT_Z = 0x10AC, KEY_ALT_X, KEY_ALT_C, KEY_ALT_V, KEY_ALT_B, KEY_ALT_N, KEY_ALT_M,
    // Alt with a digit: 1 to 9 then 0 on the top row.
    KEY_ALT_1 = 0x10F8, KEY_ALT_2, KEY_ALT_3, KEY_ALT_4, KEY_ALT_5, KEY_ALT_6, KEY_ALT_7, KEY_ALT_8,
    KEY_ALT_9 = 0x1080, KEY_ALT_0,
};

// Alt with a letter (entries 0..25) or a digit (entries 26..35, Alt+0 first).
inline constexpr std::uint16_t AltKeys[36] = {
    KEY_ALT_A, KEY_ALT_B, KEY_ALT_C, KEY_ALT_D, KEY_ALT_E, KEY_ALT_F, KEY_ALT_G, KEY_ALT_H, KEY_ALT_I,
    KEY_ALT_J, KEY_ALT_K, KEY_ALT_L, KEY_ALT_M, KEY_ALT_N, KEY_ALT_O, KEY_ALT_P, KEY_ALT_Q, KEY_ALT_R,
    KEY_ALT_S, KEY_ALT_T, KEY_ALT_U, KEY_ALT_V, KEY_ALT_W, KEY_ALT_X, KEY_ALT_Y, KEY_ALT_Z,
    KEY_ALT_0, KEY_ALT_1, KEY_ALT_2, KEY_ALT_3, KEY_ALT_4, KEY_ALT_5, KEY_ALT_6, KEY_ALT_7, KEY_ALT_8,
    KEY_ALT_9,
};

// BIOS shift flags (the byte at 0040:0017).
enum ShiftFlag : std::uint8_t {
    SHIFT_RIGHT = 1, SHIFT_LEFT = 2, SHIFT_CTRL = 4, SHIFT_ALT = 8,
    SHIFT_SCROLL_LOCK = 16, SHIFT_NUM_LOCK = 32, SHIFT_CAPS_LOCK = 64, SHIFT_INSERT = 128,
};

// PC make codes (port 60h); a code with the release bit set reports the key let go.
enum MakeCode : std::uint8_t {
    MAKE_ESC = 0x01, MAKE_BACKSPACE = 0x0E, MAKE_TAB = 0x0F, MAKE_ENTER = 0x1C, MAKE_SPACE = 0x39,
    MAKE_INS = 0x52, MAKE_DEL = 0x53,
};
inline constexpr std::uint8_t kMakeReleased = 0x80;

}  // namespace veskor::platform
