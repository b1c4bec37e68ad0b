// Message numbers of the window library and the command identifiers the core itself handles.
// Every message carries two parameters; a message to no window is a request to the library.
#pragma once
#include "types.h"

namespace textwin {

enum Message : u16 {
    STARTUP = 0, SHUTDOWN = 1, COMMAND = 2, CREATED = 3, SHOW = 4, HIDE = 5, CLOSE = 6,
    FOCUS = 7, PAINT_CLIENT = 8, PAINT_FRAME = 9, PAINT_TITLE = 10, MOVE_TO = 11, RESIZE = 12,
    RESTORE_SIZE = 13, HIT_TEST = 14, CLOCK_TICK = 15, GRAB_CLOCK = 16, DROP_CLOCK = 17,
    KEY_PRESS = 18, GRAB_KEYBOARD = 19, DROP_KEYBOARD = 20, PLACE_CARET = 21, QUERY_CARET = 22,
    HIDE_CARET = 23, SHOW_CARET = 24, PUSH_CARET = 25, POP_CARET = 26, SHIFT_STATE = 27,
    AWAIT_KEY_UP = 28, MOUSE_RESET = 29, MOUSE_BOUNDS = 30, MOUSE_PRESENT = 31, RIGHT_DOWN = 32,
    LEFT_DOWN = 33, LEFT_DOUBLE = 34, MOUSE_MOVE = 35, BUTTON_UP = 36, QUERY_POINTER = 37,
    PLACE_POINTER = 38, SHOW_POINTER = 39, HIDE_POINTER = 40, AWAIT_BUTTON_UP = 41,
    QUERY_BUTTONS = 42, GRAB_MOUSE = 43, DROP_MOUSE = 44, APPEND_LINE = 45, INSERT_LINE = 46,
    REMOVE_LINE = 47, CLEAR_LINES = 48, REPLACE_TEXT = 49, SCROLL_LINE = 50, SCROLL_COLUMN = 51,
    SCROLL_PAGE = 52, SCROLL_SIDEPAGE = 53, SCROLL_ENDS = 54, FETCH_TEXT = 55, TEXT_LIMIT = 56,
    LOAD_MENUBAR = 57, OPEN_MENU = 58, LOAD_MENU_ITEMS = 59, MENU_CLOSED = 60, SELECT_ITEM = 61,
    CHOOSE_ITEM = 62, QUERY_SELECTION = 63, COPY_ITEM_TEXT = 64, SET_SELECTION = 65,
    DIALOG_START = 66, CONTROL_ENTER = 67, CONTROL_LEAVE = 68, DIALOG_DONE = 69, SHOW_HELP = 70,
    STATUS_TEXT = 71,
};
constexpr u16 LAST_MESSAGE = STATUS_TEXT;

// Command identifiers that NormalHandler carries out.
enum CoreCommand : s16 {
    ID_SYSMOVE = 35,
    ID_SYSSIZE = 36,
    ID_SYSCLOSE = 37,
    ID_HELP = 50,
};

}  // namespace textwin
