// The BOX class: the frame of a group of controls with the group's title in its top row; it
// never takes the focus nor paints its inside, so the controls in it stay visible.
#include <string>

#include "classes.h"
#include "dialog.h"
#include "message_system.h"
#include "messages.h"
#include "normal.h"
#include "shortcut_text.h"

namespace textwin {

s16 BoxHandler(Window* w, u16 message, Param p1, Param p2) {
    if (w->controlSlot == nullptr) return CallBaseHandler(BOX, w, message, p1, p2);
    switch (message) {
        case FOCUS:
        case PAINT_CLIENT: return FALSE;
        case PAINT_FRAME: {
            const s16 result = CallBaseHandler(BOX, w, message, p1, p2);
            if (const char* text = SlotText(*w->controlSlot); text != nullptr && IsWindowVisible(w)) {
                std::string title;
                AppendLabelText(title, text, true, 0);
                UseStandardColors(w);
                WriteClientLine(w, title.c_str(), 1, 0, FALSE);
            }
            return result;
        }
        case LEFT_DOWN:
        case BUTTON_UP:
            if (w->parent != nullptr) SendMessage(w->parent, message, p1, p2);
            return TRUE;
        default: break;
    }
    return CallBaseHandler(BOX, w, message, p1, p2);
}

}  // namespace textwin
