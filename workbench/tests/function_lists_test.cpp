// The Function History and Function List dialogs over a paused program: the names each
// lists and in what order, the record behind each line, and the dialogs outside a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes.h"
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

}  // namespace
}  // namespace veskor::workbench
