// Message boxes, the input box and the transient message: the yes/no answers, the sizes
// that fit the text, one or two buttons, nested boxes over one template, and the screen.
#include <cstring>

#include "classes.h"
#include "dialog_fixture.h"
#include "message_box.h"
#include "messages.h"
#include "state.h"
#include "textbox.h"

namespace textwin::testing {
namespace {

// One scripted run of the yes/no box: the keys fed to it and the answer AskYesNo must return for
// them. The name becomes the suffix of the test's own name, so it must be unique and hold only
// letters, digits and underscores.
struct YesNoCase {
    const char* name;
    std::vector<Key> keys;
    s16 answer;
};
// GoogleTest finds this through argument-dependent lookup and prints the case name when a test
// fails; without it the parameter would show up as raw bytes.
void PrintTo(const YesNoCase& c, std::ostream* os) {
    *os << c.name;
}

class YesNoTest : public DialogTest, public ::testing::WithParamInterface<YesNoCase> {};

TEST_P(YesNoTest, Answers) {
    Script(GetParam().keys);
    EXPECT_EQ(AskYesNo("Replace the text?"), GetParam().answer);
    // A key left in the script would mean the box closed early. In OtherLettersDoNothing both x
    // and q have to be read and ignored before y answers.
    EXPECT_TRUE(backend_.script.empty());
}

// The two Enter cases fix the starting focus: Enter at once answers yes, and one Tab moves to No.
// In the Alt case, Alt+Y must be ignored, since the n behind it decides the answer; had it counted
// as yes, the result would be TRUE.
INSTANTIATE_TEST_SUITE_P(Keys, YesNoTest,
                         ::testing::Values(YesNoCase{"LowerY", {{'y'}}, TRUE}, YesNoCase{"UpperY", {{'Y'}}, TRUE},
                                           YesNoCase{"EnterOnYes", {{KEY_ENTER}}, TRUE},
                                           YesNoCase{"HotKeyLessLabelsIgnoreAlt", {Alt('y'), {'n'}}, FALSE},
                                           YesNoCase{"LowerN", {{'n'}}, FALSE}, YesNoCase{"UpperN", {{'N'}}, FALSE},
                                           YesNoCase{"Esc", {{KEY_ESC}}, FALSE},
                                           YesNoCase{"EnterOnNo", {{KEY_TAB}, {KEY_ENTER}}, FALSE},
                                           YesNoCase{"OtherLettersDoNothing", {{'x'}, {'q'}, {'y'}}, TRUE}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a box looked like when it started.
struct BoxShape {
    s16 width = 0, height = 0, classId = 0, buttons = 0;
    bool controlBox = false;
    std::vector<std::string> rows;
};
// The handlers below are plain functions with no captures, so they pass their findings back
// through this variable. It holds only the last box recorded.
BoxShape shape;

void RecordShape(Window* w) {
    shape = BoxShape{w->width, w->height, w->classId, 0, (w->attributes & WITH_CONTROL_BOX) != 0, {}};
    // The button count starts at 0 in the initialiser above and grows by one for each direct child
    // of class BUTTON.
    for (Window* c = w->firstChild; c != nullptr; c = c->nextSibling) shape.buttons += c->classId == BUTTON;
    // The window's rectangle includes its bottom row and right column, so both loops run up to and
    // including them. A box of height 7 gives 7 rows.
    for (s16 y = w->rect.top; y <= w->rect.bottom; ++y) {
        std::string row;
        // A screen cell holds the character in its low byte and the colours in the high byte; the
        // mask keeps only the character.
        for (s16 x = w->rect.left; x <= w->rect.right; ++x)
            row.push_back(static_cast<char>(veskor::platform::CurrentMachine().Video().Read(x, y) & 0xFF));
        shape.rows.push_back(row);
    }
}

// Records the box on DIALOG_START before the real handler sees that message, then hands each
// message on, so the box behaves as usual.
s16 ShapeOfNotice(Window* w, u16 m, Param p1, Param p2) {
    if (m == DIALOG_START) RecordShape(w);
    return InfoDialogHandler(w, m, p1, p2);
}
s16 ShapeOfError(Window* w, u16 m, Param p1, Param p2) {
    if (m == DIALOG_START) RecordShape(w);
    return ErrorDialogHandler(w, m, p1, p2);
}

TEST_F(DialogTest, MessageBoxesFitTheirText) {
    struct Case {
        const char* title;
        const char* text;
        s16 buttons;
        s16 width, height;
    };
    // Expected sizes, worked out: the height is the number of text lines plus 6, so 1 line gives 7
    // and 3 lines give 9. Short texts end at a minimum width, 15 with one button and 24 with two.
    // "No match found" has 14 characters and needs 18, while the 28-character title widens its box
    // to 34.
    for (const Case& c : {Case{nullptr, "Hi", 1, 15, 7}, Case{nullptr, "Hi", 2, 24, 7},
                          Case{"A title longer than the text", "Hi", 1, 34, 7},
                          Case{nullptr, "No match found", 1, 18, 7}, Case{nullptr, "one\ntwo\nthree", 1, 15, 9}}) {
        SCOPED_TRACE(c.text);
        Script({{KEY_ESC}});
        ShowMessageDialog(nullptr, c.title, c.text, c.buttons, ShapeOfNotice, "   OK   ", "   No   ", ID_OK, ID_CANCEL,
                          TRUE);
        EXPECT_EQ(shape.width, c.width);
        EXPECT_EQ(shape.height, c.height);
        EXPECT_EQ(shape.buttons, c.buttons);  // a one-button box after a two-button one has one
        EXPECT_EQ(shape.classId, MESSAGEBOX);
        EXPECT_FALSE(shape.controlBox);
    }
}

TEST_F(DialogTest, LongMessagesAreCutToTheScreen) {
    std::string text;
    // Thirty line ends followed by more text make 31 lines, which are counted as 15; the last line
    // of 100 characters is measured as 70. An empty text still counts as one line, of width 0.
    for (int i = 0; i < 30; ++i) text += "line\n";
    text += std::string(100, 'x');
    EXPECT_EQ(TextLineCount(text.c_str()), 15);
    EXPECT_EQ(TextMaxWidth(text.c_str()), 70);
    EXPECT_EQ(TextLineCount(""), 1);
    EXPECT_EQ(TextMaxWidth(""), 0);
}

TEST_F(DialogTest, TheNoticeShowsItsTextAndButton) {
    Script({{KEY_ENTER}});
    EXPECT_EQ(ShowMessageDialog(nullptr, "Search/Replace Text", "No match found", 1, ShapeOfNotice, "   OK   ", nullptr,
                                ID_OK, ID_CANCEL, TRUE),
              TRUE);
    ASSERT_EQ(shape.rows.size(), 7u);
    EXPECT_NE(shape.rows[0].find("Search/Replace Text"), std::string::npos);
    // The text starts at column 2 of the box even though the longer title makes the box wider than
    // the text needs, so it is left-aligned, not centred.
    EXPECT_EQ(shape.rows[2].substr(2, 14), "No match found");
    EXPECT_NE(shape.rows[4].find("   OK   "), std::string::npos);
}

TEST_F(DialogTest, TheErrorBoxBeepsAndKeepsItsControlBox) {
    Script({{KEY_ESC}});
    // Read before both boxes, so the difference of one at the end also shows that the box opened
    // through ShowMessageDialog stayed silent.
    const s16 before = static_cast<s16>(Beeps());
    ShowMessageDialog(nullptr, "Error", "Error accessing drive x", 2, ShapeOfError, "   OK   ", " Cancel ", ID_OK,
                      ID_CANCEL, TRUE);
    EXPECT_EQ(shape.classId, ERRORBOX);
    EXPECT_TRUE(shape.controlBox);
    Script({{KEY_ENTER}});
    EXPECT_EQ(ShowErrorBox("Disk full"), TRUE);
    EXPECT_EQ(Beeps(), before + 1);  // only the error report beeps
}

TEST_F(DialogTest, ABoxOpenedOverAnotherLeavesItAlone) {
    static s16 inner;
    static std::string outerTextAfter;
    static s16 outerButtonsAfter;
    // Enter goes to the inner box, which opens while the outer one is still starting; y is left
    // for the outer one.
    Script({{KEY_ENTER}, {'y'}});
    const s16 outer = ShowMessageDialog(
        nullptr, nullptr, "Outer question", 2,
        [](Window* w, u16 m, Param p1, Param p2) -> s16 {
            if (m == DIALOG_START) {
                // Runs a whole second box inside the outer box's DIALOG_START, before the outer
                // handler has dealt with that message. If both boxes worked on one shared
                // template, the inner text and single button would replace the outer ones read
                // back here.
                inner = ShowNotice("Inner", "A one-button notice");
                outerTextAfter = TemplateOf(w)->controls[0].text;
                outerButtonsAfter = TemplateOf(w)->controls[2].classId;
            }
            return ConfirmDialogHandler(w, m, p1, p2);
        },
        "  Yes   ", "   No   ", ID_OK, ID_CANCEL, TRUE);
    EXPECT_EQ(inner, TRUE);
    EXPECT_EQ(outer, TRUE);
    EXPECT_EQ(outerTextAfter, "Outer question");
    EXPECT_EQ(outerButtonsAfter, BUTTON);
    EXPECT_TRUE(Lib().dialogs.UsedTemplates.empty());  // the copies are gone with their calls
}

TEST_F(DialogTest, AskForTextLaysOutPromptAndFieldAndKeepsTheBufferOnCancel) {
    static Rect prompt, field;
    static s16 width;
    static std::string start;
    char buffer[11] = "initial";
    Script({{KEY_ESC}});
    struct Probe {
        static s16 Handler(Window* w, u16 m, Param p1, Param p2) {
            // The real handler goes first, so the field already holds its starting text when the
            // probe reads it.
            const s16 r = InputBoxHandler(w, m, p1, p2);
            if (m == DIALOG_START) {
                DialogTemplate* t = TemplateOf(w);
                prompt = t->controls[0].window->rect;
                Window* f = t->controls[1].window;
                field = f->rect;
                // TextOf may give null, and a std::string must not be built from a null pointer.
                start = TextOf(f) ? TextOf(f) : "";
                width = w->width;
            }
            return r;
        }
    };
    EXPECT_EQ(AskForText(nullptr, "Find", "A prompt wider than the field:", buffer, 10, 0), FALSE);
    EXPECT_STREQ(buffer, "initial");
    // The layout, through a box run with the probing handler over the same template.
    DialogTemplate t = InputBoxTemplate();
    t.width = 34;
    t.controls[0].width = 30;
    t.controls[0].text = "A prompt wider than the field:";
    // Centres the field between the two frame columns: (34 - 2 - 10) / 2 = 11. With the prompt at
    // column 1 this gives the distance of 10 checked below.
    t.controls[1].left = (34 - 2 - 10) / 2;
    t.controls[1].width = 10;
    // RunDialog is called directly here, so the test itself must set the buffer and length that
    // the input box handler works with.
    Lib().dialogs.inputBuffer = buffer;
    Lib().dialogs.inputLength = 10;
    Script({{KEY_ESC}});
    RunDialog(nullptr, &t, TRUE, Probe::Handler);
    EXPECT_EQ(width, 34);
    EXPECT_EQ(field.left - prompt.left, 10);  // the prompt at the left, the field centred
    // The field's text carries a line end that the caller's buffer never gets: after Enter the
    // buffer is still "initial".
    EXPECT_EQ(start, "initial\n");
    Script({{KEY_ENTER}});
    EXPECT_EQ(AskForText(nullptr, nullptr, "Name:", buffer, 10, 0), TRUE);
    EXPECT_STREQ(buffer, "initial");
    // The buffer is a local array, so the library must not keep a pointer to it once the test
    // returns.
    Lib().dialogs.inputBuffer = nullptr;
}

TEST_F(DialogTest, TheTransientMessageIsAGreenFramedBox) {
    Window* w = ShowTransientMessage("Saving...\nplease wait");
    ASSERT_NE(w, nullptr);
    // The widest line, "please wait", has 11 characters and the frame adds 2 columns; two lines of
    // text plus the frame make 4 rows.
    EXPECT_EQ(w->width, 13);
    EXPECT_EQ(w->height, 4);
    EXPECT_EQ(w->rect.left, (80 - 13) / 2);
    EXPECT_EQ(Row(w->rect.top + 1, w->rect.left + 1, w->rect.left + 9), "Saving...");
    EXPECT_EQ(Attr(w->rect.left + 1, w->rect.top + 1), 0x2F);
    // No dialog loop runs for this window, so it stays up until its caller closes it.
    SendMessage(w, CLOSE, 0, 0);
    EXPECT_FALSE(IsLiveWindow(w));
}

}  // namespace
}  // namespace textwin::testing

namespace textwin::testing {
namespace {

std::vector<Key> Typed(const char* text) {
    std::vector<Key> keys;
    // Going through unsigned char keeps bytes above 127 from being sign-extended: 0xE9 becomes key
    // 0x00E9 instead of 0xFFE9.
    for (const char* p = text; *p; ++p) keys.push_back(Key{static_cast<u16>(static_cast<unsigned char>(*p))});
    return keys;
}

TEST_F(DialogTest, AskForTextReturnsWhatWasTypedWithinItsLength) {
    // Room for the 5 characters allowed plus the terminating zero.
    char buffer[6] = "abc";
    std::vector<Key> keys = Typed("xy");  // the field starts marked: typing replaces it
    keys.push_back(Key{KEY_ENTER});
    Script(keys);
    EXPECT_EQ(AskForText(nullptr, "Name", "Your name:", buffer, 5, 0), TRUE);
    EXPECT_STREQ(buffer, "xy");

    // Seven characters against a limit of 5: the first five replace "xy", then n and g are refused
    // with a beep each.
    keys = Typed("toolong");
    keys.push_back(Key{KEY_ENTER});
    Script(keys);
    EXPECT_EQ(AskForText(nullptr, nullptr, "Name:", buffer, 5, 0), TRUE);
    EXPECT_STREQ(buffer, "toolo");
    EXPECT_EQ(Beeps(), 2);  // the two characters beyond the limit

    // Esc throws away what was typed into the field, so the buffer keeps the text of the previous
    // call.
    keys = Typed("zz");
    keys.push_back(Key{KEY_ESC});
    Script(keys);
    EXPECT_EQ(AskForText(nullptr, nullptr, "Name:", buffer, 5, 0), FALSE);
    EXPECT_STREQ(buffer, "toolo");
}

}  // namespace
}  // namespace textwin::testing
