// Running out of memory in the workbench on the headless backend: each action is run once for
// every allocation it makes, that allocation failing (through the window library's checked
// routines, or through the C++ library), until it runs without a shortage. Every shortage
// shows the out-of-memory box, the action is given up, and the workbench goes on whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>

#include "allocation.h"
#include "busy_indicator.h"
#include "classes.h"
#include "clipboard.h"
#include "commands.h"
#include "dialog_fixture.h"
#include "editbox.h"
#include "editor.h"
#include "editor_window.h"
#include "failing_new.h"
#include "library.h"
#include "main_menu.h"
#include "menus.h"
#include "message_system.h"
#include "messages.h"
#include "normal.h"
#include "settings.h"
#include "textbox.h"
#include "window.h"
#include "workbench_handler.h"
#include "workbench_state.h"

namespace veskor::workbench {
namespace {

using namespace textwin;
using textwin::testing::Key;
using textwin::testing::ScriptedBackend;
namespace fs = std::filesystem;

// Answers the out-of-memory box with Enter, counting it, and types the scripted keys only while
// a dialog is open: keys meant for a dialog that never opened reach nothing else. Once they
// are typed, Esc follows while a dialog stays open.
class ShortageBackend : public ScriptedBackend {
public:
    const platform::CellBuffer* video = nullptr;
    int boxes = 0;

    void WaitForInput(std::chrono::nanoseconds timeout) override {
        const veskor::testing::UncountedNew uncounted;
        if (BoxShown()) {
            ++boxes;
            PushKey(KEY_ENTER);
            return;
        }
        if (!InDialog()) return HeadlessBackend::WaitForInput(timeout);
        // The box may have taken a key typed ahead for the dialog: Esc then closes it.
        if (script.empty()) return PushKey(KEY_ESC);
        ScriptedBackend::WaitForInput(timeout);
    }

private:
    bool BoxShown() const {
        std::string row;
        for (int x = 31; x < 47; ++x) row.push_back(static_cast<char>(video->Read(x, 12) & 0xFF));
        return row == " Out of Memory! ";
    }
    static bool InDialog() {
        for (Window* w : LiveWindows())
            if (ClassDerivesFrom(w, DIALOG)) return true;
        return false;
    }
};

enum class Shortage { Checked, Library };

class OutOfMemoryTest : public ::testing::TestWithParam<Shortage> {
protected:
    OutOfMemoryTest() : machine_(backend_), installed_(machine_) {}

    void SetUp() override {
        ResetWorkbench();
        ResetLibrary();
        ResetMainMenu();
        SetColorTable(ColorScheme);
        SetTimeOfDaySource([](int& h, int& m) { h = 10, m = 5; });
        backend_.video = &machine_.Video();
        StartMessaging();
        DiscardQueuedMessages();
        InstallDialogHooks();
        CreateWorkbenchWindows();
        editor_ = Wb().editWnd;
        app_ = Wb().applWnd;
        dir_ = fs::temp_directory_path() / ("wboom-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ::chdir(dir_.c_str());
        Drain();
    }

    void TearDown() override {
        Disarm();
        action = nullptr;
        ResetWorkbench();
        ResetLibrary();
        ResetMainMenu();
        ::chdir("/");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void Drain() {
        for (int i = 0; i < 60; ++i) DispatchEvents();
    }
    // A window of the test's own, hidden under the status bar, runs an action from the loop.
    // The status bar is made anew by some commands (the Display dialog): so is the runner.
    Window* Runner() {
        for (Window* w : LiveWindows())
            if (w == runner_) return runner_;
        runner_ = CreateWindow(
            NORMAL, nullptr, 0, 0, 1, 1, nullptr, app_->statusBarWindow,
            [](Window* w, u16 m, Param p1, Param p2) -> s16 {
                if (m == COMMAND && p1 == kRun && action) return action(), TRUE;
                return NormalHandler(w, m, p1, p2);
            },
            0);
        return runner_;
    }
    void Arm(long n) {
        if (GetParam() == Shortage::Checked)
            FailAllocationAfter(n);
        else
            veskor::testing::FailNthNew(n);
    }
    // Whether the armed allocation came; the switch is off afterwards.
    bool Disarm() {
        const bool checkedCame = DisarmAllocationFailure();
        const bool came = GetParam() == Shortage::Checked ? checkedCame : veskor::testing::NthNewFailed();
        veskor::testing::FailNthNew(0);
        return came;
    }
    // Runs `step` from the message loop with its nth allocation failing, for n = 1, 2, ...
    // until a run comes through without a shortage; `check` looks at the workbench after each.
    // Answers how many runs ran short.
    int EveryShortage(const std::function<void()>& step, const std::vector<Key>& keys,
                      const std::function<void(bool shortage)>& check) {
        int shortages = 0;
        for (long n = 1; n < 5000; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n));
            backend_.script.clear();
            for (const Key& k : keys) backend_.script.push_back(platform::KeyEvent{k.code, k.shift});
            backend_.boxes = 0;
            action = step;
            PostMessage(Runner(), COMMAND, kRun, 0);
            Arm(n);
            try {
                Drain();
            } catch (const platform::HeadlessStarved&) {
                Disarm();
                ADD_FAILURE() << "the workbench waits for a key no one types: "
                              << (FocusedWindow() && FocusedWindow()->title ? *FocusedWindow()->title : "");
                return shortages;
            }
            const bool shortage = Disarm();
            Drain();
            backend_.script.clear();
            EXPECT_EQ(backend_.boxes, shortage ? 1 : 0) << "the box shows for every shortage, and only then";
            ExpectWhole();
            check(shortage);
            if (::testing::Test::HasFailure()) return shortages;
            if (!shortage) return shortages;
            ++shortages;
        }
        ADD_FAILURE() << "the action never ran through";
        return shortages;
    }
    // The workbench after a shortage: its windows live, no dialog or box left, the keyboard
    // and mouse free, the editor taking keys.
    void ExpectWhole() {
        ASSERT_EQ(ApplicationWindow(), app_);
        ASSERT_EQ(Wb().editWnd, editor_);
        EXPECT_NE(app_->statusBarWindow, nullptr);
        for (Window* w : LiveWindows())
            EXPECT_FALSE(ClassDerivesFrom(w, DIALOG))
                << "a dialog is left: " << w->title.value_or("") << " state " << w->sizeState;
        EXPECT_EQ(KeyboardCaptureHolder(), nullptr);
        EXPECT_EQ(MouseCaptureHolder(), nullptr);
        EXPECT_FALSE(IsBusy());
        EXPECT_FALSE(OutOfMemoryReportShown());
        EXPECT_EQ(OpenPopDownMenu(), nullptr);
    }
    std::string Text() const { return std::string(TextOf(editor_), TextLength(editor_)); }

    static constexpr Param kRun = 0x7F01;
    static inline std::function<void()> action;

    ShortageBackend backend_;
    platform::Machine machine_;
    platform::MachineInstallation installed_;
    Window* app_ = nullptr;
    Window* editor_ = nullptr;
    Window* runner_ = nullptr;
    fs::path dir_;
};

// Opening a dialog: the file dialog, the Display dialog and the watch's input box, each closed
// again with Esc when it comes up.
TEST_P(OutOfMemoryTest, OpeningADialog) {
    for (const Param command : {Param{ID_OPEN}, Param{ID_DISPLAY}, Param{ID_ADDWATCH}}) {
        SCOPED_TRACE("command " + std::to_string(command));
        const std::string before = "int main() { return 0; }\n";
        ASSERT_TRUE(SetTextWithTabFill(editor_, before));
        editor_->textChanged = FALSE;
        const int shortages = EveryShortage([command] { SendMessage(Wb().applWnd, COMMAND, command, 0); }, {{KEY_ESC}},
                                            [&](bool) { EXPECT_EQ(Text(), before); });
        if (GetParam() == Shortage::Library) {
            EXPECT_GT(shortages, 0) << "the dialog allocates";
        }
    }
}

TEST_P(OutOfMemoryTest, LoadingAFile) {
    std::string bytes;
    for (int i = 0; i < 400; ++i) bytes += "int line" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    const fs::path file = dir_ / "big.c";
    std::ofstream(file, std::ios::binary) << bytes;
    const int shortages = EveryShortage([file] { LoadSourceFile(file.string()); }, {},
                                        [&](bool shortage) {
                                            if (!shortage) {
                                                EXPECT_EQ(Wb().fileName.value_or(""), file.string());
                                            }
                                            // Never a part of the file under its name, where a Save would write it
                                            // over.
                                            if (Wb().fileName) {
                                                EXPECT_EQ(Text(), bytes) << "the file under its name is whole";
                                            } else {
                                                EXPECT_TRUE(Text().empty()) << Text().size() << " bytes kept untitled";
                                            }
                                            for (Window* w : LiveWindows())
                                                EXPECT_NE(w->handler, &BusyIndicatorHandler)
                                                    << "the busy indicator is left";
                                            editor_->textChanged = FALSE;
                                        });
    if (GetParam() == Shortage::Library) {
        EXPECT_GT(shortages, 0);
    }
}

TEST_P(OutOfMemoryTest, CopyingALargeBlock) {
    std::string bytes;
    for (int i = 0; i < 600; ++i) bytes += "/* a line of text to copy, number " + std::to_string(i) + " */\n";
    ASSERT_TRUE(SetTextWithTabFill(editor_, bytes));
    editor_->textChanged = FALSE;
    SendMessage(editor_, FOCUS, TRUE, 0);
    const auto copy = [this] {
        editor_->markBeginLine = 0, editor_->markBeginColumn = 0;
        editor_->markEndLine = 599, editor_->markEndColumn = 30;
        SendMessage(editor_, COMMAND, ID_COPY, 0);
    };
    copy();
    const std::string block(ClipboardText(), ClipboardSize());
    ASSERT_GT(block.size(), 20000u);
    FreeClipboard();
    const int shortages = EveryShortage(copy, {}, [&](bool shortage) {
        EXPECT_EQ(Text(), bytes);
        const std::string clip = ClipboardText() ? std::string(ClipboardText(), ClipboardSize()) : "";
        if (!shortage) {
            EXPECT_EQ(clip, block);
        } else {
            EXPECT_TRUE(clip.empty() || clip == block) << "the clipboard holds a part: " << clip.size();
        }
    });
    if (GetParam() == Shortage::Library) {
        EXPECT_GT(shortages, 0);
    }
}

TEST_P(OutOfMemoryTest, AddingAWatch) {
    const int shortages =
        EveryShortage([] { SendMessage(Wb().applWnd, COMMAND, ID_ADDWATCH, 0); }, {{'n'}, {KEY_ENTER}},
                      [&](bool shortage) {
                          auto& list = Wb().watches.expressions;
                          if (!shortage) {
                              EXPECT_EQ(list, std::vector<std::string>{"n"});
                          }
                          EXPECT_LE(list.size(), 1u);
                          list.clear();
                      });
    if (GetParam() == Shortage::Library) {
        EXPECT_GT(shortages, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Shortages, OutOfMemoryTest, ::testing::Values(Shortage::Checked, Shortage::Library),
                         [](const auto& info) { return info.param == Shortage::Checked ? "Checked" : "Library"; });

}  // namespace
}  // namespace veskor::workbench
