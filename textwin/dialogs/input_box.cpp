// The one-line input box built per use from the InputBoxDB template: a prompt, a field that
// starts with the caller's text, OK and Cancel; OK copies the field back.
#include <algorithm>
#include <cstring>

#include "bios.h"
#include "classes.h"
#include "message_box.h"
#include "message_system.h"
#include "messages.h"
#include "state.h"

namespace textwin {

namespace {

// One fixed template is made on first use, then copied for each call and fitted to the title,
// prompt and field width. The handler receives just a window and message parameters, so the
// caller's buffer and its length reach it through the shared dialog state. AskForText sets that
// state, runs the box and puts the old values back; in between, CREATED fills the field from the
// buffer and OK writes the field into it.
DialogTemplate MakeInputBox() {
    DialogTemplate t;
    t.helpName = "InputBoxDB";
    t.height = 9;
    t.controls[0] = MakeSlot(TEXT, 1, 1, 1, 0, 0, "0");
    t.controls[1] = MakeSlot(EDITBOX, 0, 3, 1, 0, ID_INPUTTEXT, "ID_INPUTTEXT");
    t.controls[2] = MakeSlot(BUTTON, 0, 5, 1, 8, ID_OK, "ID_OK", "   ~OK   ", 1);
    t.controls[3] = MakeSlot(BUTTON, 0, 5, 1, 8, ID_CANCEL, "ID_CANCEL", " ~Cancel ", 1);
    return t;
}

s16 Length(const char* s) {
    return s ? static_cast<s16>(std::strlen(s)) : 0;
}

}  // namespace

const DialogTemplate& InputBoxTemplate() {
    static const DialogTemplate t = MakeInputBox();
    return t;
}

s16 InputBoxHandler(Window* w, u16 message, Param p1, Param p2) {
    DialogState& d = Lib().dialogs;
    switch (message) {
        case CREATED: {
            const s16 result = DialogHandler(w, message, p1, p2);
            // The field is looked up after the base handler has dealt with creation; without a
            // window for it nothing is filled.
            if (Window* field = GetControlWindow(TemplateOf(w), ID_INPUTTEXT)) {
                SendMessage(field, TEXT_LIMIT, d.inputLength, 0);
                SendMessage(field, APPEND_LINE, ToParam(d.inputBuffer ? d.inputBuffer : ""), 0);
            }
            return result;
        }
        case COMMAND:
            // The copy comes before the base handler sees the command, while the box and its field
            // still stand.
            if (p1 == ID_OK && p2 == 0 && d.inputBuffer != nullptr)
                GetControlText(w, ID_INPUTTEXT, d.inputBuffer, d.inputLength);
            return DialogHandler(w, message, p1, p2);
        default: return DialogHandler(w, message, p1, p2);
    }
}

s16 AskForText(Window* parent, const char* title, const char* prompt, char* buffer, s16 length, s16 width) {
    if (buffer == nullptr || length < 0) return FALSE;
    DialogTemplate t = InputBoxTemplate();
    // A width of 0 means the field is as wide as the text may be long. On an 80-column screen a
    // length of 100 gives min(100, 72) = 72, then a box of 76 with the field at column 1.
    const s16 field = std::min<s16>(width != 0 ? width : length, static_cast<s16>(bios::ScreenWidth() - 8));
    t.width = static_cast<s16>(std::max({Length(title), Length(prompt), field, static_cast<s16>(20)}) + 4);
    t.title = title;
    t.controls[0].width = Length(prompt);
    t.controls[0].text = prompt;
    t.controls[1].left = static_cast<s16>((t.width - 2 - field) / 2);
    t.controls[1].width = field;
    // The floor of 20 above leaves room for both buttons: at width 24 they start at 2 and 12.
    t.controls[2].left = static_cast<s16>((t.width - 20) / 2);
    t.controls[3].left = static_cast<s16>(t.controls[2].left + 10);

    // A box opened from inside another keeps the outer box's buffer for afterwards.
    DialogState& d = Lib().dialogs;
    char* const outerBuffer = d.inputBuffer;
    const s16 outerLength = d.inputLength;
    d.inputBuffer = buffer;
    d.inputLength = length;
    const s16 result = RunDialogCopy(parent, t, TRUE, InputBoxHandler);
    d.inputBuffer = outerBuffer;
    d.inputLength = outerLength;
    return result;
}

}  // namespace textwin
