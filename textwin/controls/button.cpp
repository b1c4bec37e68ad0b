// The BUTTON class: a one-line label with a half-block shadow, drawn selected while focused,
// pressed by Enter or the mouse (sinking into its shadow until released); an enabled button
// then sends its command to the dialog, a disabled one beeps.
#include <string>

#include "classes.h"
#include "config.h"
#include "console.h"
#include "dialog.h"
#include "keys.h"
#include "message_system.h"
#include "messages.h"
#include "normal.h"
#include "shortcut_text.h"
#include "state.h"
#include "textbox.h"
#include "video.h"

namespace textwin {

namespace {

// Handles a button's messages by redrawing it or running a press from start to finish. Painting
// builds the label as one line of marked-up text, stores it in the window and draws it, selected
// if the window has the focus. A press draws the sunken look, waits for the release, repaints and
// then acts on the control's liveSetting.
constexpr char LOWER_HALF = static_cast<char>(0xDC);
constexpr char UPPER_HALF = static_cast<char>(0xDF);

bool InColor() {
    return Lib().Config.displayMode == DISPLAY_COLOR;
}

u8 DialogBackground(const Window* w) {
    return w->parent ? w->parent->colors[STANDARD_COLOR].bg : 0;
}

void SetTextColors(u8 fg, u8 bg) {
    Lib().TextForeground = fg;
    Lib().TextBackground = bg;
}

void PaintButton(Window* w) {
    if (!IsWindowVisible(w)) return;
    const ControlSlot* slot = w->controlSlot;
    if ((w->attributes & SHADOWED) && InColor()) {
        SetTextColors(0, DialogBackground(w));
        // The shadow lies one column to the right: at width 10 it covers columns 1 to 10 of row 1,
        // plus column 10 beside the label.
        for (s16 x = 1; x <= w->width; ++x) WindowPutChar(w, UPPER_HALF, x, 1);
        WindowPutChar(w, LOWER_HALF, w->width, 0);
    }
    std::string line;
    const char* text = SlotText(*slot);
    if (slot->liveSetting == 0) {
        line.push_back(static_cast<char>(MARKUP_COLOR));
        // Setting the top bit keeps colour 0 from becoming a zero byte, which would end the C
        // string passed on below.
        line.push_back(static_cast<char>(w->colors[HIGHLIGHT_COLOR].fg | 0x80));
        line.push_back(static_cast<char>(w->colors[STANDARD_COLOR].bg | 0x80));
        AppendLabelText(line, text, true, 0);
    } else {
        AppendLabelText(line, text, false, w->colors[STANDARD_COLOR].bg);
    }
    SendMessage(w, CLEAR_LINES, 0, 0);
    SendMessage(w, APPEND_LINE, ToParam(line.c_str()), 0);
    DrawTextLine(w, nullptr, 0, w == Lib().FocusWindow ? TRUE : FALSE);
}

void PressButton(Window* w, bool byMouse) {
    if (InColor() && IsWindowVisible(w)) {
        // The button's own background becomes the foreground of the half blocks, so its face
        // appears half a row lower and one column to the right.
        SetTextColors(w->colors[STANDARD_COLOR].bg, DialogBackground(w));
        WindowPutChar(w, ' ', 0, 0);
        for (s16 x = 1; x <= w->width; ++x) {
            WindowPutChar(w, LOWER_HALF, x, 0);
            WindowPutChar(w, UPPER_HALF, x, 1);
        }
    }
    SendMessage(nullptr, byMouse ? AWAIT_BUTTON_UP : AWAIT_KEY_UP, 0, 0);
    // The window may have been destroyed during the wait, so w must not be touched before this
    // check.
    if (!IsLiveWindow(w)) return;
    SendMessage(w, PAINT_CLIENT, 0, 0);
    if (w->controlSlot->liveSetting)
        PostMessage(w->parent, COMMAND, w->controlSlot->commandId, 0);
    else
        SoundBeep();
}

}  // namespace

s16 ButtonHandler(Window* w, u16 message, Param p1, Param p2) {
    if (w->controlSlot == nullptr) return CallBaseHandler(BUTTON, w, message, p1, p2);
    switch (message) {
        case FOCUS:
            CallBaseHandler(BUTTON, w, message, p1, p2);
            // Painting comes after the base handler because PaintButton compares w with
            // FocusWindow to choose the selected look.
            if (IsLiveWindow(w)) SendMessage(w, PAINT_CLIENT, 0, 0);
            return TRUE;
        case PAINT_CLIENT: PaintButton(w); return TRUE;
        case SCROLL_COLUMN: return TRUE;
        case KEY_PRESS:
            if (p1 != KEY_ENTER) break;
            PressButton(w, false);
            return TRUE;
        case LEFT_DOWN: PressButton(w, true); return TRUE;
        default: break;
    }
    return CallBaseHandler(BUTTON, w, message, p1, p2);
}

}  // namespace textwin
