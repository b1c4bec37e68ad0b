// The run commands and how the end of a run is shown.
#include "run_control.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "console.h"
#include "context_switch.h"
#include "editor_window.h"
#include "errors.h"
#include "keys.h"
#include "menus.h"
#include "message_box.h"
#include "message_system.h"
#include "messages.h"
#include "output_screen.h"
#include "program_run.h"
#include "settings.h"
#include "source_lines.h"
#include "watch_window.h"
#include "workbench_host.h"

namespace veskor::workbench {

namespace {

constexpr const char* kTitle = "Veskor";
constexpr const char* kOkButton = "   OK   ";
constexpr std::size_t kPromptBlanks = 36;  // the prompt's characters after its newline
constexpr s16 kCommandFieldWidth = 25;

void Notice(const char* text) {
    textwin::ShowMessageDialog(nullptr, kTitle, text, 1, textwin::InfoDialogHandler, kOkButton, nullptr, textwin::ID_OK,
                               0, textwin::TRUE);
}

void RepaintEditor() {
    if (Window* e = Wb().editWnd) textwin::SendMessage(e, textwin::PAINT_CLIENT, 0, 0);
}

// The editor's textChanged is cleared for the run, so that an edit while paused shows; what
// was changed before the run is put back afterwards.
class ChangedAcrossRun {
public:
    ChangedAcrossRun() {
        if (Window* e = Wb().editWnd) {
            Wb().savedChanged = e->textChanged;
            e->textChanged = 0;
        }
    }
    ~ChangedAcrossRun() {
        if (Window* e = Wb().editWnd) e->textChanged = static_cast<s16>(e->textChanged | Wb().savedChanged);
    }
    ChangedAcrossRun(const ChangedAcrossRun&) = delete;
    ChangedAcrossRun& operator=(const ChangedAcrossRun&) = delete;
};

// One run of the editor's text after Run, Step or Step over started one; its value.
s16 StartRun() {
    Wb().outputStarted = false;
    ChangedAcrossRun changed;
    Wb().control.BeginRun();
    return ExecuteProgram();
}

// A run started by Step or Step over, and how it ended.
void StepRun(bool over) {
    WorkbenchState& wb = Wb();
    FocusEditor();
    if (CheckSourceChanged(textwin::KEY_F7)) return;
    if (!(over ? wb.control.StepOver() : wb.control.Step())) return;  // the paused program steps on
    const s16 value = StartRun();
    const std::int16_t error = ProgramInterpreter().errorNumber;
    wb.control.EndRun(error);
    ShowIdeScreen();
    UpdateWatches();  // the run is over: its values are gone
    if (error != 0) ShowErrorMessage();
    RepaintEditor();
    if (error == 0 && !PostPendingKey()) ShowExitCode(value);
}

}  // namespace

s16 ExecuteProgram() {
    WorkbenchState& wb = Wb();
    interp::Interpreter& in = ProgramInterpreter();
    const textwin::WorkbenchOptions& o = textwin::CurrentOptions();
    in.limits.ProgramSize = o.ProgramSize;
    in.limits.StackItems = o.StackItems;
    in.limits.Variables = o.Variables;
    in.limits.Functions = o.Functions;
    in.limits.DataSpace = o.DataSpace;
    in.limits.SymbolTable = o.SymbolTable;
    in.limits.PrototypeSize = o.PrototypeSize;
    // The program context, and the text of the run kept to tell an edit while paused.
    struct RunScope {
        explicit RunScope(std::string& source) : source_(source) {
            source_ = SourceText();
            SwitchToProgram();
        }
        ~RunScope() {
            SwitchToIde();
            source_.clear();
        }
        std::string& source_;
    } scope(wb.runSource);
    return workbench::ExecuteProgram(in, wb.redirection, wb.runSource, wb.fileName.value_or(std::string()),
                                     wb.commandText);
}

void RunProgram() {
    WorkbenchState& wb = Wb();
    FocusEditor();
    if (CheckSourceChanged(textwin::KEY_F9)) return;
    if (wb.control.Paused()) {
        // The paused program goes on at full speed with its output screen up.
        BeginConsoleIo();
        wb.control.Run();
        return;
    }
    wb.control.Run();
    const s16 value = StartRun();
    const std::int16_t error = ProgramInterpreter().errorNumber;
    const bool endedStepped = wb.control.Paused();
    const RunEnd end = wb.control.EndRun(error);
    if (endedStepped) RepaintEditor();
    if (end.promptReturn) PromptReturn();
    ShowIdeScreen();
    UpdateWatches();  // the run is over: its values are gone
    if (error != 0)
        ShowErrorMessage();
    else if (!PostPendingKey())
        ShowExitCode(value);
}

void StepProgram() {
    StepRun(false);
}

void StepOverProgram() {
    StepRun(true);
}

void StopProgram() {
    const s16 line = Wb().control.Stop();
    // The line loses its current-line colour; a breakpoint there keeps its own.
    if (line != 0 && IsLineVisible(line)) ShowSourceLine(line);
    FocusEditor();
}

void CommandLineDialog() {
    WorkbenchState& wb = Wb();
    char buffer[kCommandTextLimit + 1] = {};
    std::strncpy(buffer, wb.commandText.c_str(), kCommandTextLimit);
    if (textwin::AskForText(wb.applWnd, kTitle, "Command line:", buffer, static_cast<s16>(kCommandTextLimit),
                            kCommandFieldWidth))
        wb.commandText = buffer;
}

void ShowErrorMessage() {
    interp::Interpreter& in = ProgramInterpreter();
    const std::int16_t n = in.errorNumber;
    // The redirection errors come before the program starts: the position is an old one.
    const bool inProgram = n != interp::kStdinRedirectionError && n != interp::kStdoutRedirectionError;
    if (!Wb().control.Evaluating() && in.ctx.Curfile == 0 && inProgram && in.ctx.Curline > 0) {
        FocusEditor();
        ScrollToLine(in.ctx.Curline);
        PlaceCaretOnLine(in.ctx.Curline);
    }
    std::string text = in.errorText;
    text += in.errorMessage.empty() ? std::string(interp::ErrorMessage(n)) : in.errorMessage;
    textwin::SoundBeep();
    textwin::ShowMessageDialog(nullptr, "Error", text.c_str(), 1, textwin::ErrorDialogHandler, kOkButton, nullptr,
                               textwin::ID_OK, 0, textwin::TRUE);
    in.errorNumber = 0;
}

void PromptReturn() {
    ProgramConsole& console = Wb().console;
    console.WriteText(kReturnPrompt);
    textwin::ReadKey();
    console.WriteText("\r" + std::string(kPromptBlanks, ' '));
}

void ShowExitCode(int code) {
    char text[50];
    std::snprintf(text, sizeof text, "Program terminated: code %d", code);
    Notice(text);
}

bool CheckSourceChanged(u16 key) {
    WorkbenchState& wb = Wb();
    Window* e = wb.editWnd;
    if (!wb.control.Paused() || e == nullptr) return false;
    // Saving the edited text clears textChanged: the text itself tells.
    if (e->textChanged == 0 && SourceText() == wb.runSource) return false;
    Notice(kSourceChanged);
    const s16 line = wb.control.StepLine();
    wb.control.RefuseChangedSource(true, key);
    if (line != 0 && IsLineVisible(line)) ShowSourceLine(line);
    FocusEditor();
    return true;
}

bool PostPendingKey() {
    WorkbenchState& wb = Wb();
    const u16 key = wb.control.TakePendingKey();
    if (key == 0) return false;
    RepaintEditor();
    textwin::PostMessage(wb.editWnd, textwin::KEY_PRESS, key, 0);
    return true;
}

}  // namespace veskor::workbench
