// Fixture of the run-control tests: a headless machine whose user types the next scripted
// key each time the workbench waits (so that a pause loop reads the script one key at a time),
// an application window with an editor on its client area holding the program, and a handler
// that turns the run keys into the run commands as the menu bar's accelerators do.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "dialog_fixture.h"
#include "editor.h"
#include "message_box.h"
#include "textbox.h"
#include "video.h"
#include "workbench_state.h"

namespace veskor::workbench::testing {

using textwin::testing::Key;
using textwin::testing::ScriptedBackend;

// The scripted user who also presses the break key while the program runs, when told to.
class RunBackend : public ScriptedBackend {
public:
    // The key is pressed from this many reads of the terminal in the program's context on
    // (the preparation reads a few times and drops keys), at every read until it is off.
    bool breakWhileRunning = false;
    int readsBeforeBreak = 20;
    void ReadInput(std::vector<platform::InputEvent>& out) override;
};

class RunTest : public ::testing::Test {
protected:
    RunTest() : machine_(backend_), installed_(machine_) {}
    void SetUp() override;
    void TearDown() override;

    // The program in the editor (tabs laid out), the cursor on its first line.
    void Load(std::string_view program);
    // Loads the program and runs it as Step (stepped) or Run would, through the workbench's
    // run and its host, without the end that the commands show; the interpreter's result.
    s16 Start(std::string_view program, bool stepped, std::string_view commandText = {});

    void Script(std::initializer_list<Key> keys);
    // Runs `check` when the workbench waits for its next key at this point of the script.
    void Check(std::function<void()> check);

    // The attribute of the first client cell of the editor's text line (1-based), and the
    // attributes the editor's colour pairs make.
    textwin::u8 LineAttribute(s16 line) const;
    textwin::u8 Colour(textwin::ColorIndex index) const;
    textwin::u8 HighlightOnSelected() const;
    std::string ScreenText() const;  // every row, each ended by '\n'

    RunBackend backend_;
    platform::Machine machine_;
    platform::MachineInstallation installed_;
    Window* app_ = nullptr;
    Window* editor_ = nullptr;
    std::vector<std::function<void()>> checks_;
};

}  // namespace veskor::workbench::testing
