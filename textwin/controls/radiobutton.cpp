// The RADIOBUTTON class and the radio groups of a template: buttons in one column on an
// unbroken run of rows form a group in which one is on.
#include <array>

#include "classes.h"
#include "dialog.h"
#include "listbox.h"
#include "message_system.h"
#include "messages.h"
#include "state.h"

namespace textwin {

namespace {
// Turns one radio button on and the rest of its group off. Groups are not stored but worked out at
// each selection from the left and top of the template's slots. A slot has a liveSetting, which is
// painted, and a setting; RadioCommits decides whether a selection changes both. Clicks and Space
// clear that flag for the length of the call, so they change only the live state.
constexpr int RADIO_ROWS = 20;
constexpr char RADIO_DOT = 0x07;
}  // namespace

void SelectRadioButton(DialogTemplate* tmpl, s16 id) {
    ControlSlot* target = FindControlSlot(tmpl, id, RADIOBUTTON);
    if (target == nullptr) return;
    const bool commits = Lib().dialogs.RadioCommits != FALSE;
    std::array<ControlSlot*, RADIO_ROWS> rows{};
    // A classId of 0 ends the table; the last slot of the array is not looked at.
    for (int i = 0; i < MAX_CONTROL_SLOTS - 1 && tmpl->controls[i].classId != 0; ++i) {
        ControlSlot& s = tmpl->controls[i];
        if (s.classId == RADIOBUTTON && s.left == target->left && s.top >= 0 && s.top < RADIO_ROWS)
            rows[static_cast<std::size_t>(s.top)] = &s;
    }
    // A button outside the rows forms a group of its own.
    int first = target->top, last = target->top;
    // Only a target inside the table can be walked from. With buttons on rows 3, 4, 5 and 7, a
    // target on row 4 gives first 3 and last 5, and row 7 keeps its state.
    if (target->top >= 0 && target->top < RADIO_ROWS) {
        while (first > 0 && rows[static_cast<std::size_t>(first - 1)] != nullptr) --first;
        while (last < RADIO_ROWS - 1 && rows[static_cast<std::size_t>(last + 1)] != nullptr) ++last;
        // Both walks stop at a gap, so no entry in this range is null. The target is cleared too
        // and turned on below.
        for (int r = first; r <= last; ++r) {
            ControlSlot* s = rows[static_cast<std::size_t>(r)];
            const bool wasOn = s->liveSetting != 0;
            s->liveSetting = 0;
            if (commits) s->setting = 0;
            // A button that was already off looks the same and needs no repaint.
            if (wasOn) RepaintSlot(s);
        }
    }
    target->liveSetting = 1;
    if (commits) target->setting = 1;
    RepaintSlot(target);
}

void PushRadioFromClick(DialogTemplate* tmpl, const ControlSlot* slot) {
    if (slot == nullptr) return;
    // A reference into the library state, so that SelectRadioButton sees the change. It must be
    // TRUE again afterwards, or later selections from code would leave setting alone.
    s16& commits = Lib().dialogs.RadioCommits;
    commits = FALSE;
    SelectRadioButton(tmpl, slot->commandId);
    commits = TRUE;
}

s16 IsRadioButtonOn(DialogTemplate* tmpl, s16 id) {
    const ControlSlot* s = FindControlSlot(tmpl, id, RADIOBUTTON);
    return (s != nullptr && s->liveSetting == 1) ? TRUE : FALSE;
}

// Reads setting, not liveSetting, so a click counts only once it has been committed.
// IsRadioButtonOn reads the live state instead.
s16 IsCheckBoxOn(DialogTemplate* tmpl, s16 id) {
    const ControlSlot* s = FindControlSlot(tmpl, id, CHECKBOX);
    return (s != nullptr && s->setting == 1) ? TRUE : FALSE;
}

s16 RadioButtonHandler(Window* w, u16 message, Param p1, Param p2) {
    if (w->controlSlot == nullptr) return CallBaseHandler(RADIOBUTTON, w, message, p1, p2);
    switch (message) {
        case FOCUS:
        case MOVE_TO: return FocusOrMoveMarkedControl(RADIOBUTTON, w, message, p1, p2);
        case PAINT_CLIENT: {
            char mark[4] = "( )";
            if (w->controlSlot->liveSetting) mark[1] = RADIO_DOT;
            // APPEND_LINE adds to the text, so without clearing first each paint would leave one
            // more line.
            SendMessage(w, CLEAR_LINES, 0, 0);
            SendMessage(w, APPEND_LINE, ToParam(mark), 0);
            PlaceControlCursor(w);
            break;
        }
        case KEY_PRESS:
            if (p1 != ' ') break;
            [[fallthrough]];
        case LEFT_DOWN:
            PushRadioFromClick(TemplateOfControl(w), w->controlSlot);
            // The window is used again only if it is still alive after the selection.
            if (!IsLiveWindow(w)) return TRUE;
            break;
        default: break;
    }
    return CallBaseHandler(RADIOBUTTON, w, message, p1, p2);
}

}  // namespace textwin
