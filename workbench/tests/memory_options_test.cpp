// The Memory Options dialog: its layout and texts, the limits committed by OK (atol cut to
// 16 bits) and kept by Cancel, the use figures of a paused program, the unused heap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes.h"
#include "memory_options.h"
#include "menus.h"
#include "paused_tools.h"
#include "settings.h"

namespace veskor::workbench {
namespace {

using textwin::CurrentOptions;
using textwin::testing::Key;

// One row as the screen shows it, padding blanks included: the limit is left-aligned in ten
// columns, the use right-aligned in eight.
struct LimitLine {
    std::string label, limit, used;
};

// Open runs the dialog once and returns what it showed. Replace and Then build the key sequences
// given to it, so a test reads as the moves of a user, and the stored result is then read from
// CurrentOptions.
class MemoryOptionsTest : public testing::PausedToolsTest {
protected:
    // The six rows and the unused heap as the dialog shows them; the dialog then gets `keys`.
    struct Seen {
        std::vector<LimitLine> rows;
        std::string heapLabel, heap;
        std::string title;
        textwin::Rect rect;
    };
    // The callback is registered first, because MemoryOptions returns only when the dialog has
    // ended. It runs while the dialog is up and fills `seen` by reference, so the result is
    // complete by the return.
    Seen Open(std::vector<Key> keys) {
        Seen seen;
        WhenShown("Memory Options", [this, &seen, keys] {
            textwin::DialogTemplate& t = MemoryTemplate();
            // The template holds three controls a row: label, edit box, use figure. Row 5 takes
            // controls 15, 16 and 17, which leaves 18 and 19 for the heap line.
            for (int k = 0; k < 6; ++k)
                seen.rows.push_back({ControlText(t.controls[3 * k]), ControlText(t.controls[3 * k + 1]),
                                     ControlText(t.controls[3 * k + 2])});
            seen.heapLabel = ControlText(t.controls[18]);
            seen.heap = ControlText(t.controls[19]);
            Window* dialog = t.controls[0].window->parent;
            seen.title = dialog->title.value_or("");
            seen.rect = dialog->rect;
            // The keys are scripted last, since they end the dialog and its controls must be read
            // before that.
            Script(keys);
        });
        MemoryOptions();
        EXPECT_TRUE(AllShown());
        return seen;
    }
    // Keys that replace the text of the focused edit box.
    static std::vector<Key> Replace(const std::string& text) {
        // From the end of the text, ten backspaces empty the box whatever limit it holds: a 16-bit
        // number has at most five digits.
        std::vector<Key> keys{Key{textwin::KEY_END}};
        for (int i = 0; i < 10; ++i) keys.push_back(Key{textwin::KEY_BACKSPACE});
        for (const Key& k : testing::Typed(text)) keys.push_back(k);
        return keys;
    }
    // Joins two key sequences. `a` is a copy, so calls can be nested without changing their
    // arguments.
    static std::vector<Key> Then(std::vector<Key> a, std::vector<Key> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(MemoryOptionsTest, WithoutAProgramTheDialogShowsTheLimitsAndZeros) {
    textwin::WorkbenchOptions options = CurrentOptions();
    // Set before the dialog opens, as the boxes are filled from the current options: 300 must come
    // back in the last row.
    options.StackItems = 300;
    textwin::SetOptions(options);
    const Seen seen = Open({Key{textwin::KEY_ESC}});
    EXPECT_EQ(seen.title, "Memory Options");
    // The rectangle's right and bottom edges belong to the window, hence the + 1 for width and
    // height.
    EXPECT_EQ(seen.rect.right - seen.rect.left + 1, 41);
    EXPECT_EQ(seen.rect.bottom - seen.rect.top + 1, 19);
    const std::vector<LimitLine> expected = {
        {"Program size:", "16384     ", "       0"}, {"Data space:", "16384     ", "       0"},
        {"Symbol table:", "1024      ", "       0"}, {"Variables:", "1024      ", "       0"},
        {"Functions:", "200       ", "       0"},    {"Stack items:", "300       ", "       0"},
    };
    ASSERT_EQ(seen.rows.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        // Cuts the label's trailing blanks. For a label of blanks alone find_last_not_of gives
        // npos, and npos + 1 wraps to 0, an empty string.
        EXPECT_EQ(seen.rows[k].label.substr(0, seen.rows[k].label.find_last_not_of(' ') + 1), expected[k].label) << k;
        EXPECT_EQ(seen.rows[k].limit, expected[k].limit) << k;
        EXPECT_EQ(seen.rows[k].used, expected[k].used) << k;
    }
    EXPECT_EQ(seen.heapLabel, "Unused heap:");
    // The heap figure: digits from the left.
    const std::size_t digits = seen.heap.find_first_not_of("0123456789");
    EXPECT_GT(digits, 0u) << seen.heap;
    // After the digits only blanks may follow. If digits fill the whole field, `digits` is npos
    // and this search finds nothing either.
    EXPECT_EQ(seen.heap.find_first_not_of(' ', digits), std::string::npos) << seen.heap;
}

TEST_F(MemoryOptionsTest, OkStoresEachTextCutTo16BitsAndCancelNothing) {
    const Key tab{textwin::KEY_TAB}, enter{textwin::KEY_ENTER}, esc{textwin::KEY_ESC};
    struct Case {
        const char* name;
        std::vector<Key> keys;  // the focus starts on Program size
        textwin::WorkbenchOptions expected;
    };
    textwin::WorkbenchOptions dataSpace;
    // 70000 - 65536 = 4464. The other fields keep their defaults, so the case also shows that OK
    // leaves the untouched limits as they were.
    dataSpace.DataSpace = 4464;
    textwin::WorkbenchOptions notANumber;
    notANumber.ProgramSize = 0;
    textwin::WorkbenchOptions stack;
    stack.StackItems = 20;
    // -1 cut to 16 bits has all bits set, 65535. Four tabs lead from Program size to Functions, a
    // fifth to Stack items.
    stack.Functions = 65535;
    const std::vector<Case> cases = {
        {"70000 for data space", Then({tab}, Then(Replace("70000"), {enter})), dataSpace},
        {"a text that is no number", Then(Replace("lots"), {enter}), notANumber},
        {"stack items and -1 functions",
         Then({tab, tab, tab, tab}, Then(Replace("-1"), Then({tab}, Then(Replace("20"), {enter})))), stack},
        {"unchanged", {enter}, textwin::WorkbenchOptions{}},
        {"cancelled", Then({tab}, Then(Replace("999"), {esc})), textwin::WorkbenchOptions{}},
    };
    for (const Case& c : cases) {
        // Each case starts from the defaults. Otherwise a limit stored by an earlier case would
        // still be there for "unchanged" and "cancelled", which expect the defaults.
        SetOptions(textwin::WorkbenchOptions{});
        Open(c.keys);
        const textwin::WorkbenchOptions& o = CurrentOptions();
        EXPECT_EQ(o.ProgramSize, c.expected.ProgramSize) << c.name;
        EXPECT_EQ(o.DataSpace, c.expected.DataSpace) << c.name;
        EXPECT_EQ(o.SymbolTable, c.expected.SymbolTable) << c.name;
        EXPECT_EQ(o.Variables, c.expected.Variables) << c.name;
        EXPECT_EQ(o.Functions, c.expected.Functions) << c.name;
        EXPECT_EQ(o.StackItems, c.expected.StackItems) << c.name;
        // The dialog has no row for this option, so OK must carry it through unchanged.
        EXPECT_EQ(o.PrototypeSize, c.expected.PrototypeSize) << c.name;
    }
}

TEST_F(MemoryOptionsTest, ATextIsReadAsAtolCutTo16Bits) {
    struct Case {
        const char* text;
        std::uint16_t limit;
    };
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // 42abc" gives 42. The number too long for a long is held at the largest one, whose low 16
    // bits are all ones: 65535.
    for (const Case& c : std::vector<Case>{{"256", 256},
                                           {"70000", 4464},
                                           {"65536", 0},
                                           {"65535", 65535},
                                           {"  42abc", 42},
                                           {"abc", 0},
                                           {"", 0},
                                           {"-1", 65535},
                                           {"99999999999999999999999", 65535}})
        EXPECT_EQ(LimitFromText(c.text), c.limit) << c.text;
    EXPECT_EQ(LimitFromText(nullptr), 0);
}

const std::string kRecursion = std::string(testing::kDeclarations) +
                               "char buffer[1000];\n"
                               "int depth(int n) {\n"
                               "    if (n == 0) {\n"
                               "        return 0; /* deepest */\n"
                               "    }\n"
                               "    return n + depth(n - 1);\n"
                               "}\n"
                               "int main() {\n"
                               "    int a; int b;\n"
                               "    a = depth(DEPTH);\n"
                               "    return a == DEPTH * (DEPTH + 1) / 2 ? 0 : 1;\n"
                               "}\n";

// Puts the number in place of each DEPTH; the lower-case function name doesn't match. Searching
// again from the start ends because digits never form a new DEPTH. For 20, main compares the sum
// 20 + 19 + ... + 0 = 210 with 20 * 21 / 2.
std::string Recursion(int depth) {
    std::string program = kRecursion;
    for (std::size_t at; (at = program.find("DEPTH")) != std::string::npos;)
        program.replace(at, 5, std::to_string(depth));
    return program;
}

TEST_F(MemoryOptionsTest, APausedProgramShowsWhatItUses) {
    std::array<unsigned long, 6> shallow{}, deep{};
    Seen seen;
    // The marked line is reached once, at n == 0, when all the calls are still active: two of
    // depth for 1, twenty-one for 20.
    EXPECT_EQ(RunToPause(Recursion(1), "/* deepest */", [&](interp::Interpreter& in) { shallow = MemoryUse(&in); }), 0);
    EXPECT_EQ(RunToPause(Recursion(20), "/* deepest */",
                         [&](interp::Interpreter& in) {
                             deep = MemoryUse(&in);
                             seen = Open({Key{textwin::KEY_ESC}});
                         }),
              0);
    // The order of MemoryUse's figures, the same as that of the dialog's rows.
    enum { kProgram, kData, kSymbols, kVariables, kFunctions, kStack };
    EXPECT_GT(shallow[kProgram], 0u);
    EXPECT_GE(shallow[kData], 1000u);  // the global buffer at least
    // main, depth and the library functions declared; the names of the program.
    EXPECT_GE(shallow[kFunctions], 2u);
    // The program's own names already make six: buffer, depth, n, main, a and b.
    EXPECT_GE(shallow[kSymbols], 6u);
    EXPECT_GE(shallow[kVariables], 4u);  // buffer, n, a, b
    EXPECT_GT(shallow[kStack], 0u);
    // A deeper recursion holds more of the value stack (an operand waits at every level)
    // and the same tables.
    EXPECT_GT(deep[kStack], shallow[kStack]);
    // Both programs declare the same names and differ only in the number, so depth must not show
    // in these tables.
    EXPECT_EQ(deep[kFunctions], shallow[kFunctions]);
    EXPECT_EQ(deep[kSymbols], shallow[kSymbols]);
    // The dialog shows the figures right-aligned in eight columns.
    ASSERT_EQ(seen.rows.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        char text[16];
        // The figures were taken at the same pause, just before the dialog opened, so they must
        // match its texts exactly, padding included.
        std::snprintf(text, sizeof text, "%8lu", deep[static_cast<std::size_t>(k)]);
        EXPECT_EQ(seen.rows[static_cast<std::size_t>(k)].used, text) << k;
    }
    // After the run every figure is 0 again.
    EXPECT_EQ(MemoryUse(Wb().interp.get()), (std::array<unsigned long, 6>{}));
}

TEST_F(MemoryOptionsTest, TheNewLimitsTakeEffectAtTheNextRun) {
    // The dialog's 20 stack items, copied into the run's limits, end a deep recursion.
    SetOptions(textwin::WorkbenchOptions{});
    // Five tabs reach Stack items, the sixth box.
    Open(Then({Key{textwin::KEY_TAB}, Key{textwin::KEY_TAB}, Key{textwin::KEY_TAB}, Key{textwin::KEY_TAB},
               Key{textwin::KEY_TAB}},
              Then(Replace("20"), {Key{textwin::KEY_ENTER}})));
    ASSERT_EQ(CurrentOptions().StackItems, 20);
    interp::Interpreter& in = *Wb().interp;
    in.limits.StackItems = CurrentOptions().StackItems;
    in.runActive = true;
    // Every level keeps its n waiting while depth(n - 1) runs, so 200 levels can't fit into 20
    // items and the run ends with an error.
    EXPECT_EQ(interp::RunInterpreter(in, Recursion(200), {"test.c"}), 15);
    in.runActive = false;
    EXPECT_EQ(in.errorMessage, "stack space exhausted");
}

TEST_F(MemoryOptionsTest, TheUnusedHeapIsTheRoomOfTheFreeSelectorsWithinTheMachine) {
    struct Case {
        std::size_t live;
        unsigned long host;
        unsigned long unused;
    };
    // 65535 selectors of 65536 bytes each, 4294901760 in all. Five live ones take 327680 off. With
    // 70000 live the result must stop at 0, not wrap around, and a host figure below the room,
    // such as 1000, is the answer itself.
    const unsigned long all = 65535ul * 65536ul;
    for (const Case& c : std::vector<Case>{{0, ~0ul, all},
                                           {5, ~0ul, all - 5 * 65536ul},
                                           {65535, ~0ul, 0},
                                           {70000, ~0ul, 0},
                                           {10, 1000, 1000},
                                           {0, 0, 0}})
        EXPECT_EQ(UnusedHeap(c.live, c.host), c.unused) << c.live << " " << c.host;
    // No counts are given here, so the value isn't fixed and the test asks only that it is above
    // 0.
    EXPECT_GT(UnusedHeap(nullptr), 0ul);
}

}  // namespace
}  // namespace veskor::workbench
