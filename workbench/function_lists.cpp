// The Functions and Function history dialogs of a paused program.
#include "function_lists.h"

#include <algorithm>

#include "commands.h"
#include "errors.h"
#include "menus.h"
#include "message_system.h"
#include "messages.h"
#include "source_lines.h"

namespace veskor::workbench {

using textwin::Param;

namespace {

// The title is left unset here, since the one template serves both dialogs and RunFunctionDialog
// writes the title before each run.
textwin::DialogTemplate MakeFunctionStack() {
    using namespace textwin;
    DialogTemplate t;
    t.helpName = "FunctionStackDB";
    t.height = 15;
    t.width = 32;
    const ControlSlot slots[] = {
        MakeSlot(LISTBOX, 1, 1, 9, 28, ID_FUNCSTACK, "ID_FUNCSTACK"),
        MakeSlot(BUTTON, 1, 11, 1, 8, ID_OK, "ID_OK", "   ~OK   ", 1),
        MakeSlot(BUTTON, 11, 11, 1, 8, ID_CANCEL, "ID_CANCEL", " ~Cancel ", 1),
        MakeSlot(BUTTON, 21, 11, 1, 8, ID_HELP, "ID_HELP", "  ~Help  ", 1),
    };
    std::copy(std::begin(slots), std::end(slots), t.controls.begin());
    return t;
}

// The dialog's list; its absence is a fault of the template.
Window* FunctionListWindow(Window* dialog, int line) {
    const textwin::ControlSlot* slot =
        textwin::FindControlSlot(textwin::TemplateOf(dialog), ID_FUNCSTACK, textwin::LISTBOX);
    Window* list = slot != nullptr ? slot->window : nullptr;
    if (list == nullptr) interp::AssertFailed("lwnd != NULL", "debugger", line);
    return list;
}

// The mode must be stored before RunDialog, because FunctionStackHandler reads it from the shared
// state both when it fills the list and when OK is chosen.
void RunFunctionDialog(bool history, const char* title) {
    Wb().historyMode = history;
    textwin::DialogTemplate& t = FunctionStackTemplate();
    t.title = title;
    textwin::RunDialog(Wb().applWnd, &t, textwin::TRUE, FunctionStackHandler);
}

}  // namespace

// The names are copied, but each record pointer refers to the interpreter's own data, so a result
// must not be kept beyond it. A null interpreter or one without areas gives an empty list.
std::vector<ListedFunction> ListedFunctions(const interp::Interpreter* in, bool history) {
    std::vector<ListedFunction> out;
    if (in == nullptr || !in->AreasAllocated()) return out;
    auto add = [&](const interp::FunctionRecord* f) {
        if (f == nullptr) return;
        if (const std::string* name = in->identifiers.Name(f->Id)) out.push_back({f, *name});
    };
    if (history) {
        // A recursive function is listed once per active call: with main calling f and f calling
        // itself, the list reads f, f, main.
        for (const interp::FunctionFrame* frame = in->ctx.Curfunc; frame != nullptr; frame = frame->Prev)
            add(frame->Function);
    } else {
        const interp::FunctionRecord* table = in->areas.functions.get();
        // Skipped entries make list positions differ from table indexes: if entry 0 is a library
        // function and entry 1 is main, main is listed at position 0.
        for (std::size_t i = 0; i < in->areas.nextFunction; ++i)
            if (table[i].LibraryCode == 0) add(&table[i]);
    }
    return out;
}

// Built on the first call and then kept in the workbench state, so later calls return the same
// object, including changes made to it.
textwin::DialogTemplate& FunctionStackTemplate() {
    auto& t = Wb().functionStackDialog;
    if (!t) t = std::make_unique<textwin::DialogTemplate>(MakeFunctionStack());
    return *t;
}

s16 FunctionStackHandler(Window* w, u16 message, Param p1, Param p2) {
    using namespace textwin;
    switch (message) {
        case DIALOG_START: {
            Window* list = FunctionListWindow(w, 411);
            SendMessage(list, CLEAR_LINES, 0, 0);
            for (const ListedFunction& f : ListedFunctions(Wb().interp.get(), Wb().historyMode))
                SendMessage(list, APPEND_LINE, ToParam(f.name.c_str()), 0);
            SendMessage(list, PAINT_CLIENT, 0, 0);
            break;
        }
        case COMMAND:
            if (p1 == ID_OK && p2 == 0) {
                // The choice is the n-th name shown, so that it is the one the user saw.
                const s16 n = SendMessage(FunctionListWindow(w, 434), QUERY_SELECTION, 0, 0);
                const auto listed = ListedFunctions(Wb().interp.get(), Wb().historyMode);
                // A negative or too large selection moves nothing, nor does a function whose File
                // is not 0. In each case the command still goes on to DialogHandler.
                if (n >= 0 && static_cast<std::size_t>(n) < listed.size() &&
                    listed[static_cast<std::size_t>(n)].record->File == 0) {
                    const s16 line = listed[static_cast<std::size_t>(n)].record->Line;
                    ScrollToLine(line);
                    PlaceCaretOnLine(line);
                }
            } else if (p1 == ID_FUNCSTACK && p2 == CHOOSE_ITEM) {
                // Choosing a list item acts as OK by sending that command back through the dialog.
                // Returning at once keeps the list's own message from reaching DialogHandler as
                // well.
                SendMessage(w, COMMAND, ID_OK, 0);
                return TRUE;
            }
            break;
        default: break;
    }
    return DialogHandler(w, message, p1, p2);
}

void FunctionHistory() {
    RunFunctionDialog(true, "Function History");
}

void FunctionList() {
    RunFunctionDialog(false, "Function List");
}

}  // namespace veskor::workbench
