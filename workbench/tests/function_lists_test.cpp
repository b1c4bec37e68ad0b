// The Function History and Function List dialogs over a paused program: the names each
// lists and in what order, the record behind each line, and the dialogs outside a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "classes.h"
#include "editor.h"
#include "editor_window.h"
#include "function_lists.h"
#include "message_system.h"
#include "messages.h"
#include "paused_tools.h"

namespace veskor::workbench {
namespace {

using testing::LineOf;
using textwin::testing::Key;

const std::string kCalls = std::string(testing::kDeclarations) +
                           "int f(int x) {\n"
                           "    return x + 1; /* in f */\n"
                           "}\n"
                           "int g(int y) {\n"
                           "    return f(y) * 2;\n"
                           "}\n"
                           "int main() {\n"
                           "    printf(\"%d\\n\", g(3));\n"
                           "    return 0;\n"
                           "}\n";

const std::string kThree = std::string(testing::kDeclarations) +
                           "int sum(int a, int b) { return a + b; }\n"
                           "void report(int v) {\n"
                           "    printf(\"%d\\n\", v); /* in report */\n"
                           "}\n"
                           "int main() {\n"
                           "    report(sum(2, 3));\n"
                           "    return 0;\n"
                           "}\n";

class FunctionListsTest : public testing::PausedToolsTest {
protected:
    struct Seen {
        std::string title;
        std::vector<std::string> lines;  // the list's lines
        std::vector<std::string> rows;   // what the list shows on the screen
    };
    // Runs the dialog, reads it once it shows and ends it with the keys.
    Seen RunDialog(void (*dialog)(), const std::string& title, std::vector<Key> keys) {
        Seen seen;
        WhenShown(title, [this, &seen, keys] {
            textwin::ControlSlot& slot = FunctionStackTemplate().controls[0];
            Window* list = slot.window;
            seen.title = list->parent->title.value_or("");
            for (s16 i = 0; i < list->lineCount; ++i) {
                char text[132] = {};
                textwin::SendMessage(list, textwin::COPY_ITEM_TEXT, textwin::ToParam(text), i);
                seen.lines.push_back(text);
            }
            for (s16 r = 1; r <= 3; ++r) seen.rows.push_back(WindowRow(list, r).substr(1, 6));
            Script(keys);
        });
        dialog();
        EXPECT_TRUE(AllShown()) << title;
        return seen;
    }
};

TEST_F(FunctionListsTest, TheHistoryListsTheActiveCallsInnermostFirst) {
    Seen seen;
    struct Definition {
        std::string name;
        int file, line;
    };
    std::vector<Definition> listed;  // copied at the pause: the records go with the run
    EXPECT_EQ(RunToPause(kCalls, "/* in f */",
                         [&](interp::Interpreter& in) {
                             seen = RunDialog(FunctionHistory, "Function History", {Key{textwin::KEY_ESC}});
                             for (const ListedFunction& f : ListedFunctions(&in, true))
                                 listed.push_back({f.name, f.record->File, f.record->Line});
                         }),
              0);
    EXPECT_EQ(pauses_, 1);
    EXPECT_EQ(seen.title, "Function History");
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"f", "g", "main"}));
    EXPECT_EQ(seen.rows, (std::vector<std::string>{"f     ", "g     ", "main  "}));
    // Each line stands for the function's definition, not for the call.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].line, LineOf(kCalls, "int f("));
    EXPECT_EQ(listed[1].line, LineOf(kCalls, "int g("));
    EXPECT_EQ(listed[2].line, LineOf(kCalls, "int main("));
    for (const Definition& f : listed) EXPECT_EQ(f.file, 0) << f.name;
    EXPECT_TRUE(Wb().historyMode);
}

TEST_F(FunctionListsTest, TheListShowsTheProgramsOwnFunctionsInTheOrderOfTheirFirstMention) {
    Seen seen;
    RunToPause(kThree, "/* in report */",
               [&](interp::Interpreter&) { seen = RunDialog(FunctionList, "Function List", {Key{textwin::KEY_ESC}}); });
    EXPECT_EQ(seen.title, "Function List");
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"sum", "report", "main"}));
    EXPECT_FALSE(Wb().historyMode);
}

TEST_F(FunctionListsTest, OkAndADoubleChoiceCloseTheDialogWithTheLineChosen) {
    // Down and Enter choose the second line (CHOOSE_ITEM turns into OK); Tab to the OK
    // button and Enter do the same; Esc cancels.
    const std::vector<std::vector<Key>> endings = {
        {Key{textwin::KEY_DOWN}, Key{textwin::KEY_ENTER}},
        {Key{textwin::KEY_DOWN}, Key{textwin::KEY_TAB}, Key{textwin::KEY_ENTER}},
        {Key{textwin::KEY_ESC}},
    };
    RunToPause(kCalls, "/* in f */", [&](interp::Interpreter&) {
        for (const auto& keys : endings) {
            RunDialog(FunctionHistory, "Function History", keys);
            EXPECT_FALSE(ScreenHas("Function History"));
            EXPECT_EQ(FunctionStackTemplate().controls[0].window, nullptr);
        }
    });
    EXPECT_EQ(pauses_, 1);
}

TEST_F(FunctionListsTest, OutsideARunBothListsAreEmpty) {
    EXPECT_TRUE(ListedFunctions(nullptr, true).empty());
    EXPECT_TRUE(ListedFunctions(Wb().interp.get(), false).empty());
    RunToPause(kCalls, "/* in f */", [](interp::Interpreter&) {});
    // The run released its tables.
    EXPECT_TRUE(ListedFunctions(Wb().interp.get(), true).empty());
    EXPECT_TRUE(ListedFunctions(Wb().interp.get(), false).empty());
    const Seen seen = RunDialog(FunctionList, "Function List", {Key{textwin::KEY_ESC}});
    EXPECT_TRUE(seen.lines.empty());
}

// OK with a name puts the editor's cursor on the line of that function's definition when
// the edited text defines it; a function of an included file and Cancel leave it alone.
class FunctionChoiceTest : public FunctionListsTest {
protected:
    void SetUp() override {
        FunctionListsTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("h-wbtools-include-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / "helper.h") << "int helper(int v)\n{\n    return v;\n}\n";
        // A quoted include name is looked for as written, from the working directory.
        previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        program_ = "#include \"helper.h\"\n" + kCalls;
        Window* app = Wb().applWnd;
        editor_ =
            textwin::CreateWindow(textwin::EDITOR, nullptr, 1, 2, 20, 78, nullptr, app, SourceEditorHandler,
                                  static_cast<u16>(textwin::WITH_BORDER | textwin::MULTI_LINE | textwin::VISIBLE));
        Wb().editWnd = editor_;
        textwin::SetTextWithTabFill(editor_, program_);
        textwin::SendMessage(editor_, textwin::FOCUS, textwin::TRUE, 0);
    }
    void TearDown() override {
        std::filesystem::current_path(previousDir_);
        std::filesystem::remove_all(dir_);
        FunctionListsTest::TearDown();
    }
    // The cursor's text line, 1-based, after the dialog ended with the keys; before it the
    // cursor stands on the line of the pause, which is no definition.
    int LineAfter(void (*dialog)(), const char* title, std::vector<Key> keys) {
        textwin::SendMessage(editor_, textwin::PLACE_CARET, 0, PauseLine() - 1 - editor_->topLine);
        EXPECT_EQ(editor_->cursorLine + 1, PauseLine());
        RunDialog(dialog, title, std::move(keys));
        return editor_->cursorLine + 1;
    }

    int PauseLine() const { return LineOf(program_, "/* in f */"); }

    std::filesystem::path dir_, previousDir_;
    std::string program_;
    Window* editor_ = nullptr;
};

TEST_F(FunctionChoiceTest, OkMovesTheCursorToADefinitionOfTheEditedText) {
    const Key down{textwin::KEY_DOWN}, enter{textwin::KEY_ENTER}, esc{textwin::KEY_ESC}, tab{textwin::KEY_TAB};
    struct Case {
        const char* name;
        void (*dialog)();
        const char* title;
        std::vector<Key> keys;
        int line;  // the cursor's line afterwards
    };
    // The list: helper (of the included file), f, g, main; the history: f, g, main.
    const std::vector<Case> cases = {
        {"g from the history", FunctionHistory, "Function History", {down, enter}, LineOf(program_, "int g(")},
        {"main from the history by the OK button",
         FunctionHistory,
         "Function History",
         {down, down, tab, enter},
         LineOf(program_, "int main(")},
        {"f from the list", FunctionList, "Function List", {down, enter}, LineOf(program_, "int f(")},
        {"helper of the included file", FunctionList, "Function List", {enter}, PauseLine()},
        {"g, cancelled", FunctionHistory, "Function History", {down, esc}, PauseLine()},
    };
    std::vector<std::string> list;
    const s16 result = RunToPause(program_, "/* in f */", [&](interp::Interpreter&) {
        list = RunDialog(FunctionList, "Function List", {esc}).lines;
        for (const Case& c : cases) EXPECT_EQ(LineAfter(c.dialog, c.title, c.keys), c.line) << c.name;
    });
    EXPECT_EQ(result, 0) << Wb().interp->errorText << Wb().interp->errorMessage;
    EXPECT_EQ(list, (std::vector<std::string>{"helper", "f", "g", "main"}));
    EXPECT_EQ(pauses_, 1);
}

}  // namespace
}  // namespace veskor::workbench
