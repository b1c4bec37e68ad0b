// The CHECKBOX class: "[ ]" with an X while on; Space, a click or its hot key turns it over.
// The dialog commits the state into the slot on OK.
#include "classes.h"
#include "dialog.h"
#include "listbox.h"
#include "message_system.h"
#include "messages.h"

namespace textwin {

s16 CheckBoxHandler(Window* w, u16 message, Param p1, Param p2) {
    if (w->controlSlot == nullptr) return CallBaseHandler(CHECKBOX, w, message, p1, p2);
    ControlSlot* slot = w->controlSlot;
    switch (message) {
        case FOCUS:
        case MOVE_TO: return FocusOrMoveMarkedControl(CHECKBOX, w, message, p1, p2);
        case PAINT_CLIENT: {
            char box[4] = "[ ]";
            if (slot->liveSetting) box[1] = 'X';
            SendMessage(w, CLEAR_LINES, 0, 0);
            SendMessage(w, APPEND_LINE, ToParam(box), 0);
            PlaceControlCursor(w);
            break;
        }
        case KEY_PRESS:
            if (p1 != ' ') break;
            [[fallthrough]];
        case LEFT_DOWN:
            slot->liveSetting = slot->liveSetting ? 0 : 1;
            SendMessage(w, PAINT_CLIENT, 0, 0);
            return TRUE;
        default: break;
    }
    return CallBaseHandler(CHECKBOX, w, message, p1, p2);
}

}  // namespace textwin
