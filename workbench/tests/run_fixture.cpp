// The run-control fixture's set-up and its screen readers.
#include "run_fixture.h"

#include "breakpoint_commands.h"
#include "context_switch.h"
#include "editor_window.h"
#include "library.h"
#include "output_screen.h"
#include "keys.h"
#include "message_system.h"
#include "messages.h"
#include "program_run.h"
#include "run_control.h"
#include "settings.h"
#include "workbench_host.h"

namespace veskor::workbench::testing {

namespace {

using namespace textwin;

// The accelerators of the run commands, as the menu bar would carry them out.
s16 RunKeysHandler(Window* w, u16 message, Param p1, Param p2) {
    // Returning TRUE marks a run key as handled, so it never reaches CallClassHandler; other keys
    // and other messages fall through to the class's own handling.
    if (message == KEY_PRESS) {
        switch (p1) {
            case KEY_F2: ToggleBreakpoint(); return TRUE;
            case KEY_F7: StepProgram(); return TRUE;
            case KEY_F8: StepOverProgram(); return TRUE;
            case KEY_F9: RunProgram(); return TRUE;
            case KEY_F4: StopProgram(); return TRUE;  // Stop has no key of its own
            default: break;
        }
    }
    return CallClassHandler(w, message, p1, p2);
}

}  // namespace

void RunBackend::ReadInput(std::vector<platform::InputEvent>& out) {
    // Keys read while the program is prepared are dropped, so the key comes again until the
    // statement hook takes it.
    if (breakWhileRunning && InProgramContext() && --readsBeforeBreak < 0) PushKey(kBreakKey, platform::SHIFT_CTRL);
    ScriptedBackend::ReadInput(out);
}

void RunTest::SetUp() {
    ResetWorkbench();
    ResetLibrary();
    SetColorTable(ColorScheme);
    // A fixed clock of 10:05 keeps screen contents independent of when the test runs.
    SetTimeOfDaySource([](int& h, int& m) { h = 10, m = 5; });
    StartMessaging();
    DiscardQueuedMessages();
    // Each marker in the script consumes one check, oldest first. The check is moved out and
    // erased before it is called, so one that leads to another marker finds the next check at the
    // front. The assertion leaves only this lambda, not the test.
    backend_.marker = [this] {
        ASSERT_FALSE(checks_.empty());
        auto check = std::move(checks_.front());
        checks_.erase(checks_.begin());
        check();
    };
    app_ = CreateWindow(APPLICATION, "Veskor 4.1", 0, 0, -1, -1, nullptr, nullptr, RunKeysHandler, 0);
    // The editor fills the application window inside its frame: a width of 80 with a side inset of
    // 1 leaves 78. CreateWindow takes height before width.
    const s16 left = static_cast<s16>(app_->rect.left + SideInset(app_));
    const s16 top = static_cast<s16>(app_->rect.top + TopInset(app_));
    const s16 height = static_cast<s16>(app_->height - TopInset(app_) - BottomInset(app_));
    const s16 width = static_cast<s16>(app_->width - 2 * SideInset(app_));
    editor_ = CreateWindow(EDITOR, nullptr, left, top, height, width, nullptr, app_, SourceEditorHandler,
                           static_cast<u16>(WITH_BORDER | MULTI_LINE | VISIBLE));
    Wb().applWnd = app_;
    Wb().editWnd = editor_;
    SendMessage(editor_, FOCUS, TRUE, 0);
}

void RunTest::TearDown() {
    ResetWorkbench();
    ResetLibrary();
}

void RunTest::Load(std::string_view program) {
    SetTextWithTabFill(editor_, program);
    // Loading a program must not count as an edit by the user.
    editor_->textChanged = 0;
    SendMessage(editor_, PAINT_CLIENT, 0, 0);
}

s16 RunTest::Start(std::string_view program, bool stepped, std::string_view commandText) {
    Load(program);
    WorkbenchState& wb = Wb();
    wb.commandText = commandText;
    // The command comes before BeginRun, which starts the run in the mode chosen here. Pauses read
    // their keys and checks inside ExecuteProgram, so tests queue the script before calling Start.
    if (stepped)
        wb.control.Step();
    else
        wb.control.Run();
    wb.control.BeginRun();
    const s16 value = ExecuteProgram();
    wb.control.EndRun(ProgramInterpreter().errorNumber);
    // Brings the workbench screen back so that the screen readers below see it after the run.
    ShowIdeScreen();
    return value;
}

void RunTest::Script(std::initializer_list<Key> keys) {
    for (const Key& k : keys) backend_.script.push_back(platform::KeyEvent{k.code, k.shift});
}

void RunTest::Check(std::function<void()> check) {
    // The check and its marker are queued together, which keeps the nth marker matched to the nth
    // check however many keys lie between.
    checks_.push_back(std::move(check));
    backend_.script.push_back(platform::KeyEvent{ScriptedBackend::MARKER, 0});
}

u8 RunTest::LineAttribute(s16 line) const {
    const int x = editor_->rect.left + SideInset(editor_);
    const int y = editor_->rect.top + TopInset(editor_) + (line - 1 - editor_->topLine);
    // A cell holds its attribute in the high byte and its character in the low byte, so 0x1741
    // yields 0x17.
    return static_cast<u8>(machine_.Video().Read(x, y) >> 8);
}

u8 RunTest::Colour(ColorIndex index) const {
    const ColorPair c = editor_->colors[index];
    return static_cast<u8>(MakeAttribute(c.fg, c.bg));
}

u8 RunTest::HighlightOnSelected() const {
    // Mixes two pairs: the highlight's foreground on the selection's background.
    return static_cast<u8>(MakeAttribute(editor_->colors[HIGHLIGHT_COLOR].fg, editor_->colors[SELECTED_COLOR].bg));
}

std::string RunTest::ScreenText() const {
    std::string out;
    for (int y = 0; y < machine_.Video().Height(); ++y) {
        for (int x = 0; x < machine_.Video().Width(); ++x)
            out.push_back(static_cast<char>(machine_.Video().Read(x, y) & 0xFF));
        out.push_back('\n');
    }
    return out;
}

}  // namespace veskor::workbench::testing
