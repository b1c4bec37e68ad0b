// The combo box field and its drop-down list, which opens on Down or a click on the arrow,
// copies every selection into the field and closes when it loses the focus.
#include "combobox.h"

#include <memory>
#include <string>

#include "classes.h"
#include "dialog.h"
#include "keys.h"
#include "message_system.h"
#include "messages.h"
#include "normal.h"
#include "state.h"
#include "textbox.h"
#include "video.h"

namespace textwin {

namespace {

// Gives a one-row field a drop-down list that is a window of its own, kept in the field's
// extraData. The field creates the list one row below itself and opens it by sending it FOCUS. The
// list has its own ControlSlot, whose liveSetting serves as the open flag: SHOW is swallowed while
// it is 0. A selection in the list is written into the field at once, and losing the focus hides
// the list again. Closing the field closes the list, which then gives back its slot.
constexpr char ARROW_GLYPH = 0x1F;
constexpr std::size_t COMBO_LINE_BYTES = 131;

Window* ListOf(const Window* field) {
    return static_cast<Window*>(field->extraData);
}

// comboSlots owns the slot, so erasing the entry deletes it. The list's pointer is cleared last
// because the search compares against it, and the null tests in ComboListHandler then cover later
// messages.
void FreeListSlot(Window* list) {
    auto& slots = Lib().dialogs.comboSlots;
    std::erase_if(slots, [list](const std::unique_ptr<ControlSlot>& s) { return s.get() == list->controlSlot; });
    list->controlSlot = nullptr;
}

}  // namespace

s16 ComboBoxHandler(Window* w, u16 message, Param p1, Param p2) {
    switch (message) {
        case CREATED: {
            // The field's height still counts the list's rows here. A field at row 10 with height
            // 6 puts a list of 5 rows at row 11.
            Window* list = CreateWindow(LISTBOX, nullptr, w->rect.left, static_cast<s16>(w->rect.top + 1),
                                        static_cast<s16>(w->height - 1), static_cast<s16>(w->width + 1), nullptr, w,
                                        ComboListHandler, WITH_BORDER | UNCLIPPED | SAVES_UNDER);
            w->extraData = list;
            if (list != nullptr && list->controlSlot != nullptr && w->controlSlot != nullptr)
                list->controlSlot->commandId = w->controlSlot->commandId;
            // Now the field shrinks to its first row. This must follow the creation of the list,
            // which takes its size from the full height.
            w->height = 1;
            w->rect.bottom = w->rect.top;
            w->restoredRect = w->rect;
            break;
        }
        case CLOSE:
            if (Window* list = ListOf(w)) {
                // Cleared before the list closes, so that a message reaching the field meanwhile
                // finds no list to send to.
                w->extraData = nullptr;
                SendMessage(list, CLOSE, 0, 0);
            }
            break;
        case PAINT_CLIENT:
            if (IsWindowVisible(w)) {
                // Foreground and background are swapped to show the arrow in inverse. It stands
                // one cell past the field's last column, the same cell that LEFT_DOWN tests as
                // rect.right + 1.
                Lib().TextForeground = w->colors[STANDARD_COLOR].bg;
                Lib().TextBackground = w->colors[STANDARD_COLOR].fg;
                WindowPutChar(w, ARROW_GLYPH, w->width, 0);
            }
            break;
        case KEY_PRESS:
            if (p1 == KEY_DOWN && ListOf(w) != nullptr) {
                SendMessage(ListOf(w), FOCUS, TRUE, 0);
                return 1;
            }
            break;
        case LEFT_DOWN:
            if (p1 == w->rect.right + 1 && ListOf(w) != nullptr) SendMessage(ListOf(w), FOCUS, TRUE, 0);
            break;
        default: break;
    }
    return CallBaseHandler(COMBOBOX, w, message, p1, p2);
}

s16 ComboListHandler(Window* w, u16 message, Param p1, Param p2) {
    switch (message) {
        case CREATED: {
            auto& slots = Lib().dialogs.comboSlots;
            slots.push_back(std::make_unique<ControlSlot>());
            w->controlSlot = slots.back().get();
            w->controlSlot->liveSetting = 0;
            w->colors[FRAME_COLOR] = w->colors[STANDARD_COLOR];
            break;
        }
        case SHOW:
            // A SHOW that comes while the list is closed ends here and leaves it hidden.
            if (w->controlSlot == nullptr || w->controlSlot->liveSetting == 0) return 1;
            break;
        case FOCUS:
            if (p1) {
                // Set before the class handler runs, so that a SHOW sent during the focus change
                // is let through.
                if (w->controlSlot) w->controlSlot->liveSetting = 1;
            } else if (w->helpDepth == 0) {
                SendMessage(w, HIDE, 0, 0);
                if (w->controlSlot) w->controlSlot->liveSetting = 0;
            }
            break;
        case PAINT_FRAME: {
            LibraryState& s = Lib();
            Window* focus = s.FocusWindow;
            // With no focus window set, the class handler draws the frame as for a window without
            // the focus. The real value must be put back before returning.
            s.FocusWindow = nullptr;
            const s16 result = CallClassHandler(w, message, p1, p2);
            s.FocusWindow = focus;
            return result;
        }
        case KEY_PRESS:
            if (p1 == KEY_ESC || p1 == KEY_LEFT || p1 == KEY_RIGHT) {
                SendMessage(w->parent, FOCUS, TRUE, 0);
                return 1;
            }
            break;
        case SELECT_ITEM: {
            // The class handler goes first because it moves selectedLine, which is read below.
            const s16 result = CallClassHandler(w, message, p1, p2);
            Window* field = w->parent;
            const s16 line = w->selectedLine;
            if (field != nullptr && field->controlSlot != nullptr && line >= 0 && line < w->lineCount) {
                // The view into the list's buffer has no NUL of its own, so it is copied into a
                // string before being passed on as a C string.
                std::string text(TextLine(w, line).substr(0, COMBO_LINE_BYTES));
                SetControlText(field->parent, field->controlSlot->commandId, text.c_str());
                SendMessage(field, PAINT_CLIENT, 0, 0);
                field->textChanged = TRUE;
            }
            return result;
        }
        // The text was already copied by SELECT_ITEM, so a choice only gives the focus back to the
        // field.
        case CHOOSE_ITEM: SendMessage(w->parent, FOCUS, TRUE, 0); return 1;
        case CLOSE: FreeListSlot(w); break;
        default: break;
    }
    return CallClassHandler(w, message, p1, p2);
}

// Returns 0 when the dialog has no such combo box or its list does not exist, otherwise the result
// of the append. The first line added becomes the list's selected line, but by SET_SELECTION, so
// the field's text stays as it is.
s16 AddComboListLine(Window* dialog, s16 id, const char* text) {
    const ControlSlot* slot = FindControlSlot(TemplateOf(dialog), id, COMBOBOX);
    if (slot == nullptr || slot->window == nullptr || ListOf(slot->window) == nullptr) return 0;
    return SendMessage(ListOf(slot->window), APPEND_LINE, ToParam(text), 0);
}

}  // namespace textwin
