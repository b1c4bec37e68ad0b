// The message dialog built per use from the MsgBox template, its three kinds and the
// modeless cancel box, and the transient message window.
#include "message_box.h"

#include <algorithm>
#include <cstring>

#include "bios.h"
#include "classes.h"
#include "config.h"
#include "console.h"
#include "message_system.h"
#include "messages.h"
#include "state.h"

namespace textwin {

namespace {

// Message boxes are sized from their text by one builder, ShowMessageDialog, and differ in the
// handler they run with. The builder copies the cached template, measures the text, places one or
// two buttons and returns what the dialog run returns. The handlers adjust the window on CREATED
// or turn keys into button commands, then hand over to DialogHandler. The cancel box records its
// window in the shared dialog state so that CloseCancelBox can reach it, and the transient message
// bypasses dialogs and gives its window to the caller.
DialogTemplate MakeMsgBox() {
    DialogTemplate t;
    t.helpName = "MsgBox";
    t.controls[0] = MakeSlot(TEXT, 1, 1, 0, 0, 0, "0");
    t.controls[1] = MakeSlot(BUTTON, 0, 0, 1, 8, ID_OK, "ID_OK", nullptr, 1);
    t.controls[2] = MakeSlot(0, 0, 0, 1, 8, ID_CANCEL, "ID_CANCEL", nullptr, 1);
    return t;
}

s16 TitleLength(const char* title) {
    return title ? static_cast<s16>(std::strlen(title)) : 0;
}

// The box's class changes to `cls`, with its colours.
void BecomeClass(Window* w, s16 cls) {
    w->classId = cls;
    LoadWindowColors(w);
}

}  // namespace

const DialogTemplate& MsgBoxTemplate() {
    static const DialogTemplate t = MakeMsgBox();
    return t;
}

// Counting starts at 1, so null and empty text still take a line, and "a\nb" gives 2. The cap is
// the screen height less 10, but at least 1: 15 lines on a 25-line screen.
s16 TextLineCount(const char* text) {
    s16 lines = 1;
    for (const char* p = text; p && *p; ++p) lines = static_cast<s16>(lines + (*p == '\n'));
    return std::min<s16>(lines, static_cast<s16>(std::max(bios::ScreenHeight() - 10, 1)));
}

// The longest run between newlines: "ab\ncde" gives 3, null or empty text 0. The cap on an
// 80-column screen is 70.
s16 TextMaxWidth(const char* text) {
    std::size_t widest = 0, run = 0;
    for (const char* p = text; p && *p; ++p) {
        if (*p == '\n') {
            run = 0;
            continue;
        }
        widest = std::max(widest, ++run);
    }
    return static_cast<s16>(
        std::min<std::size_t>(widest, static_cast<std::size_t>(std::max(bios::ScreenWidth() - 10, 1))));
}

s16 ShowMessageDialog(Window* parent, const char* title, const char* text, s16 buttonCount, WindowHandler handler,
                      const char* button1Text, const char* button2Text, s16 button1Id, s16 button2Id, s16 modal) {
    DialogTemplate t = MsgBoxTemplate();
    // A count other than 2 is treated as one button.
    const s16 n = buttonCount == 2 ? 2 : 1;
    const s16 lines = TextLineCount(text);
    // The text, the buttons and the title compete for the width. For "Sure?" with two buttons and
    // no title this is max(5, 20, 2) = 20, so the box is 24 wide and 7 high, with buttons at
    // columns 2 and 12 of row 3.
    const s16 w = std::max({TextMaxWidth(text), static_cast<s16>(9 * n + 2), static_cast<s16>(TitleLength(title) + 2)});
    ControlSlot& label = t.controls[0];
    label.height = lines;
    label.width = w;
    label.text = text;
    t.title = title;
    t.height = static_cast<s16>(lines + 6);
    t.width = static_cast<s16>(w + 4);
    const s16 buttonTop = static_cast<s16>(t.height - 4);
    ControlSlot& first = t.controls[1];
    ControlSlot& second = t.controls[2];
    first.top = second.top = buttonTop;
    if (n == 1) {
        first.left = static_cast<s16>((t.width - 10) / 2);
    } else {
        first.left = static_cast<s16>((t.width - 20) / 2);
        second.left = static_cast<s16>(first.left + 10);
        // The template leaves this slot's class at 0; it becomes a button just for the two-button
        // box.
        second.classId = BUTTON;
    }
    first.text = button1Text;
    second.text = button2Text;
    first.commandId = button1Id;
    second.commandId = button2Id;
    first.setting = second.setting = 1;
    return RunDialogCopy(parent, t, modal, handler);
}

s16 InfoDialogHandler(Window* w, u16 message, Param p1, Param p2) {
    if (message == CREATED) {
        // The class and its colours are changed before the base handler processes the creation, so
        // it already works with the new ones.
        BecomeClass(w, MESSAGEBOX);
        w->attributes &= ~WITH_CONTROL_BOX;
    }
    return DialogHandler(w, message, p1, p2);
}

s16 ConfirmDialogHandler(Window* w, u16 message, Param p1, Param p2) {
    if (message == KEY_PRESS) {
        if (p1 == 'y' || p1 == 'Y') {
            // The key takes the same path as the button's command, and returning TRUE keeps it
            // from the base handler.
            SendMessage(w, COMMAND, ID_OK, 0);
            return TRUE;
        }
        if (p1 == 'n' || p1 == 'N') {
            SendMessage(w, COMMAND, ID_CANCEL, 0);
            return TRUE;
        }
    }
    return InfoDialogHandler(w, message, p1, p2);
}

s16 ErrorDialogHandler(Window* w, u16 message, Param p1, Param p2) {
    if (message == CREATED) BecomeClass(w, ERRORBOX);
    return DialogHandler(w, message, p1, p2);
}

s16 CancelBoxHandler(Window* w, u16 message, Param p1, Param p2) {
    DialogState& d = Lib().dialogs;
    switch (message) {
        case CREATED: {
            // Recorded before the base handler runs, while the grabs wait until it has finished
            // creating the box.
            d.CancelBox = w;
            const s16 result = DialogHandler(w, message, p1, p2);
            SendMessage(w, GRAB_MOUSE, 0, 0);
            SendMessage(w, GRAB_KEYBOARD, 0, 0);
            return result;
        }
        case CLOSE:
            // The pointer is cleared only if it still names this box, so a newer cancel box stays
            // reachable.
            if (d.CancelBox == w) d.CancelBox = nullptr;
            SendMessage(w, DROP_MOUSE, 0, 0);
            SendMessage(w, DROP_KEYBOARD, 0, 0);
            return DialogHandler(w, CLOSE, TRUE, p2);
        case COMMAND:
            // Cancel is passed to the parent and the box itself stays open; it goes when CLOSE
            // arrives, for example from CloseCancelBox.
            if (p1 == ID_CANCEL && p2 == 0 && w->parent != nullptr) SendMessage(w->parent, COMMAND, ID_CANCEL, 0);
            return TRUE;
        default: return DialogHandler(w, message, p1, p2);
    }
}

void CloseCancelBox() {
    if (Window* box = Lib().dialogs.CancelBox) SendMessage(box, CLOSE, TRUE, 0);
}

s16 ShowNotice(const char* title, const char* text) {
    return ShowMessageDialog(nullptr, title, text, 1, InfoDialogHandler, "   OK   ", nullptr, ID_OK, ID_CANCEL, TRUE);
}

s16 AskYesNo(const char* text) {
    return ShowMessageDialog(nullptr, nullptr, text, 2, ConfirmDialogHandler, "  Yes   ", "   No   ", ID_OK, ID_CANCEL,
                             TRUE);
}

s16 ShowErrorBox(const char* text) {
    SoundBeep();
    return ShowMessageDialog(nullptr, "Error", text, 1, ErrorDialogHandler, "   OK   ", nullptr, ID_OK, ID_CANCEL,
                             TRUE);
}

Window* ShowTransientMessage(const char* text) {
    Window* w = CreateWindow(TEXTBOX, nullptr, -1, -1, static_cast<s16>(TextLineCount(text) + 2),
                             static_cast<s16>(TextMaxWidth(text) + 2), nullptr, nullptr, nullptr,
                             WITH_BORDER | SAVES_UNDER | SHADOWED);
    if (w == nullptr) return nullptr;
    // Text and colours are set before SHOW, so the first painting already has them.
    SendMessage(w, REPLACE_TEXT, ToParam(text ? text : ""), 0);
    if (Lib().Config.displayMode == DISPLAY_COLOR)
        w->colors[STANDARD_COLOR] = w->colors[FRAME_COLOR] = ColorPair{15, 2};
    SendMessage(w, SHOW, 0, 0);
    return w;
}

}  // namespace textwin
