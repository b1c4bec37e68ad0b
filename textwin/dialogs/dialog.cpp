// The DIALOG class and the procedure in front of every dialog control: creation of the
// controls from the template, focus order, hot keys, Enter, Esc, F1, the mouse on combo and
// spin arrows, and the commit of the controls into their slots when OK ends the dialog.
#include "dialog.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "classes.h"
#include "console.h"
#include "display_dialog.h"
#include "keys.h"
#include "listbox.h"
#include "message_system.h"
#include "messages.h"
#include "normal.h"
#include "state.h"
#include "textbox.h"

namespace textwin {

namespace {

// Calls f on the slots in template order until f returns false. A slot with classId 0 ends the
// list, and the bound keeps the last array element out of reach even when no such slot comes. A
// null template counts as empty, so callers can pass the result of TemplateOf unchecked.
template <typename F>
void ForEachSlot(DialogTemplate* t, F f) {
    if (t == nullptr) return;
    for (int i = 0; i < MAX_CONTROL_SLOTS - 1 && t->controls[i].classId != 0; ++i)
        if (!f(t->controls[i])) return;
}

// Counts the same range ForEachSlot walks, but t must not be null here.
int SlotCount(const DialogTemplate* t) {
    int n = 0;
    while (n < MAX_CONTROL_SLOTS - 1 && t->controls[n].classId != 0) ++n;
    return n;
}

bool Focusable(const ControlSlot& slot) {
    return slot.classId != TEXT && slot.classId != BOX;
}

bool MoveOrSizeRunning() {
    return Lib().Moving || Lib().Sizing;
}

// TRUE only when a hook is installed, a topic is given and the hook reports success. On FALSE the
// callers turn to their next source of help.
s16 ShowHelp(Window* w, const char* topic) {
    const auto& hook = Lib().hooks.showHelpTopic;
    return (hook && topic != nullptr) ? hook(w, topic) : FALSE;
}

// Next (forward) or previous control from the one that has the focus, skipping labels and
// group boxes, wrapping once.
void MoveControlFocus(Window* dialog, bool forward) {
    DialogTemplate* t = TemplateOf(dialog);
    if (t == nullptr) return;
    const ControlSlot* current = FindSlotOfWindow(t, Lib().FocusWindow);
    // The focus may be in a window that is no control of this template, such as an open drop-down
    // list; there is then no place to start from and nothing moves.
    if (current == nullptr) return;
    const int count = SlotCount(t);
    // FindSlotOfWindow returns a pointer into the controls array, so the difference is the slot's
    // index.
    const int from = static_cast<int>(current - t->controls.data());
    for (int k = 1; k <= count; ++k) {
        // Adding count keeps the backward index from going negative: with 5 slots, one step back
        // from 0 gives (0 - 1 + 5) % 5 = 4. The last step, k == count, lands on the starting slot
        // again, so a lone control simply gets the focus once more.
        const int i = forward ? (from + k) % count : (from - k + count) % count;
        ControlSlot& slot = t->controls[i];
        if (Focusable(slot) && slot.window != nullptr) {
            SendMessage(slot.window, FOCUS, TRUE, 0);
            return;
        }
    }
}

// The control a hot key stands for does its part: radio pushed, check box toggled, others
// focused (a button also pressed).
void ActOnHotKey(DialogTemplate* t, ControlSlot* slot) {
    // A label passes its hot key on to the first slot that is no label and has the same command
    // id. A label with id 0 belongs to no control and does nothing.
    if (slot->classId == TEXT) {
        if (slot->commandId == 0) return;
        ControlSlot* named = nullptr;
        ForEachSlot(t, [&](ControlSlot& s) {
            if (s.commandId == slot->commandId && s.classId != TEXT) {
                named = &s;
                return false;
            }
            return true;
        });
        if (named == nullptr) return;
        slot = named;
    }
    switch (slot->classId) {
        case RADIOBUTTON: PushRadioFromClick(t, slot); break;
        case CHECKBOX:
            // Only the live value changes here; CommitControl copies it to setting when the dialog
            // closes with OK, so Cancel leaves the old value.
            slot->liveSetting = slot->liveSetting ? 0 : 1;
            RepaintSlot(slot);
            break;
        default:
            if (slot->window == nullptr) break;
            SendMessage(slot->window, FOCUS, TRUE, 0);
            // The focus change sends commands to the dialog, whose handler may close it, so the
            // button is checked again before it is pressed.
            if (slot->classId == BUTTON && IsLiveWindow(slot->window))
                SendMessage(slot->window, KEY_PRESS, KEY_ENTER, 0);
            break;
    }
}

// The key is turned into its Alt letter, and 0 means it has none. The first slot in template order
// with that letter after a '~' wins, so with "~Open" and a later "~Options" Alt+O reaches "~Open".
void HotKey(Window* dialog, u16 key) {
    const s16 letter = AltKeyToChar(key);
    if (letter == 0) return;
    DialogTemplate* t = TemplateOf(dialog);
    ControlSlot* hit = nullptr;
    ForEachSlot(t, [&](ControlSlot& s) {
        const char* text = SlotText(s);
        // Every '~' in the text is tried, not just the first; one at the very end marks no letter
        // and stops the search.
        for (const char* p = text ? std::strchr(text, '~') : nullptr; p != nullptr && p[1] != '\0';
             p = std::strchr(p + 1, '~')) {
            if (std::tolower(static_cast<unsigned char>(p[1])) == letter) {
                hit = &s;
                return false;
            }
        }
        return true;
    });
    if (hit != nullptr) ActOnHotKey(t, hit);
}

s16 DialogKey(Window* w, Param p1, Param p2) {
    // While the dialog is being moved or sized, the arrows, Enter and Esc belong to the base class
    // and must not move the focus or cancel.
    if (MoveOrSizeRunning()) return CallBaseHandler(DIALOG, w, KEY_PRESS, p1, p2);
    LibraryState& s = Lib();
    const u16 key = static_cast<u16>(p1);
    switch (key) {
        case KEY_TAB:
        case KEY_RIGHT:
        case KEY_DOWN:
        case KEY_ALT_F6: MoveControlFocus(w, true); break;
        case KEY_SHIFT_TAB:
        case KEY_LEFT:
        case KEY_UP: MoveControlFocus(w, false); break;
        case KEY_ESC:
        case KEY_CTRL_F4: SendMessage(w, COMMAND, ID_CANCEL, 0); break;
        case KEY_F1: {
            const ControlSlot* slot = FindSlotOfWindow(TemplateOf(w), s.FocusWindow);
            if (slot != nullptr && ShowHelp(w, slot->helpName)) return TRUE;
            break;
        }
        case ' ':
            // Alt+Space opens the system menu. ControlKey and the click on the control box post
            // this same key, so all of them arrive here.
            if (p2 & SHIFT_ALT) {
                if (w->attributes & WITH_CONTROL_BOX) {
                    // The flag is set before the menu opens: the menu's selections reach this
                    // dialog as SELECT_ITEM and CHOOSE_ITEM too, and DialogHandler must not take
                    // them for those of a list control. MENU_CLOSED clears it.
                    s.dialogs.DialogMenuOpen = TRUE;
                    if (s.hooks.openSystemMenu) s.hooks.openSystemMenu(w);
                }
                return TRUE;
            }
            HotKey(w, key);
            break;
        default: HotKey(w, key); break;
    }
    // A modeless dialog hands every key on to its parent as well, unless it holds the
    // keyboard (the keys are its own then); it may be gone by now.
    if (!IsLiveWindow(w)) return TRUE;
    // Copied first because the base handler may destroy the window, and the value is still needed
    // for the return.
    const s16 modal = w->isModal;
    if (!modal && s.KeyboardCaptureWindow != w) CallBaseHandler(DIALOG, w, KEY_PRESS, p1, p2);
    return modal;
}

s16 DialogLeftDown(Window* w, Param p1, Param p2) {
    if (MoveOrSizeRunning()) return TRUE;
    const s16 x = static_cast<s16>(p1), y = static_cast<s16>(p2);
    // The control box is the cell two columns in from the left edge on the top row: with rect.left
    // 10 it is column 12. The key is posted, so the menu opens after this mouse message is
    // finished.
    if ((w->attributes & WITH_CONTROL_BOX) && y == w->rect.top && x == w->rect.left + 2) {
        PostMessage(w, KEY_PRESS, ' ', SHIFT_ALT);
        return TRUE;
    }
    DialogTemplate* t = TemplateOf(w);
    Window* arrowOf = nullptr;
    // The arrows lie just outside the control's own window, so the press comes to the dialog. With
    // rect.right 20 a combo box has its arrow at column 21, a spin button at 21 and 22.
    ForEachSlot(t, [&](ControlSlot& s) {
        const Window* c = s.window;
        if (c == nullptr || y != c->rect.top) return true;
        if ((s.classId == COMBOBOX && x == c->rect.right + 1) ||
            (s.classId == SPINBUTTON && (x == c->rect.right + 1 || x == c->rect.right + 2))) {
            arrowOf = s.window;
            return false;
        }
        return true;
    });
    if (arrowOf != nullptr) {
        SendMessage(arrowOf, LEFT_DOWN, p1, p2);
        return TRUE;
    }
    // An open drop-down list (a list that is no control of the dialog) closes on a press
    // elsewhere in the dialog.
    Window* f = Lib().FocusWindow;
    if (f != nullptr && f->classId == LISTBOX && HasAncestor(f, w) && FindSlotOfWindow(t, f) == nullptr)
        SendMessage(w, FOCUS, TRUE, 0);
    return CallBaseHandler(DIALOG, w, LEFT_DOWN, p1, p2);
}

// Slot positions count from the dialog's client area, while windows take screen positions. With
// the dialog at column 10, a side inset of 1 and a slot at 3, the control is created at column 14.
void CreateControls(Window* dialog) {
    DialogTemplate* t = TemplateOf(dialog);
    const s16 left = static_cast<s16>(dialog->rect.left + SideInset(dialog));
    const s16 top = static_cast<s16>(dialog->rect.top + TopInset(dialog));
    ForEachSlot(t, [&](ControlSlot& s) {
        // Changes made in the dialog go to the live value, which starts from the committed one
        // each time the dialog opens.
        s.liveSetting = s.setting;
        u16 attributes = (dialog->attributes & UNCLIPPED) ? UNCLIPPED : 0;
        // The height picks the kind of field: an edit box of one row is a plain single-line field,
        // a higher one is multi-line and framed. Lists and text boxes get a frame from three rows
        // on.
        if (s.classId == EDITBOX && s.height > 1) attributes |= MULTI_LINE | WITH_BORDER;
        if ((s.classId == LISTBOX || s.classId == TEXTBOX) && s.height > 2) attributes |= WITH_BORDER;
        // The slot's address travels as the extra data, and DialogControlHandler stores it in the
        // control on CREATED. The template must therefore stay in place as long as the dialog
        // lives.
        Window* c = CreateWindow(s.classId, s.title, static_cast<s16>(left + s.left), static_cast<s16>(top + s.top),
                                 s.height, s.width, &s, dialog, DialogControlHandler, attributes);
        const char* text = SlotText(s);
        if (c != nullptr && text != nullptr && (s.classId == EDITBOX || s.classId == COMBOBOX))
            SendMessage(c, REPLACE_TEXT, ToParam(text), 0);
        return true;
    });
}

s16 DialogCommandStep(Window* w, Param p1, Param p2) {
    switch (p1) {
        case ID_OK:
        case ID_CANCEL:
            // A nonzero p2 marks a notice, such as CONTROL_ENTER when the OK button merely gets
            // the focus. Only a command with p2 of 0 ends the dialog.
            if (p2 != 0) return TRUE;
            // The result is stored before any CLOSE goes out, because CommitControl reads it while
            // the controls close.
            w->dialogResult = static_cast<s16>(p1);
            // A modal dialog stays open here: RunDialog still has to read dialogResult and release
            // the grabs before it closes the window. A modeless one has no such loop and closes at
            // once.
            if (w->isModal)
                PostMessage(w, DIALOG_DONE, 0, 0);
            else
                SendMessage(w, CLOSE, TRUE, 0);
            return TRUE;
        case ID_HELP:
            if (p2 != 0) return TRUE;
            // The dialog's own topic is tried first; without one the base class gets the command.
            if (ShowHelp(w, TemplateOf(w) ? TemplateOf(w)->helpName : nullptr)) return TRUE;
            return CallBaseHandler(DIALOG, w, COMMAND, p1, p2);
        default: return CallBaseHandler(DIALOG, w, COMMAND, p1, p2);
    }
}

// The commit of a control into its slot as the dialog closes it.
void CommitControl(Window* c) {
    ControlSlot* slot = c->controlSlot;
    if (slot == nullptr) return;
    // The slot lets go of the window whatever the result, so the template can be used again and
    // never points at a closed control.
    slot->window = nullptr;
    const Window* dialog = c->parent;
    if (dialog == nullptr || dialog->dialogResult != ID_OK) return;
    switch (slot->classId) {
        case EDITBOX:
        case COMBOBOX:
            // An untouched field leaves heldText as it was, so SlotText goes on giving the text it
            // gave before.
            if (c->textChanged) {
                std::string text(TextOf(c) ? TextOf(c) : "");
                // A single-line field gives up one closing newline, so "abc\n" is stored as "abc".
                // A multi-line field keeps its text whole.
                if (!(c->attributes & MULTI_LINE) && !text.empty() && text.back() == '\n') text.pop_back();
                slot->heldText = std::move(text);
            }
            break;
        case RADIOBUTTON:
        case CHECKBOX: slot->setting = slot->liveSetting; break;
        default: break;
    }
}

// Labels, check boxes, radio buttons, boxes and text boxes sit on the dialog's background.
void UseDialogColors(Window* c) {
    switch (c->classId) {
        case BUTTON:
        case SPINBUTTON:
        case COMBOBOX:
        case EDITBOX:
        case LISTBOX: return;
        default:
            // The colors are copied at each paint, so a change of the dialog's colors reaches its
            // controls with the next one.
            if (c->parent == nullptr) return;
            c->colors[STANDARD_COLOR] = c->parent->colors[STANDARD_COLOR];
            c->colors[FRAME_COLOR] = c->parent->colors[FRAME_COLOR];
    }
}

void UpdateScrollBars(Window* c) {
    if (!(c->attributes & WITH_BORDER)) return;
    // The frame is repainted only when a bar comes or goes. A list with 8 client rows and 12 lines
    // gains the vertical bar; cut to 8 lines it loses it again.
    const u16 before = c->attributes;
    if (ClientHeight(c) < c->lineCount)
        c->attributes |= WITH_VSCROLL;
    else
        c->attributes &= ~WITH_VSCROLL;
    if (ClientWidth(c) < c->widestLine)
        c->attributes |= WITH_HSCROLL;
    else
        c->attributes &= ~WITH_HSCROLL;
    if (c->attributes != before) SendMessage(c, PAINT_FRAME, 0, 0);
}

// The key step of a control, before its class sees the key; TRUE when the key was used here.
bool ControlKey(Window* c, Param& p1, Param& p2) {
    Window* dialog = c->parent;
    const u16 key = static_cast<u16>(p1);
    // These keys belong to the dialog. They are posted because they can close it, and the control
    // must not vanish while it is still handling the key.
    if ((key == ' ' && (p2 & SHIFT_ALT)) || key == KEY_CTRL_F4 || key == KEY_ALT_F4 || key == KEY_ALT_F6) {
        PostMessage(dialog, KEY_PRESS, p1, p2);
        return true;
    }
    if (key == KEY_F1 && !MoveOrSizeRunning()) {
        // The control's own topic comes first; failing that, ID_HELP with p2 of 0 makes the dialog
        // show its topic.
        if (!ShowHelp(c, c->controlSlot->helpName)) SendMessage(dialog, COMMAND, ID_HELP, 0);
        return true;
    }
    // Fields of several lines need Enter and the arrows for themselves, so nothing below applies
    // to them.
    if ((c->classId == EDITBOX && (c->attributes & MULTI_LINE)) || (c->classId == TEXTBOX && c->height > 1))
        return false;
    if (key == KEY_ENTER) {
        // Buttons and lists have their own use for Enter; in other controls it stands for OK.
        if (ClassDerivesFrom(c, BUTTON) || ClassDerivesFrom(c, LISTBOX)) return false;
        SendMessage(dialog, COMMAND, ID_OK, 0);
        return true;
    }
    // p1 and p2 are references, so an arrow rewritten here reaches the class as Tab or Shift+Tab
    // although the function returns false. Each kind keeps the arrows it needs: lists Up and Down,
    // edit boxes Left and Right, combo boxes Down.
    switch (key) {
        case KEY_UP:
            if (!ClassDerivesFrom(c, LISTBOX)) p1 = KEY_SHIFT_TAB, p2 = SHIFT_LEFT;
            break;
        case KEY_LEFT:
            if (!ClassDerivesFrom(c, EDITBOX)) p1 = KEY_SHIFT_TAB, p2 = SHIFT_LEFT;
            break;
        case KEY_RIGHT:
            if (!ClassDerivesFrom(c, EDITBOX)) p1 = KEY_TAB;
            break;
        case KEY_DOWN:
            if (!ClassDerivesFrom(c, LISTBOX) && !ClassDerivesFrom(c, COMBOBOX)) p1 = KEY_TAB;
            break;
        default: break;
    }
    return false;
}

void FreeDialogTextsOfTemplates() {
    FreeDialogTexts();
}

// Does nothing for a template the library does not own. An owned one is taken off the
// UsedTemplates list before it is erased, or FreeDialogTexts would later follow a dead pointer.
void ReleaseOwnedTemplate(const DialogTemplate* t) {
    auto& owned = Lib().dialogs.ownedTemplates;
    const auto it = std::find_if(owned.begin(), owned.end(), [t](const auto& p) { return p.get() == t; });
    if (it == owned.end()) return;
    ForgetTemplate(t);
    owned.erase(it);
}

}  // namespace

// Only the pointers helpName and text are stored, so the strings must outlive the slot; literals
// do.
ControlSlot MakeSlot(s16 classId, s16 left, s16 top, s16 height, s16 width, s16 commandId, const char* helpName,
                     const char* text, s16 setting) {
    ControlSlot s;
    s.classId = classId;
    s.left = left;
    s.top = top;
    s.height = height;
    s.width = width;
    s.commandId = commandId;
    s.helpName = helpName;
    s.text = text;
    s.setting = setting;
    return s;
}

// A held text wins even when it is empty, so a field the user has cleared does not fall back to
// the template's text.
const char* SlotText(const ControlSlot& slot) {
    return slot.heldText ? slot.heldText->c_str() : slot.text;
}

// Only compares addresses and never looks into w, so it can be asked about a window that may
// already be destroyed. Use it after a SendMessage that could have closed the window.
bool IsLiveWindow(const Window* w) {
    if (w == nullptr) return false;
    for (const auto& live : Lib().liveWindows)
        if (live.get() == w) return true;
    return false;
}

DialogTemplate* TemplateOf(const Window* dialog) {
    return dialog != nullptr ? static_cast<DialogTemplate*>(dialog->extraData) : nullptr;
}

DialogTemplate* TemplateOfControl(const Window* control) {
    return (control != nullptr && control->controlSlot != nullptr) ? TemplateOf(control->parent) : nullptr;
}

// Fills only the hooks that are still empty, so it can run at each RunDialog and leaves a hook set
// by the program in place.
void InstallDialogHooks() {
    LibraryHooks& h = Lib().hooks;
    if (!h.placeControlCursor) h.placeControlCursor = PlaceDialogControlCursor;
    if (!h.freeDialogTexts) h.freeDialogTexts = FreeDialogTextsOfTemplates;
    if (!h.runDisplayDialog) h.runDisplayDialog = RunDisplayDialog;
}

// A modal dialog runs its own event loop here and returns TRUE for OK. A modeless one returns
// FALSE at once and lives on in the caller's loop, so its template must outlive this call.
s16 RunDialog(Window* parent, DialogTemplate* tmpl, s16 modal, WindowHandler handler) {
    InstallDialogHooks();
    s16 left = tmpl->left, top = tmpl->top;
    // A modeless position counts from the parent: left 10 in a parent at column 5 gives 15. A
    // modal one is used as it stands.
    if (!modal && parent != nullptr) {
        // A centred dialog stays centred.
        if (left != -1) left = static_cast<s16>(left + parent->rect.left);
        if (top != -1) top = static_cast<s16>(top + parent->rect.top);
    }
    Window* dialog = CreateWindow(DIALOG, tmpl->title, left, top, tmpl->height, tmpl->width, tmpl, parent,
                                  handler ? handler : DialogHandler, modal ? SAVES_UNDER : 0);
    if (dialog == nullptr) return FALSE;
    try {
        SendMessage(dialog, FOCUS, TRUE, 0);
        SendMessage(dialog, SHOW, 0, 0);
        dialog->isModal = modal;
        // Labels and boxes are passed over, and the walk ends at the first slot that can take the
        // focus.
        ForEachSlot(tmpl, [&](ControlSlot& slot) {
            if (!Focusable(slot)) return true;
            if (slot.window != nullptr) SendMessage(slot.window, FOCUS, TRUE, 0);
            return false;
        });
        PostMessage(dialog, DIALOG_START, 0, 0);
        if (!modal) return FALSE;
        SendMessage(dialog, GRAB_MOUSE, 0, 0);
        SendMessage(dialog, GRAB_KEYBOARD, 0, 0);
    } catch (const std::bad_alloc&) {
        // Memory ran out before the dialog could be used: it goes, with the grabs it took.
        if (IsLiveWindow(dialog)) SendMessage(dialog, CLOSE, TRUE, 0);
        throw;
    }
    while (DispatchEvents()) {
    }
    // The dialog may have been closed from outside (its parent closed) while the loop ran.
    if (!IsLiveWindow(dialog)) return FALSE;
    // The result must be read before CLOSE, which destroys the window. That CLOSE also commits the
    // controls, so after OK the slots are filled by the time this function returns.
    const s16 result = dialog->dialogResult == ID_OK ? TRUE : FALSE;
    SendMessage(dialog, DROP_MOUSE, 0, 0);
    SendMessage(dialog, DROP_KEYBOARD, 0, 0);
    SendMessage(dialog, CLOSE, TRUE, 0);
    return result;
}

// Runs the dialog on a copy, so the prototype keeps its settings and texts. For a modal dialog the
// copy dies on return, so the handler must pick up what the user entered.
s16 RunDialogCopy(Window* parent, const DialogTemplate& prototype, s16 modal, WindowHandler handler, Window** opened) {
    auto copy = std::make_shared<DialogTemplate>(prototype);
    if (!modal) {
        // The library takes its share before the dialog opens, because this function returns while
        // the window still uses the copy. ReleaseOwnedTemplate drops it on CLOSE.
        Lib().dialogs.ownedTemplates.push_back(copy);
        RunDialog(parent, copy.get(), FALSE, handler);
        if (opened != nullptr) {
            *opened = nullptr;
            // RunDialog does not return the window, so it is found by its template. The result
            // stays null if the dialog has already closed again.
            for (const auto& live : Lib().liveWindows)
                if (live->extraData == copy.get() && ClassDerivesFrom(live.get(), DIALOG)) *opened = live.get();
        }
        return FALSE;
    }
    // Forgotten however the dialog ends, a shortage included: no record keeps the copy.
    struct Forget {
        // Declared after copy, so it is destroyed first and the record is gone before the template
        // is freed.
        const DialogTemplate* t;
        ~Forget() { ForgetTemplate(t); }
    } forget{copy.get()};
    return RunDialog(parent, copy.get(), TRUE, handler);
}

s16 DialogHandler(Window* w, u16 message, Param p1, Param p2) {
    LibraryState& s = Lib();
    switch (message) {
        case CREATED: {
            DialogTemplate* t = TemplateOf(w);
            auto& used = s.dialogs.UsedTemplates;
            // Each template is recorded once, however often it is opened, so that FreeDialogTexts
            // can find its held texts.
            if (t != nullptr && std::find(used.begin(), used.end(), t) == used.end()) used.push_back(t);
            const s16 result = CallBaseHandler(DIALOG, w, message, p1, p2);
            CreateControls(w);
            return result;
        }
        case COMMAND: return DialogCommandStep(w, p1, p2);
        case CLOSE: {
            // CLOSE without p1 is only a request and becomes Cancel. The real closing comes back
            // as CLOSE with p1 TRUE, from DialogCommandStep or from RunDialog.
            if (!p1) {
                SendMessage(w, COMMAND, ID_CANCEL, 0);
                return TRUE;
            }
            // The template is fetched while w still exists but released only after the base
            // handler, since the closing controls write into its slots.
            const DialogTemplate* t = TemplateOf(w);
            const s16 result = CallBaseHandler(DIALOG, w, message, p1, p2);
            ReleaseOwnedTemplate(t);
            return result;
        }
        case FOCUS:
            // The dialog itself reads no keys but its own: while one of its controls had the focus,
            // the focus given to the dialog (a click on no control, a drop-down list closing) goes
            // back to that control, so that Tab, Shift+Tab and Enter go on from there.
            if (p1 && w->focusedControl != nullptr && IsLiveWindow(w->focusedControl) &&
                w->focusedControl->parent == w && w->focusedControl->sizeState != STATE_CLOSING) {
                if (s.FocusWindow != w->focusedControl) SendMessage(w->focusedControl, FOCUS, TRUE, 0);
                return TRUE;
            }
            return CallBaseHandler(DIALOG, w, message, p1, p2);
        case PAINT_CLIENT: return CallBaseHandler(DIALOG, w, message, p1, TRUE);
        case MOVE_TO:
        case RESIZE: {
            const s16 result = CallBaseHandler(DIALOG, w, message, p1, p2);
            if (IsWindowVisible(w) && w->focusedControl != nullptr && IsLiveWindow(w->focusedControl))
                SendMessage(w->focusedControl, FOCUS, TRUE, 0);
            return result;
        }
        case KEY_PRESS: return DialogKey(w, p1, p2);
        case SHIFT_STATE:
            if (w->isModal) return TRUE;
            return CallBaseHandler(DIALOG, w, message, p1, p2);
        case LEFT_DOWN: return DialogLeftDown(w, p1, p2);
        case MENU_CLOSED: s.dialogs.DialogMenuOpen = FALSE; return CallBaseHandler(DIALOG, w, message, p1, p2);
        case SELECT_ITEM:
        case CHOOSE_ITEM: {
            if (s.dialogs.DialogMenuOpen) return TRUE;
            const ControlSlot* slot = FindSlotOfWindow(TemplateOf(w), s.FocusWindow);
            // The selection goes on as the control's own command with the message number in p2,
            // which DialogCommandStep does not mistake for a press of OK or Cancel.
            if (slot != nullptr) SendMessage(w, COMMAND, slot->commandId, message);
            if (!IsLiveWindow(w)) return TRUE;
            return CallBaseHandler(DIALOG, w, message, p1, p2);
        }
        default: return CallBaseHandler(DIALOG, w, message, p1, p2);
    }
}

// Stands in front of the control's class: a break lets the class see the message afterwards, a
// return keeps it back or means the class has been called already.
s16 DialogControlHandler(Window* w, u16 message, Param p1, Param p2) {
    switch (message) {
        case CREATED:
            w->controlSlot = static_cast<ControlSlot*>(w->extraData);
            // The slot moves to its own field, so the class handler does not find it in extraData.
            w->extraData = nullptr;
            if (w->controlSlot != nullptr) w->controlSlot->window = w;
            break;
        // The commit comes before the class closes the window, while its text can still be read.
        case CLOSE: CommitControl(w); break;
        case FOCUS:
            if (w->controlSlot == nullptr) break;
            // The leave notice goes out before the class gives up the focus; the enter notice
            // below is sent only once the focus has really arrived.
            if (!p1) {
                SendMessage(w->parent, COMMAND, w->controlSlot->commandId, CONTROL_LEAVE);
                break;
            }
            CallClassHandler(w, message, p1, p2);
            // A label or a group box refuses the focus: nothing entered then.
            if (!IsLiveWindow(w) || Lib().FocusWindow != w) return TRUE;
            if (w->parent != nullptr) {
                w->parent->focusedControl = w;
                SendMessage(w->parent, COMMAND, w->controlSlot->commandId, CONTROL_ENTER);
            }
            return TRUE;
        case PAINT_CLIENT:
            UseDialogColors(w);
            if (w->classId == EDITBOX || w->classId == LISTBOX || w->classId == TEXTBOX) UpdateScrollBars(w);
            break;
        case PAINT_FRAME:
            UseDialogColors(w);
            if (w->classId == EDITBOX) {
                LibraryState& s = Lib();
                Window* focus = s.FocusWindow;
                // With no focus window set for the moment, an edit box's frame is drawn as that of
                // a window without the focus. The real value is put back straight after.
                s.FocusWindow = nullptr;
                CallClassHandler(w, message, p1, p2);
                s.FocusWindow = focus;
                return TRUE;
            }
            break;
        case KEY_PRESS:
            if (w->controlSlot != nullptr && w->parent != nullptr && ControlKey(w, p1, p2)) return TRUE;
            break;
        default: break;
    }
    return CallClassHandler(w, message, p1, p2);
}

// Both id and class must match, because a label and its field can share one id.
ControlSlot* FindControlSlot(DialogTemplate* tmpl, s16 id, s16 classId) {
    ControlSlot* found = nullptr;
    ForEachSlot(tmpl, [&](ControlSlot& s) {
        if (s.commandId == id && s.classId == classId) found = &s;
        return found == nullptr;
    });
    return found;
}

// Returns the window of the first slot with this id that is no label, or null when that control is
// not open.
Window* GetControlWindow(DialogTemplate* tmpl, s16 id) {
    Window* found = nullptr;
    ForEachSlot(tmpl, [&](ControlSlot& s) {
        if (s.commandId == id && s.classId != TEXT) {
            found = s.window;
            return false;
        }
        return true;
    });
    return found;
}

ControlSlot* FindSlotOfWindow(DialogTemplate* tmpl, const Window* w) {
    ControlSlot* found = nullptr;
    // Needed because slots without an open control hold a null window and would match a null w.
    if (w == nullptr) return nullptr;
    ForEachSlot(tmpl, [&](ControlSlot& s) {
        if (s.window == w) found = &s;
        return found == nullptr;
    });
    return found;
}

// Writes the committed value too, so Cancel does not undo it. The control is not repainted here;
// RepaintSlot does that.
void SetControlSetting(DialogTemplate* tmpl, s16 id, s16 classId, s16 value) {
    ControlSlot* slot = FindControlSlot(tmpl, id, classId);
    if (slot == nullptr) return;
    slot->setting = value;
    if (slot->window != nullptr) slot->liveSetting = value;
}

const char* GetControlSlotText(DialogTemplate* tmpl, s16 id, s16 classId) {
    const ControlSlot* slot = FindControlSlot(tmpl, id, classId);
    return slot ? SlotText(*slot) : nullptr;
}

void SetControlSlotText(DialogTemplate* tmpl, s16 id, const char* text, s16 classId) {
    ControlSlot* slot = FindControlSlot(tmpl, id, classId);
    if (slot == nullptr) return;
    // The text is stored first, so the pointer sent below is to the slot's own copy. A null text
    // is stored as empty.
    slot->heldText = std::string(text ? text : "");
    if (slot->window != nullptr) {
        SendMessage(slot->window, REPLACE_TEXT, ToParam(slot->heldText->c_str()), 0);
        SendMessage(slot->window, PAINT_CLIENT, 0, 0);
    }
}

// The classes are tried in this order and the first slot that matches is used. TEXT comes last, so
// a label is written only when no field shares its id. Text boxes, lists and spin buttons gain a
// line; the others have their text replaced.
void SetControlText(Window* dialog, s16 id, const char* text) {
    DialogTemplate* t = TemplateOf(dialog);
    for (s16 cls : {EDITBOX, TEXTBOX, COMBOBOX, LISTBOX, SPINBUTTON, TEXT}) {
        const ControlSlot* slot = FindControlSlot(t, id, cls);
        if (slot == nullptr) continue;
        Window* c = slot->window;
        if (c == nullptr) return;
        switch (cls) {
            case TEXTBOX:
            case LISTBOX:
            case SPINBUTTON: SendMessage(c, APPEND_LINE, ToParam(text), 0); break;
            case EDITBOX:
            case COMBOBOX:
                SendMessage(c, CLEAR_LINES, 0, 0);
                SendMessage(c, APPEND_LINE, ToParam(text), 0);
                if (!(c->attributes & MULTI_LINE)) SendMessage(c, PAINT_CLIENT, 0, 0);
                break;
            default:
                SendMessage(c, CLEAR_LINES, 0, 0);
                SendMessage(c, APPEND_LINE, ToParam(text), 0);
                SendMessage(c, PAINT_CLIENT, 0, 0);
                break;
        }
        return;
    }
}

void GetControlText(Window* dialog, s16 id, char* buffer, s16 length) {
    DialogTemplate* t = TemplateOf(dialog);
    if (buffer == nullptr || length < 0) return;
    for (s16 cls : {EDITBOX, COMBOBOX, TEXTBOX, TEXT}) {
        const ControlSlot* slot = FindControlSlot(t, id, cls);
        if (slot == nullptr || slot->window == nullptr) continue;
        Window* c = slot->window;
        const char* text = TextOf(c) ? TextOf(c) : "";
        switch (cls) {
            case EDITBOX:
            case COMBOBOX: {
                // The first line, as the field's FETCH_TEXT gives it.
                const std::size_t n = std::min<std::size_t>(std::strcspn(text, "\n"), static_cast<std::size_t>(length));
                // The terminator comes on top of length, so the buffer needs length + 1 bytes:
                // "hello" with length 3 stores "hel" and a NUL in the fourth.
                std::memcpy(buffer, text, n);
                buffer[n] = '\0';
                SendMessage(c, FETCH_TEXT, ToParam(buffer), length);
                break;
            }
            case TEXTBOX: {
                const std::size_t n = std::min<std::size_t>(std::strlen(text) + 1, static_cast<std::size_t>(length));
                std::memcpy(buffer, text, n);
                break;
            }
            default: {
                std::size_t n = std::strcspn(text, "\n");
                n = std::min<std::size_t>(n, static_cast<std::size_t>(length));
                std::memcpy(buffer, text, n);
                buffer[n] = '\0';
                break;
            }
        }
        return;
    }
}

// No size goes with the request, so the buffer must have room for the longest line of the list.
void GetListBoxChoice(Window* dialog, char* buffer, s16 id) {
    const ControlSlot* slot = FindControlSlot(TemplateOf(dialog), id, LISTBOX);
    if (slot == nullptr || slot->window == nullptr || buffer == nullptr) return;
    const s16 line = SendMessage(slot->window, QUERY_SELECTION, 0, 0);
    SendMessage(slot->window, COPY_ITEM_TEXT, ToParam(buffer), line);
}

// Drops the typed texts of all recorded templates, after which SlotText gives the template's own
// text again. A template is recorded anew when its dialog is next created.
void FreeDialogTexts() {
    auto& used = Lib().dialogs.UsedTemplates;
    for (DialogTemplate* t : used)
        ForEachSlot(t, [](ControlSlot& s) {
            if (s.classId == EDITBOX || s.classId == COMBOBOX) s.heldText.reset();
            return true;
        });
    used.clear();
    used.shrink_to_fit();
}

// Call this before a recorded template is destroyed, since FreeDialogTexts follows every pointer
// on the list. One that is not listed is no error.
void ForgetTemplate(const DialogTemplate* tmpl) {
    std::erase(Lib().dialogs.UsedTemplates, tmpl);
}

// Does nothing unless the control has the focus, so a control repainted in the background cannot
// pull the caret away.
void PlaceDialogControlCursor(Window* control) {
    if (control == nullptr || control != Lib().FocusWindow) return;
    SendMessage(control, SHOW_CARET, FALSE, 0);
    SendMessage(control, PLACE_CARET, 1, 0);
}

void RepaintSlot(const ControlSlot* slot) {
    if (slot != nullptr && slot->window != nullptr) SendMessage(slot->window, PAINT_CLIENT, 0, 0);
}

}  // namespace textwin
