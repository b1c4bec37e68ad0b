// Dialog templates and the DIALOG class: a template's slots describe the controls and hold
// their data before, during and after a run; RunDialog turns a template into a dialog window
// with one control per slot and runs it modal or modeless; the control operations find and
// change the controls of a template by command id.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "menus.h"
#include "types.h"
#include "window.h"

namespace textwin {

constexpr int MAX_CONTROL_SLOTS = 31;  // the last one always ends the list

struct ControlSlot {
    const char* title = nullptr;
    s16 left = 0, top = 0;
    s16 height = 0, width = 0;
    s16 classId = 0;             // 0 ends the list
    const char* text = nullptr;  // label in the data ("~" before the hot-key letter)
    s16 commandId = 0;
    const char* helpName = "0";
    s16 setting = 0;      // committed state; for a button 1 = enabled
    s16 liveSetting = 0;  // state while the dialog runs
    Window* window = nullptr;
    // A text committed by OK or given by SetControlSlotText; when present it is the slot's text.
    std::optional<std::string> heldText;
};

struct DialogTemplate {
    const char* helpName = nullptr;
    const char* title = nullptr;
    s16 left = -1, top = -1;
    s16 height = 0, width = 0;
    std::array<ControlSlot, MAX_CONTROL_SLOTS> controls{};
};

// A slot of a template in the data.
ControlSlot MakeSlot(s16 classId, s16 left, s16 top, s16 height, s16 width, s16 commandId, const char* helpName,
                     const char* text = nullptr, s16 setting = 0);

// The slot's current text: the held copy, else the label in the data (may be NULL).
const char* SlotText(const ControlSlot& slot);

s16 RunDialog(Window* parent, DialogTemplate* tmpl, s16 modal, WindowHandler handler);
s16 DialogHandler(Window* w, u16 message, Param p1, Param p2);
s16 DialogControlHandler(Window* w, u16 message, Param p1, Param p2);

// The template of a dialog window, and the template of a control's dialog.
DialogTemplate* TemplateOf(const Window* dialog);
DialogTemplate* TemplateOfControl(const Window* control);

ControlSlot* FindControlSlot(DialogTemplate* tmpl, s16 id, s16 classId);
Window* GetControlWindow(DialogTemplate* tmpl, s16 id);
ControlSlot* FindSlotOfWindow(DialogTemplate* tmpl, const Window* w);
void SetControlSetting(DialogTemplate* tmpl, s16 id, s16 classId, s16 value);
const char* GetControlSlotText(DialogTemplate* tmpl, s16 id, s16 classId);
void SetControlSlotText(DialogTemplate* tmpl, s16 id, const char* text, s16 classId);
void SetControlText(Window* dialog, s16 id, const char* text);
void GetControlText(Window* dialog, s16 id, char* buffer, s16 length);
void GetListBoxChoice(Window* dialog, char* buffer, s16 id);
void FreeDialogTexts();
// Puts the cursor of a focused control inside its brackets (check box, radio and spin button).
void PlaceDialogControlCursor(Window* control);
// Sets the library's hooks that dialogs serve (control cursors, freeing committed texts).
void InstallDialogHooks();

// Runs a copy of `prototype` (each call its own, so that a box opened over another one of the
// same template leaves it alone); a modeless dialog keeps its copy until it closes.
s16 RunDialogCopy(Window* parent, const DialogTemplate& prototype, s16 modal, WindowHandler handler,
                  Window** opened = nullptr);

// Removes a template that is about to go (a per-use copy) from the list of templates run.
void ForgetTemplate(const DialogTemplate* tmpl);

// Radio buttons of a template, grouped by column and unbroken runs of rows.
void SelectRadioButton(DialogTemplate* tmpl, s16 id);
void PushRadioFromClick(DialogTemplate* tmpl, const ControlSlot* slot);
s16 IsRadioButtonOn(DialogTemplate* tmpl, s16 id);
s16 IsCheckBoxOn(DialogTemplate* tmpl, s16 id);

// Sends PAINT_CLIENT to the slot's control while it exists.
void RepaintSlot(const ControlSlot* slot);
// Whether the record is still one of the library's windows.
bool IsLiveWindow(const Window* w);

}  // namespace textwin
