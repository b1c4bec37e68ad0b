// The workbench's command table: each command of the menu bar with its title, key, handler,
// the rule that enables it and its help topic.
#include "commands.h"

#include <algorithm>
#include <iterator>

#include "breakpoint_commands.h"
#include "clipboard.h"
#include "dialog.h"
#include "display_dialog.h"
#include "editbox.h"
#include "editor_window.h"
#include "examine_dialog.h"
#include "function_lists.h"
#include "keys.h"
#include "memory_options.h"
#include "message_box.h"
#include "message_system.h"
#include "messages.h"
#include "normal.h"
#include "output_screen.h"
#include "printing.h"
#include "rect.h"
#include "run_control.h"
#include "settings.h"
#include "textbox.h"
#include "watch_window.h"
#include "workbench_handler.h"

namespace veskor::workbench {

using namespace textwin;

namespace {

// ---- when a command can apply

bool TextPresent() {
    const Window* e = Wb().editWnd;
    // The null test comes first because the editor pointer is null once the editor has closed.
    return e != nullptr && TextLength(e) > 0;
}

// True only for the editor itself. The null test on focus matters because editWnd is null while no
// editor exists, and two null pointers would otherwise compare equal.
bool EditorFocused(const Window* focus) {
    return focus != nullptr && focus == Wb().editWnd;
}

// Ignores the focus, so Print, Run and Step stay available while another window, such as the watch
// window, has it.
bool HasText(Window*) {
    return TextPresent();
}
bool MarkedText(Window* focus) {
    // EditorFocused must stand first: it proves focus is not null before HasBlock is handed the
    // window.
    return EditorFocused(focus) && TextPresent() && HasBlock(focus);
}
// Asks for no text in the editor, unlike EditingText, so a paste into an empty editor is possible.
bool ClipboardFull(Window* focus) {
    return EditorFocused(focus) && ClipboardText() != nullptr;
}
bool EditingText(Window* focus) {
    return EditorFocused(focus) && TextPresent();
}
bool Paused(Window*) {
    return Wb().control.Paused();
}
// Switching needs a second window beside the editor, so the watch window's pointer decides.
bool WatchWindowOpen(Window*) {
    return Wb().watchWnd != nullptr;
}
bool BreakpointsSet(Window*) {
    return Wb().breakpoints.Count() != 0;
}

// ---- handlers

// A command carried out without the application window.
template <void (*Action)()>
s16 Do(Window*, Param, Param) {
    Action();
    // TRUE tells that the command was handled, not that it succeeded; an Action returns nothing,
    // so a cancelled dialog looks the same here.
    return TRUE;
}

// "Untitled" is the name LoadSourceFile tests for: it drops the old text, after the question about
// unsaved changes, and reads no file. If that question's save is cancelled or fails, the old text
// stays.
void NewFile() {
    LoadSourceFile("Untitled");
}
// Asks for a name only while the text has none; SaveAs passes true and asks each time.
void Save() {
    SaveSourceFile(false);
}
void SaveAs() {
    SaveSourceFile(true);
}

void About() {
    // The string AboutText returns lives until this whole call ends, so its c_str() stays valid
    // while the dialog uses it.
    ShowMessageDialog(nullptr, "About Veskor", AboutText().c_str(), 1, InfoDialogHandler, "   OK   ", nullptr, ID_OK, 0,
                      TRUE);
}

// The width is a template argument so that each instance is a plain void() function, the form Do
// takes. ID_TAB4, for example, runs Do<SetTabWidth<4>>.
template <s16 Width>
void SetTabWidth() {
    // The width is set before ChangeTabStops, which reads the configured width for the menu and
    // then reloads the editor's text.
    SetTabStopWidth(Width);
    ChangeTabStops();
}

// While a program is paused, Exit only leaves a mark and stops the program. The CLOSE follows from
// RunThenExitWhenPending, once the Run or Step action has returned. With nothing paused, the class
// handler carries the command out at once.
s16 Exit(Window* w, Param id, Param p2) {
    if (Wb().control.Paused()) {
        // Marked before the stop, so that the mark is already there when the stopped run returns.
        Wb().control.SetExitPending();
        StopProgram();
        return TRUE;
    }
    CallClassHandler(w, COMMAND, id, p2);
    return TRUE;
}

// The Exit is tried once: a save cancelled or failed at its question keeps the workbench, and
// the next run ends as any other.
template <void (*Action)()>
s16 RunThenExitWhenPending(Window* w, Param, Param) {
    Action();
    // The CLOSE is posted to the application window only after Action has returned, so the window
    // does not close beneath a run.
    if (Wb().control.TakeExitPending()) PostMessage(w, CLOSE, 0, 0);
    return TRUE;
}

s16 Display(Window* w, Param id, Param p2) {
    WorkbenchState& wb = Wb();
    // Raised for as long as the class handler works on the command, and lowered once it is done.
    wb.displayChanging = true;
    // Both old values are taken before the class handler runs, since the dialog can change them.
    wb.scrollBarsBefore = IsCheckBoxOn(&DisplayTemplate(), ID_SCROLLBARS) ? 1 : 0;
    wb.screenLinesBefore = CurrentConfig().screenLines;
    const s16 result = CallClassHandler(w, COMMAND, id, p2);
    wb.displayChanging = false;
    return result;
}

using M = MenuName;
constexpr bool kSep = true;

// The initialisers are positional and follow CommandRow's field order. Rows stand menu by menu in
// MenuName's order, with the Tabs cascade last. Each row that starts with ITEM_INACTIVE has a
// rule, since without one it would stay as built.
const CommandRow kCommands[] = {
    // menu, separator before, id, title, key, flags, handler, enabled when, help topic
    {M::File, false, ID_NEW, "~New", 0, 0, Do<NewFile>, nullptr, "ID_NEW"},
    {M::File, false, ID_OPEN, "~Open...", 0, 0, Do<OpenSourceFile>, nullptr, "ID_OPEN"},
    {M::File, kSep, ID_SAVE, "~Save", 0, 0, Do<Save>, nullptr, "ID_SAVE"},
    {M::File, false, ID_SAVEAS, "Save ~as...", 0, 0, Do<SaveAs>, nullptr, "ID_SAVEAS"},
    {M::File, kSep, ID_PRINT, "~Print", 0, ITEM_INACTIVE, Do<PrintSource>, HasText, "ID_PRINT"},
    {M::File, false, ID_PRINTSETUP, "P~rinter setup...", 0, 0, Do<PrinterSetup>, nullptr, "ID_PRINTSETUP"},
    {M::File, kSep, ID_DOS, "~DOS", 0, 0, nullptr, nullptr, "ID_DOS"},
    {M::File, false, ID_EXIT, "E~xit", KEY_ALT_X, 0, Exit, nullptr, "ID_EXIT"},

    {M::Edit, false, ID_CUT, "Cu~t", KEY_SHIFT_DEL, ITEM_INACTIVE, nullptr, MarkedText, "ID_CUT"},
    {M::Edit, false, ID_COPY, "~Copy", KEY_CTRL_INS, ITEM_INACTIVE, nullptr, MarkedText, "ID_COPY"},
    {M::Edit, false, ID_PASTE, "~Paste", KEY_SHIFT_INS, ITEM_INACTIVE, nullptr, ClipboardFull, "ID_PASTE"},
    {M::Edit, kSep, ID_DELETETEXT, "~Delete", KEY_DEL, ITEM_INACTIVE, nullptr, MarkedText, "ID_DELETETEXT"},

    {M::View, false, ID_EXAMINE, "~Examine...", 0, ITEM_INACTIVE, Do<ExamineData>, Paused, "ID_EXAMINE"},
    {M::View, false, ID_OUTPUT, "~Output screen", 0, 0, Do<ViewOutputScreen>, nullptr, "ID_OUTPUT"},
    {M::View, false, ID_FUNCTIONLIST, "~Functions", 0, 0, Do<FunctionList>, Paused, "ID_FUNCTIONLIST"},
    {M::View, false, ID_FUNCTIONSTACK, "F~unction history", 0, 0, Do<FunctionHistory>, Paused, "ID_FUNCTIONSTACK"},
    {M::View, false, ID_WATCH, "~Watch window", KEY_F6, ITEM_TOGGLE, Do<ToggleWatchWindow>, nullptr, "ID_WATCH"},
    {M::View, false, ID_SWITCHWINDOW, "~Switch windows", KEY_ALT_F6, 0, Do<FocusNextWindow>, WatchWindowOpen,
     "ID_SWITCHWINDOW"},

    {M::Run, false, ID_RUN, "~Run", KEY_F9, ITEM_INACTIVE, RunThenExitWhenPending<RunProgram>, HasText, "ID_RUN"},
    {M::Run, false, ID_STEP, "~Step", KEY_F7, ITEM_INACTIVE, RunThenExitWhenPending<StepProgram>, HasText, "ID_STEP"},
    {M::Run, false, ID_STEPOVER, "Step ~over", KEY_F8, ITEM_INACTIVE, Do<StepOverProgram>, Paused, "ID_STEPOVER"},
    {M::Run, false, ID_STOP, "Sto~p", 0, ITEM_INACTIVE, Do<StopProgram>, Paused, "ID_STOP"},

    {M::Debug, false, ID_ADDWATCH, "Add a ~watch variable...", KEY_ALT_W, 0, Do<AddWatch>, nullptr, "ID_ADDWATCH"},
    {M::Debug, false, ID_BREAKPOINT, "~Breakpoint on/off", KEY_F2, ITEM_INACTIVE, Do<ToggleBreakpoint>, EditingText,
     "ID_BREAKPOINT"},
    {M::Debug, false, ID_DELBREAKPOINTS, "~Delete all breakpoints", 0, ITEM_INACTIVE, Do<DeleteAllBreakpoints>,
     BreakpointsSet, "ID_DELBREAKPOINTS"},

    {M::Search, false, ID_SEARCH, "~Search...", 0, 0, nullptr, EditingText, "ID_SEARCH"},
    {M::Search, false, ID_REPLACE, "~Replace...", 0, 0, nullptr, EditingText, "ID_REPLACE"},
    {M::Search, false, ID_SEARCHNEXT, "~Next", KEY_F3, 0, nullptr, EditingText, "ID_SEARCHNEXT"},

    {M::Options, false, ID_COMMANDLINE, "~Command line...", 0, 0, Do<CommandLineDialog>, nullptr, "ID_COMMANDLINE"},
    {M::Options, false, ID_DISPLAY, "~Display...", 0, 0, Display, nullptr, "ID_DISPLAY"},
    {M::Options, false, ID_TABS, "~Tabs ( )", 0, ITEM_CASCADED, nullptr, nullptr, "ID_TABS"},
    {M::Options, kSep, ID_MEMORY, "~Memory", 0, 0, Do<MemoryOptions>, nullptr, "ID_MEMORY"},

    {M::Help, false, ID_HELPHELP, "~Help for help...", 0, 0, nullptr, nullptr, "ID_HELPHELP"},
    {M::Help, false, ID_KEYSHELP, "~Keys help...", 0, 0, nullptr, nullptr, "ID_KEYSHELP"},
    {M::Help, false, ID_HELPINDEX, "Help ~index...", 0, 0, nullptr, nullptr, "ID_HELPINDEX"},
    {M::Help, kSep, ID_ABOUT, "~About...", 0, 0, Do<About>, nullptr, "ID_ABOUT"},

    {M::Tabs, false, ID_TAB2, "~2 tab stops", 0, 0, Do<SetTabWidth<2>>, nullptr, "ID_TAB2"},
    {M::Tabs, false, ID_TAB4, "~4 tab stops", 0, 0, Do<SetTabWidth<4>>, nullptr, "ID_TAB4"},
    {M::Tabs, false, ID_TAB6, "~6 tab stops", 0, 0, Do<SetTabWidth<6>>, nullptr, "ID_TAB6"},
    {M::Tabs, false, ID_TAB8, "~8 tab stops", 0, 0, Do<SetTabWidth<8>>, nullptr, "ID_TAB8"},
};

}  // namespace

// The span points into a static array, so it stays valid for the whole run and callers copy
// nothing.
std::span<const CommandRow> Commands() {
    return kCommands;
}

// Takes the first row with the id, so a repeated id would hide the later row. Dialog field ids
// such as ID_VALUE have no row and give nullptr, which callers must expect.
const CommandRow* FindCommand(s16 id) {
    const auto* row =
        std::find_if(std::begin(kCommands), std::end(kCommands), [id](const CommandRow& r) { return r.id == id; });
    return row == std::end(kCommands) ? nullptr : row;
}

}  // namespace veskor::workbench
