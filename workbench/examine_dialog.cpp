// The Examine dialog: a data item's value line, and an assignment to it. The paused
// program's state is saved while the dialog is open and every evaluation in it is guarded,
// so that an error shows the error box and leaves the program and the dialog as they were.
#include "examine_dialog.h"

#include <optional>
#include <string>

#include "commands.h"
#include "classes.h"
#include "console.h"
#include "evaluation.h"
#include "message_system.h"
#include "messages.h"
#include "run_control.h"
#include "value_format.h"
#include "watch_window.h"

namespace veskor::workbench {

using namespace textwin;

namespace {

constexpr s16 kItemLength = 30;  // characters of the item and the Modify texts

// What one run of the dialog holds: the saved state of the paused program, the Modify
// field's own handler and whether the item shown last is an object.
struct ExamineSession {
    std::optional<EvalContext> saved;
    WindowHandler fieldHandler = nullptr;
    bool modifiable = false;
};
ExamineSession* session = nullptr;  // set while ExamineData runs the dialog

DialogTemplate MakeExamineDB() {
    DialogTemplate t;
    t.helpName = "ExamineDB";
    t.title = "Examine";
    t.left = -1;
    t.top = -1;
    t.height = 11;
    t.width = 50;
    t.controls[0] = MakeSlot(TEXT, 1, 1, 1, 10, ID_EXAMINE, "ID_EXAMINE", "Data ~item:");
    t.controls[1] = MakeSlot(EDITBOX, 12, 1, 1, 30, ID_EXAMINE, "ID_EXAMINE");
    t.controls[2] = MakeSlot(TEXT, 1, 3, 1, 6, 0, "0", "Value:");
    t.controls[3] = MakeSlot(TEXT, 12, 3, 1, 30, ID_VALUE, "ID_VALUE");
    t.controls[4] = MakeSlot(TEXT, 1, 5, 1, 7, ID_CHANGE, "ID_CHANGE", "~Modify:");
    t.controls[5] = MakeSlot(EDITBOX, 12, 5, 1, 30, ID_CHANGE, "ID_CHANGE");
    t.controls[6] = MakeSlot(BUTTON, 15, 7, 1, 8, ID_OK, "ID_OK", "   ~OK   ", 1);
    t.controls[7] = MakeSlot(BUTTON, 25, 7, 1, 8, ID_CANCEL, "ID_CANCEL", " ~Cancel ", 1);
    return t;
}

std::string FieldText(Window* dialog, s16 id) {
    char text[kItemLength + 1] = {};
    GetControlText(dialog, id, text, kItemLength);
    return text;
}

// A failed evaluation: an interpreter error goes to the error box; a call that left the
// evaluation otherwise (exit, longjmp) has no message, and the value shows as unknown.
void ReportFailure(Window* dialog, const EvaluationResult& r, const std::string& item) {
    if (r.error > 0) {
        interp::Interpreter& in = *Wb().interp;
        in.errorNumber = r.error;
        in.errorMessage = r.errorMessage;
        ShowErrorMessage();
        return;
    }
    SoundBeep();
    SetControlText(dialog, ID_VALUE, (item + " ??").c_str());
}

s16 AcceptItem(Window* dialog, Param p1, Param p2) {
    const std::string item = FieldText(dialog, ID_EXAMINE);
    if (item.empty()) return DialogHandler(dialog, COMMAND, p1, p2);
    if (item == Wb().lastExamined) {
        const std::string value = FieldText(dialog, ID_CHANGE);
        if (!value.empty()) {
            interp::Interpreter& in = *Wb().interp;
            const EvaluationResult r = Guarded(in, &Wb().control, [&] { ModifyData(in, item, value); });
            if (!r.ok()) {
                ReportFailure(dialog, r, item);
                return TRUE;
            }
        }
        return DialogHandler(dialog, COMMAND, p1, p2);
    }
    Wb().lastExamined = item;
    if (ShowExamineValue(dialog) && session != nullptr && session->modifiable) {
        const ControlSlot* field = FindControlSlot(TemplateOf(dialog), ID_CHANGE, EDITBOX);
        if (field != nullptr && field->window != nullptr) SendMessage(field->window, FOCUS, TRUE, 0);
    }
    return TRUE;
}

void PrepareFields(Window* dialog) {
    DialogTemplate* t = TemplateOf(dialog);
    for (const s16 id : {ID_EXAMINE, ID_CHANGE}) {
        const ControlSlot* slot = FindControlSlot(t, id, EDITBOX);
        if (slot == nullptr || slot->window == nullptr) continue;
        SendMessage(slot->window, TEXT_LIMIT, kItemLength, 0);
        SendMessage(slot->window, CLEAR_LINES, 0, 0);
        if (id == ID_CHANGE && session != nullptr) {
            session->fieldHandler = slot->window->handler;
            slot->window->handler = ModifyFieldHandler;
        }
    }
}

}  // namespace

DialogTemplate& ExamineDB() {
    static DialogTemplate t = MakeExamineDB();
    return t;
}

void ExamineData() {
    WorkbenchState& wb = Wb();
    if (wb.interp == nullptr || !wb.interp->runActive || session != nullptr) return;
    ExamineSession running;
    session = &running;
    struct Leave {
        ~Leave() { session = nullptr; }
    } leave;
    RunDialog(wb.applWnd, &ExamineDB(), TRUE, ExamineHandler);
}

bool ShowExamineValue(Window* dialog) {
    const std::string item = FieldText(dialog, ID_EXAMINE);
    interp::Interpreter& in = *Wb().interp;
    FormattedValue value;
    const EvaluationResult r = Guarded(in, &Wb().control, [&] { value = FormatValue(in, item); });
    if (session != nullptr) session->modifiable = r.ok() && value.modifiable;
    if (!r.ok()) {
        ReportFailure(dialog, r, item);
        return false;
    }
    SetControlText(dialog, ID_VALUE, value.line.c_str());
    return true;
}

s16 ExamineHandler(Window* dialog, u16 message, Param p1, Param p2) {
    switch (message) {
        case CREATED: {
            if (session != nullptr) session->saved.emplace(*Wb().interp, &Wb().control);
            DialogHandler(dialog, message, p1, p2);
            PrepareFields(dialog);
            Wb().lastExamined.clear();
            if (session != nullptr) session->modifiable = false;
            return TRUE;
        }
        case COMMAND:
            if (p1 == ID_OK && p2 == 0) return AcceptItem(dialog, p1, p2);
            break;
        case CLOSE:
            if (!p1) break;
            if (session != nullptr) session->saved.reset();
            UpdateWatches();
            break;
        default: break;
    }
    return DialogHandler(dialog, message, p1, p2);
}

s16 ModifyFieldHandler(Window* w, u16 message, Param p1, Param p2) {
    if (message == FOCUS && p1 && (session == nullptr || !session->modifiable)) return FALSE;
    const WindowHandler own =
        session != nullptr && session->fieldHandler != nullptr ? session->fieldHandler : DialogControlHandler;
    return own(w, message, p1, p2);
}

}  // namespace veskor::workbench
