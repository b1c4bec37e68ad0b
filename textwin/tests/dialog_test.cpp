// Dialogs: focus order, hot keys, Enter and Esc, F1 and its fallbacks, radio groups, check
// boxes, disabled buttons and the commit of settings and texts on OK only, driven by key
// scripts over one template; placement and closing of modeless dialogs.
#include <map>

#include "classes.h"
#include "combobox.h"
#include "dialog_fixture.h"
#include "listbox.h"
#include "message_box.h"
#include "messages.h"
#include "state.h"
#include "textbox.h"

namespace textwin::testing {
namespace {

enum : s16 {
    ID_NAME = 100,
    ID_CHECK = 101,
    ID_RED = 102,
    ID_GREEN = 103,
    ID_BLUE = 104,
    ID_LARGE = 105,
    ID_SMALL = 106,
    ID_LIST = 107,
    ID_LOCKED = 108,
};

// Slot indexes of the test template.
enum Slot { S_NAME = 1, S_CHECK = 2, S_RED = 5, S_GREEN = 7, S_BLUE = 9, S_LARGE = 11, S_SMALL = 12, S_LIST = 14 };

// The order of the slots is the Tab order, and the Slot indexes count the labels too: the edit
// field is slot 1 because its label is slot 0. Inserting a control means adjusting that enum and
// the expected focus orders in the scripts.
DialogTemplate TestTemplate() {
    DialogTemplate t;
    t.helpName = "TestDB";
    t.title = "Test";
    t.height = 16;
    t.width = 50;
    int i = 0;
    // The tilde marks the next letter as the hot key and is not drawn: Alt+N belongs to this
    // label, and Alt+U to "Bl~ue".
    t.controls[i++] = MakeSlot(TEXT, 1, 1, 1, 6, ID_NAME, "0", "~Name:");
    t.controls[i++] = MakeSlot(EDITBOX, 8, 1, 1, 20, ID_NAME, "ID_NAME");
    t.controls[i++] = MakeSlot(CHECKBOX, 1, 3, 1, 3, ID_CHECK, "ID_CHECK");
    t.controls[i++] = MakeSlot(TEXT, 5, 3, 1, 12, ID_CHECK, "0", "~Match case");
    t.controls[i++] = MakeSlot(BOX, 0, 5, 5, 30, 0, "0", "Colours");
    // The last argument is the initial setting. Red starts switched on here and Large does below,
    // one button in each group.
    t.controls[i++] = MakeSlot(RADIOBUTTON, 2, 6, 1, 3, ID_RED, "ID_RED", nullptr, 1);
    t.controls[i++] = MakeSlot(TEXT, 6, 6, 1, 6, ID_RED, "0", "~Red");
    t.controls[i++] = MakeSlot(RADIOBUTTON, 2, 7, 1, 3, ID_GREEN, "ID_GREEN");
    t.controls[i++] = MakeSlot(TEXT, 6, 7, 1, 6, ID_GREEN, "0", "~Green");
    t.controls[i++] = MakeSlot(RADIOBUTTON, 2, 8, 1, 3, ID_BLUE, "ID_BLUE");
    t.controls[i++] = MakeSlot(TEXT, 6, 8, 1, 6, ID_BLUE, "0", "Bl~ue");
    // Column 16 instead of 2 makes these two a group of their own, although their rows overlap
    // those of the colours.
    t.controls[i++] = MakeSlot(RADIOBUTTON, 16, 6, 1, 3, ID_LARGE, "ID_LARGE", nullptr, 1);
    t.controls[i++] = MakeSlot(RADIOBUTTON, 16, 7, 1, 3, ID_SMALL, "ID_SMALL");
    t.controls[i++] = MakeSlot(TEXT, 32, 1, 1, 5, ID_LIST, "0", "~List");
    t.controls[i++] = MakeSlot(LISTBOX, 32, 2, 6, 12, ID_LIST, "ID_LIST");
    // For a button the setting means enabled. The last button gets 0 and is therefore the disabled
    // one in the scripts.
    t.controls[i++] = MakeSlot(BUTTON, 1, 11, 1, 8, ID_OK, "ID_OK", "   ~OK   ", 1);
    t.controls[i++] = MakeSlot(BUTTON, 11, 11, 1, 8, ID_CANCEL, "ID_CANCEL", " ~Cancel ", 1);
    t.controls[i++] = MakeSlot(BUTTON, 21, 11, 1, 8, ID_HELP, "ID_HELP", "  ~Help  ", 1);
    t.controls[i++] = MakeSlot(BUTTON, 31, 11, 1, 8, ID_LOCKED, "ID_LOCKED", " Loc~ked ", 0);
    return t;
}

// What the dialog's procedure saw: the controls entered in order, the commands.
struct Seen {
    std::vector<s16> entered;
    std::vector<s16> commands;
    std::function<void(Window*)> onStart;
};
// ObservingHandler is a plain function and finds the log of the current test through this pointer.
// It must be set before RunDialog, and it is cleared at the end of a test because the log is a
// local variable.
Seen* seen = nullptr;

// Records the message first and then passes it on to DialogHandler, so the dialog behaves as it
// would without the observer. A COMMAND with p2 of 0 is a command; with CONTROL_ENTER it tells
// that a control got the focus.
s16 ObservingHandler(Window* w, u16 message, Param p1, Param p2) {
    if (message == COMMAND && p2 == CONTROL_ENTER) seen->entered.push_back(static_cast<s16>(p1));
    if (message == COMMAND && p2 == 0) seen->commands.push_back(static_cast<s16>(p1));
    if (message == DIALOG_START) {
        // Each call appends a line to the list box, so "beta" ends up at index 1.
        for (const char* line : {"alpha", "beta", "gamma"}) SetControlText(w, ID_LIST, line);
        // Runs inside DIALOG_START, when the controls have their windows but before DialogHandler
        // has seen the message.
        if (seen->onStart) seen->onStart(w);
    }
    return DialogHandler(w, message, p1, p2);
}

struct ScriptCase {
    const char* name;
    std::vector<Key> keys;
    s16 result;
    std::vector<s16> entered;     // controls entered, in order
    std::map<int, s16> settings;  // slot -> committed setting
    std::map<int, s16> live;      // slot -> live setting after the run
    int beeps = 0;
    std::vector<std::string> help;  // topics asked for
    std::set<std::string> knownTopics = {"ID_CHECK", "TestDB"};
};

const Key Tab{KEY_TAB}, ShiftTab{KEY_SHIFT_TAB, SHIFT_LEFT}, Enter{KEY_ENTER}, Esc{KEY_ESC}, Space{' '}, Up{KEY_UP},
    Down{KEY_DOWN}, Left{KEY_LEFT}, Right{KEY_RIGHT}, F1{KEY_F1}, CtrlF4{KEY_CTRL_F4, SHIFT_CTRL};

ScriptCase Case(const char* name, std::vector<Key> keys, s16 result, std::vector<s16> entered,
                std::map<int, s16> settings = {}, std::map<int, s16> live = {}, int beeps = 0,
                std::vector<std::string> help = {}, std::set<std::string> known = {"ID_CHECK", "TestDB"}) {
    return ScriptCase{name,  std::move(keys), result,          std::move(entered), std::move(settings), std::move(live),
                      beeps, std::move(help), std::move(known)};
}

const std::vector<ScriptCase> kScripts = {
    Case("EscCancelsAndCommitsNothing", {Tab, Space, Esc}, FALSE, {ID_NAME, ID_CHECK}, {{S_CHECK, 0}}, {{S_CHECK, 1}}),
    Case("EnterOnACheckBoxEndsWithOkAndCommits", {Tab, Space, Enter}, TRUE, {ID_NAME, ID_CHECK}, {{S_CHECK, 1}}),
    Case("CtrlF4Cancels", {Tab, Space, CtrlF4}, FALSE, {ID_NAME, ID_CHECK}, {{S_CHECK, 0}}),
    Case("TabSkipsLabelsAndBoxesAndWraps", {Tab, Tab, Tab, Tab, Tab, Tab, Tab, Tab, Tab, Tab, Tab, Tab, Esc}, FALSE,
         {ID_NAME, ID_CHECK, ID_RED, ID_GREEN, ID_BLUE, ID_LARGE, ID_SMALL, ID_LIST, ID_OK, ID_CANCEL, ID_HELP,
          ID_LOCKED, ID_NAME}),
    Case("ShiftTabFromTheFirstWrapsToTheLast", {ShiftTab, ShiftTab, Esc}, FALSE, {ID_NAME, ID_LOCKED, ID_HELP}),
    // Left and Right move the cursor in the edit field; Up and Down move between controls.
    Case("ArrowsMoveBetweenControlsOutsideLists", {Down, Right, Left, Up, Esc}, FALSE,
         {ID_NAME, ID_CHECK, ID_RED, ID_CHECK, ID_NAME}),
    Case("ArrowsInAListMoveItsSelection", {Alt('l'), Down, Down, Up, Esc}, FALSE, {ID_NAME, ID_LIST}),
    Case("HotKeyOnALabelFocusesTheControlItNames", {Alt('l'), Esc}, FALSE, {ID_NAME, ID_LIST}),
    Case("HotKeyOnACheckBoxLabelTogglesWithoutFocus", {Alt('m'), Enter}, TRUE, {ID_NAME}, {{S_CHECK, 1}}),
    Case("HotKeyTwiceTogglesBack", {Alt('m'), Alt('m'), Enter}, TRUE, {ID_NAME}, {{S_CHECK, 0}}),
    Case("HotKeyPushesARadioButtonOfItsGroupOnly", {Alt('g'), Enter}, TRUE, {ID_NAME},
         {{S_RED, 0}, {S_GREEN, 1}, {S_BLUE, 0}, {S_LARGE, 1}, {S_SMALL, 0}}),
    Case("CancelledRadioChoiceStaysLiveOnly", {Alt('u'), Esc}, FALSE, {ID_NAME}, {{S_RED, 1}, {S_BLUE, 0}},
         {{S_RED, 0}, {S_BLUE, 1}}),
    Case("SpaceOnARadioButtonSelectsIt", {Tab, Tab, Tab, Tab, Space, Tab, Tab, Space, Enter}, TRUE,
         {ID_NAME, ID_CHECK, ID_RED, ID_GREEN, ID_BLUE, ID_LARGE, ID_SMALL},
         {{S_RED, 0}, {S_BLUE, 1}, {S_LARGE, 0}, {S_SMALL, 1}}),
    Case("HotKeyOnAButtonPressesIt", {Alt('o')}, TRUE, {ID_NAME, ID_OK}),
    Case("DisabledButtonTakesTheFocusAndBeeps", {Alt('l'), Alt('k'), Esc}, FALSE, {ID_NAME, ID_LIST, ID_LOCKED}, {}, {},
         1),
    Case("EnterOnADisabledButtonBeeps", {ShiftTab, Enter, Enter, Esc}, FALSE, {ID_NAME, ID_LOCKED}, {}, {}, 2),
    Case("SpaceOnAButtonDoesNothing", {ShiftTab, ShiftTab, ShiftTab, ShiftTab, Space, Esc}, FALSE,
         {ID_NAME, ID_LOCKED, ID_HELP, ID_CANCEL, ID_OK}),
    Case("HotKeyOnCancelPressesCancel", {Alt('c')}, FALSE, {ID_NAME, ID_CANCEL}),
    Case("EnterInTheEditFieldEndsWithOk", {Tab, Space, ShiftTab, Enter}, TRUE, {ID_NAME, ID_CHECK, ID_NAME},
         {{S_CHECK, 1}}),
    Case("F1ShowsTheControlsTopic", {Tab, F1, Esc}, FALSE, {ID_NAME, ID_CHECK}, {}, {}, 0, {"ID_CHECK"}),
    Case("F1WithoutATopicFallsBackToTheDialog", {F1, Esc}, FALSE, {ID_NAME}, {}, {}, 0, {"ID_NAME", "TestDB"}),
    Case("F1FallsBackToTheClassName", {F1, Esc}, FALSE, {ID_NAME}, {}, {}, 0, {"ID_NAME", "TestDB", "DIALOG"}, {}),
    Case("HelpButtonShowsTheDialogsTopic", {Alt('h'), Esc}, FALSE, {ID_NAME, ID_HELP}, {}, {}, 0, {"TestDB"}),
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogScriptTest : public DialogTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(DialogScriptTest, RunsTheScript) {
    const ScriptCase& c = GetParam();
    DialogTemplate t = TestTemplate();
    Seen log;
    seen = &log;
    knownTopics_ = c.knownTopics;
    Script(c.keys);
    const s16 result = RunDialog(nullptr, &t, TRUE, ObservingHandler);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(log.entered, c.entered);
    for (const auto& [slot, value] : c.settings)
        EXPECT_EQ(t.controls[slot].setting, value) << "setting of slot " << slot;
    for (const auto& [slot, value] : c.live)
        EXPECT_EQ(t.controls[slot].liveSetting, value) << "live setting of slot " << slot;
    EXPECT_EQ(Beeps(), c.beeps);
    EXPECT_EQ(helpAsked_, c.help);
    EXPECT_TRUE(backend_.script.empty()) << "keys left over";
    for (const ControlSlot& s : t.controls) EXPECT_EQ(s.window, nullptr);
    EXPECT_EQ(Lib().KeyboardCaptureWindow, nullptr);
    EXPECT_EQ(Lib().MouseCaptureWindow, nullptr);
    seen = nullptr;
}

// The names of the cases become parts of test names, so they must be unique and consist of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Scripts, DialogScriptTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, ARunStartsFromTheCommittedSettings) {
    DialogTemplate t = TestTemplate();
    Seen log;
    seen = &log;
    Script({Alt('g'), Esc});
    RunDialog(nullptr, &t, TRUE, ObservingHandler);
    // Esc leaves the live setting on Green while Red is still the committed one, and the query
    // reads the live one.
    EXPECT_EQ(IsRadioButtonOn(&t, ID_GREEN), TRUE);  // the user's last choice, live
    Script({Esc});
    // Opening the dialog copies the committed settings over the live ones before DIALOG_START, so
    // Red is on again although the first run ended on Green.
    log.onStart = [&](Window*) { EXPECT_EQ(IsRadioButtonOn(&t, ID_RED), TRUE); };
    RunDialog(nullptr, &t, TRUE, ObservingHandler);
    EXPECT_EQ(IsRadioButtonOn(&t, ID_RED), TRUE);
    EXPECT_EQ(IsCheckBoxOn(&t, ID_CHECK), FALSE);
    seen = nullptr;
}

TEST_F(DialogTest, AnEditFieldTheUserDidNotChangeKeepsItsSlotText) {
    DialogTemplate t = TestTemplate();
    Seen log;
    seen = &log;
    // SetControlText does not count as a change by the user. OK commits a text when textChanged is
    // set, so the slot still has a null text after this run.
    log.onStart = [](Window* d) { SetControlText(d, ID_NAME, "set by the program"); };
    Script({Enter});
    EXPECT_EQ(RunDialog(nullptr, &t, TRUE, ObservingHandler), TRUE);
    EXPECT_EQ(GetControlSlotText(&t, ID_NAME, EDITBOX), nullptr);

    // A changed field is committed without its newline, and starts the next run.
    log.onStart = [](Window* d) {
        SetControlText(d, ID_NAME, "typed");
        // Sets by hand the flag that typing would set.
        GetControlWindow(TemplateOf(d), ID_NAME)->textChanged = TRUE;
    };
    Script({Enter});
    EXPECT_EQ(RunDialog(nullptr, &t, TRUE, ObservingHandler), TRUE);
    ASSERT_NE(GetControlSlotText(&t, ID_NAME, EDITBOX), nullptr);
    EXPECT_STREQ(GetControlSlotText(&t, ID_NAME, EDITBOX), "typed");

    std::string startedWith;
    log.onStart = [&](Window* d) {
        // Read before the text is replaced below, this shows that the committed text is already in
        // the field when DIALOG_START arrives.
        startedWith = TextOf(GetControlWindow(TemplateOf(d), ID_NAME));
        SetControlText(d, ID_NAME, "changed then cancelled");
        GetControlWindow(TemplateOf(d), ID_NAME)->textChanged = TRUE;
    };
    Script({Esc});
    EXPECT_EQ(RunDialog(nullptr, &t, TRUE, ObservingHandler), FALSE);
    EXPECT_EQ(startedWith, "typed");
    EXPECT_STREQ(GetControlSlotText(&t, ID_NAME, EDITBOX), "typed");

    // Clears the pointers in the slots as well as freeing the texts, so the template can be used
    // further.
    FreeDialogTexts();
    EXPECT_EQ(GetControlSlotText(&t, ID_NAME, EDITBOX), nullptr);
    seen = nullptr;
}

TEST_F(DialogTest, ControlOperationsFindTheirSlots) {
    DialogTemplate t = TestTemplate();
    Seen log;
    seen = &log;
    log.onStart = [&](Window* d) {
        EXPECT_EQ(GetControlWindow(&t, ID_CHECK), t.controls[S_CHECK].window);  // not the label
        EXPECT_EQ(FindSlotOfWindow(&t, t.controls[S_LIST].window), &t.controls[S_LIST]);
        EXPECT_EQ(FindControlSlot(&t, ID_CHECK, TEXT), &t.controls[3]);
        EXPECT_EQ(FindControlSlot(&t, 999, TEXT), nullptr);
        char choice[16] = "";
        SendMessage(t.controls[S_LIST].window, SET_SELECTION, 1, 0);
        GetListBoxChoice(d, choice, ID_LIST);
        EXPECT_STREQ(choice, "beta");
        char label[8];
        SetControlText(d, ID_CHECK, "Match case\nsecond line");  // the label, not the check box
        GetControlText(d, ID_CHECK, label, 5);                   // its first line, cut
        EXPECT_STREQ(label, "Match");
        SetControlSetting(&t, ID_CHECK, CHECKBOX, 1);
        EXPECT_EQ(t.controls[S_CHECK].liveSetting, 1);
        SetControlText(d, 999, "nothing");  // a control the template lacks
    };
    Script({Esc});
    RunDialog(nullptr, &t, TRUE, ObservingHandler);
    EXPECT_EQ(t.controls[S_CHECK].setting, 1);  // set by the program, kept after Cancel
    seen = nullptr;
}

TEST_F(DialogTest, TheScreenShowsLabelsButtonsAndBoxes) {
    DialogTemplate t = TestTemplate();
    Seen log;
    seen = &log;
    std::map<int, std::string> rows;
    s16 left = 0, top = 0;
    log.onStart = [&](Window* d) {
        left = static_cast<s16>(d->rect.left + 1);
        top = static_cast<s16>(d->rect.top + 1);
        for (int r : {1, 3, 5, 6, 7, 11, 12}) rows[r] = Row(top + r, left, left + 47);
    };
    Script({Esc});
    RunDialog(nullptr, &t, TRUE, ObservingHandler);
    EXPECT_EQ(rows[1].substr(1, 5), "Name:");
    EXPECT_EQ(rows[3].substr(1, 14), "[ ] Match case");
    EXPECT_EQ(rows[5].substr(0, 8),
              "\xDA"
              "Colours");
    EXPECT_EQ(rows[6].substr(2, 7), "(\x07) Red");
    EXPECT_EQ(rows[7].substr(2, 9), "( ) Green");
    EXPECT_EQ(rows[11].substr(1, 8), "   OK   ");
    EXPECT_EQ(rows[11].substr(9, 1), "\xDC");                  // the shadow beside it
    EXPECT_EQ(rows[12].substr(2, 8), std::string(8, '\xDF'));  // and below it
    seen = nullptr;
}

TEST_F(DialogTest, ClosingFromOutsideIsCancel) {
    DialogTemplate t = TestTemplate();
    Seen log;
    seen = &log;
    // Posted and not sent, so that the message waits in the queue until the modal loop runs,
    // instead of closing the dialog in the middle of its start.
    log.onStart = [](Window* d) { PostMessage(d, CLOSE, FALSE, 0); };
    Script({Tab, Space});
    EXPECT_EQ(RunDialog(nullptr, &t, TRUE, ObservingHandler), FALSE);
    EXPECT_EQ(t.controls[S_CHECK].setting, 0);
    seen = nullptr;
}

TEST_F(DialogTest, AClickOnALabelDoesNotMoveTheFocus) {
    DialogTemplate t = TestTemplate();
    Seen log;
    seen = &log;
    Window* dialog = nullptr;
    log.onStart = [&](Window* d) { dialog = d; };
    // Modeless, so that the test can click and look between the events.
    RunDialog(nullptr, &t, FALSE, ObservingHandler);
    Drain();
    ASSERT_NE(dialog, nullptr);
    const Window* label = t.controls[3].window;
    // Opening the dialog has already logged the first control, and that entry would hide whether
    // the click moves the focus.
    log.entered.clear();
    Click(label->rect.left + 2, label->rect.top);
    Drain();
    // The label belongs to the check box, yet the focus is still on the edit field: a click on the
    // text does not act like its hot key.
    EXPECT_EQ(Lib().FocusWindow, t.controls[S_NAME].window);
    EXPECT_TRUE(log.entered.empty());
    const Window* box = t.controls[S_CHECK].window;
    Click(box->rect.left + 1, box->rect.top);
    // One click does both things here: it moves the focus to the box and toggles its live setting,
    // which is committed later by OK.
    Drain();
    EXPECT_EQ(Lib().FocusWindow, box);
    EXPECT_EQ(t.controls[S_CHECK].liveSetting, 1);
    SendMessage(dialog, COMMAND, ID_OK, 0);  // a modeless dialog closes at once, committing
    EXPECT_FALSE(IsLiveWindow(dialog));
    EXPECT_EQ(t.controls[S_CHECK].setting, 1);
    seen = nullptr;
}

// After a click that hits no control the keyboard goes on from the control that had the focus.
TEST_F(DialogTest, AClickOnNoControlLeavesTabAndEnterWorking) {
    constexpr s16 ID_PORT = 110;
    DialogTemplate t;
    t.helpName = "Clicks";
    t.left = 10;
    t.top = 3;
    t.height = 14;
    t.width = 40;
    t.controls[0] = MakeSlot(EDITBOX, 2, 1, 1, 12, ID_NAME, "ID_NAME");
    t.controls[1] = MakeSlot(COMBOBOX, 2, 3, 6, 10, ID_PORT, "ID_PORT");
    t.controls[2] = MakeSlot(BUTTON, 2, 10, 1, 8, ID_OK, "ID_OK", "   ~OK   ", 1);
    t.controls[3] = MakeSlot(BUTTON, 12, 10, 1, 8, ID_CANCEL, "ID_CANCEL", " ~Cancel ", 1);
    using veskor::platform::MouseEvent;
    const auto press = [](s16 x, s16 y) { return MouseEvent{MouseEvent::Kind::Press, x, y, 1, 0}; };
    const auto release = [](s16 x, s16 y) { return MouseEvent{MouseEvent::Kind::Release, x, y, 0, 0}; };
    const s16 emptyX = 11 + 30, emptyY = 4 + 6;    // client column 30, row 6: no control
    const s16 secondLineX = 15, secondLineY = 10;  // the drop-down list's second line
    const struct {
        const char* name;
        std::vector<veskor::platform::InputEvent> script;
        std::vector<s16> entered;
        const char* port;  // committed combo text
    } cases[] = {
        {"click on the background, Tab, Shift+Tab, Enter in the field",
         {press(emptyX, emptyY), release(emptyX, emptyY), veskor::platform::KeyEvent{KEY_TAB, 0},
          veskor::platform::KeyEvent{KEY_SHIFT_TAB, SHIFT_LEFT}, veskor::platform::KeyEvent{KEY_ENTER, 0}},
         {ID_NAME, ID_PORT, ID_NAME},
         nullptr},
        {"double click in the drop-down list, Tab, Enter on OK",
         {veskor::platform::KeyEvent{KEY_TAB, 0}, veskor::platform::KeyEvent{KEY_DOWN, 0},
          press(secondLineX, secondLineY), release(secondLineX, secondLineY), press(secondLineX, secondLineY),
          release(secondLineX, secondLineY), veskor::platform::KeyEvent{KEY_TAB, 0},
          veskor::platform::KeyEvent{KEY_ENTER, 0}},
         {ID_NAME, ID_PORT, ID_OK},
         "beta"},
    };
    static Seen log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log = Seen{};
        seen = &log;
        backend_.script.assign(c.script.begin(), c.script.end());
        backend_.script.push_back(veskor::platform::KeyEvent{KEY_ESC, 0});  // ends the run if the keys went dead
        const s16 ok = RunDialog(nullptr, &t, TRUE, [](Window* w, u16 m, Param p1, Param p2) -> s16 {
            if (m == DIALOG_START)
                for (const char* line : {"alpha", "beta", "gamma"}) AddComboListLine(w, ID_PORT, line);
            return ObservingHandler(w, m, p1, p2);
        });
        EXPECT_EQ(ok, TRUE);
        std::vector<s16> entered;  // each control once per entry, in order
        for (s16 id : log.entered)
            if (entered.empty() || entered.back() != id) entered.push_back(id);
        EXPECT_EQ(entered, c.entered);
        if (c.port != nullptr) {
            ASSERT_NE(GetControlSlotText(&t, ID_PORT, COMBOBOX), nullptr);
            EXPECT_STREQ(GetControlSlotText(&t, ID_PORT, COMBOBOX), c.port);
        }
        backend_.script.clear();
        Drain();
        seen = nullptr;
    }
}

TEST_F(DialogTest, AModelessDialogIsPlacedRelativeToItsParent) {
    Window* parent = CreateWindow(NORMAL, nullptr, 10, 4, 18, 60, nullptr, nullptr, nullptr, WITH_BORDER | VISIBLE);
    DialogTemplate t;
    t.helpName = "Small";
    t.left = 3;
    t.top = 2;
    t.height = 6;
    t.width = 20;
    t.controls[0] = MakeSlot(BUTTON, 2, 2, 1, 8, ID_OK, "ID_OK", "   ~OK   ", 1);
    // A null procedure is accepted, and the dialog then runs with the standard handling.
    RunDialog(parent, &t, FALSE, nullptr);
    // A modeless RunDialog returns while the dialog is open, so its window can be reached through
    // a control's parent.
    Window* d = t.controls[0].window->parent;
    // The parent's corner (10, 4) plus the template's offset (3, 2) gives (13, 6).
    EXPECT_EQ(d->rect.left, 13);
    EXPECT_EQ(d->rect.top, 6);
    // A modeless dialog hands keys on; Esc closes it.
    Script({Esc});
    Drain();
    EXPECT_FALSE(IsLiveWindow(d));
    EXPECT_EQ(t.controls[0].window, nullptr);

    // A modal one is placed on the screen.
    static s16 modalLeft, modalTop;
    // The procedure is a lambda without captures, so it reports through static variables. The -1
    // reveals a DIALOG_START that never came.
    modalLeft = modalTop = -1;
    Script({Esc});
    RunDialog(parent, &t, TRUE, [](Window* w, u16 m, Param p1, Param p2) -> s16 {
        if (m == DIALOG_START) modalLeft = w->rect.left, modalTop = w->rect.top;
        return DialogHandler(w, m, p1, p2);
    });
    // The same template and the same parent now give (3, 2), because the parent's corner is not
    // added for a modal dialog.
    EXPECT_EQ(modalLeft, 3);
    EXPECT_EQ(modalTop, 2);
}

TEST_F(DialogTest, ATemplateWithoutFocusableControlsLeavesTheFocusOnTheDialog) {
    DialogTemplate t;
    t.helpName = "Labels";
    t.height = 5;
    t.width = 20;
    t.controls[0] = MakeSlot(TEXT, 1, 1, 1, 10, 0, "0", "Only text");
    Window* focus = nullptr;
    static Window** focusOut = nullptr;
    focusOut = &focus;
    // Tab finds no control to move to and must come to an end without one; Esc then has to reach
    // the dialog itself.
    Script({Tab, Esc});
    RunDialog(nullptr, &t, TRUE, [](Window* w, u16 m, Param p1, Param p2) -> s16 {
        // A null result means that the focus was somewhere else when the dialog started.
        if (m == DIALOG_START) *focusOut = Lib().FocusWindow == w ? w : nullptr;
        return DialogHandler(w, m, p1, p2);
    });
    EXPECT_NE(focus, nullptr);
}

TEST_F(DialogTest, RadioGroupsAreColumnsOfUnbrokenRows) {
    DialogTemplate t;
    // The template is never opened. Grouping works on the slots' positions alone, so no windows
    // are needed.
    t.controls[0] = MakeSlot(RADIOBUTTON, 1, 0, 1, 3, 1, "0", nullptr, 1);
    t.controls[1] = MakeSlot(RADIOBUTTON, 1, 1, 1, 3, 2, "0");
    t.controls[2] = MakeSlot(RADIOBUTTON, 1, 3, 1, 3, 3, "0", nullptr, 1);  // after an empty row
    t.controls[3] = MakeSlot(RADIOBUTTON, 1, 4, 1, 3, 4, "0");
    t.controls[4] = MakeSlot(RADIOBUTTON, 9, 1, 1, 3, 5, "0", nullptr, 1);  // another column
    // Id 2 stands in row 1 right below id 1, which is switched off. Id 3 in row 3 is cut off by
    // the empty row 2, and id 5 shares the row but not the column, so both stay on.
    SelectRadioButton(&t, 2);
    EXPECT_EQ(t.controls[0].setting, 0);
    EXPECT_EQ(t.controls[1].setting, 1);
    EXPECT_EQ(t.controls[2].setting, 1);
    EXPECT_EQ(t.controls[4].setting, 1);
    // Ids 3 and 4, in rows 3 and 4, form the group here. The live choice moves to id 4 while the
    // committed one remains with id 3.
    PushRadioFromClick(&t, &t.controls[3]);
    EXPECT_EQ(t.controls[3].liveSetting, 1);
    EXPECT_EQ(t.controls[2].liveSetting, 0);
    EXPECT_EQ(t.controls[3].setting, 0);  // a click changes live settings only
    EXPECT_EQ(t.controls[2].setting, 1);
    SelectRadioButton(&t, 99);  // none: nothing happens
}

}  // namespace
}  // namespace textwin::testing

namespace textwin::testing {
namespace {

TEST_F(DialogTest, TypedTextIsCommittedOnOkAndShownByTheNextRun) {
    DialogTemplate t = TestTemplate();
    Seen log;
    seen = &log;
    // Enter in this field ends the dialog with OK and adds no line, so the committed text is "hi"
    // without a newline.
    Script({Key{'h'}, Key{'i'}, Key{KEY_ENTER}});
    EXPECT_EQ(RunDialog(nullptr, &t, TRUE, ObservingHandler), TRUE);
    ASSERT_NE(GetControlSlotText(&t, ID_NAME, EDITBOX), nullptr);
    EXPECT_STREQ(GetControlSlotText(&t, ID_NAME, EDITBOX), "hi");
    // End puts the cursor behind the "hi" taken over from the first run, so the field is really
    // changed before Esc discards it.
    Script({Key{KEY_END}, Key{'!'}, Key{KEY_ESC}});  // changed, then cancelled
    EXPECT_EQ(RunDialog(nullptr, &t, TRUE, ObservingHandler), FALSE);
    EXPECT_STREQ(GetControlSlotText(&t, ID_NAME, EDITBOX), "hi");
    seen = nullptr;
}

TEST_F(DialogTest, StoppingTheMessageSystemFreesTheCommittedTexts) {
    DialogTemplate t = TestTemplate();
    Seen log;
    seen = &log;
    Script({Key{'h'}, Key{'i'}, Key{KEY_ENTER}});
    RunDialog(nullptr, &t, TRUE, ObservingHandler);
    ASSERT_NE(GetControlSlotText(&t, ID_NAME, EDITBOX), nullptr);
    // The library remembers the templates whose slots hold committed texts. Stopping clears those
    // slots and forgets the templates, which matters here because this one is a local variable.
    StopMessaging();
    EXPECT_EQ(GetControlSlotText(&t, ID_NAME, EDITBOX), nullptr);
    EXPECT_STREQ(GetControlSlotText(&t, ID_CHECK, TEXT), "~Match case");  // labels stay
    EXPECT_TRUE(Lib().dialogs.UsedTemplates.empty());
    seen = nullptr;
}

TEST_F(DialogTest, AClickOnAButtonPressesIt) {
    DialogTemplate t = TestTemplate();
    Seen log;
    seen = &log;
    // The dialog is centred: 50 x 16 at (15, 4); its client area starts at (16, 5).
    Click(16 + 11 + 2, 5 + 11);  // Cancel
    EXPECT_EQ(RunDialog(nullptr, &t, TRUE, ObservingHandler), FALSE);
    // Nothing but the one command may arrive; the press and release of a click must not count as
    // two.
    EXPECT_EQ(log.commands, (std::vector<s16>{ID_CANCEL}));
    // This click leaves the dialog open, so a second one is needed to end the run. The columns add
    // the client edge 16, the button's own column and 2 to land inside it: 49 here and 19 for OK.
    Click(16 + 31 + 2, 5 + 11);  // the disabled button beeps, then OK
    Click(16 + 1 + 2, 5 + 11);
    EXPECT_EQ(RunDialog(nullptr, &t, TRUE, ObservingHandler), TRUE);
    EXPECT_EQ(Beeps(), 1);
    seen = nullptr;
}

struct CancelSeen {
    int cancels = 0;
};
// The owner's window procedure has no captures and counts here, so the count must be reset before
// use.
CancelSeen cancelSeen;

TEST_F(DialogTest, TheCancelBoxTellsItsOwnerAndClosesOnlyWhenAsked) {
    Window* owner = CreateWindow(
        NORMAL, nullptr, 0, 0, 20, 60, nullptr, nullptr,
        [](Window* w, u16 m, Param p1, Param p2) -> s16 {
            if (m == COMMAND && p1 == ID_CANCEL && p2 == 0) ++cancelSeen.cancels;
            return CallClassHandler(w, m, p1, p2);
        },
        WITH_BORDER | VISIBLE);
    cancelSeen = CancelSeen{};
    ShowMessageDialog(owner, nullptr, "Working...", 1, CancelBoxHandler, " Cancel ", nullptr, ID_CANCEL, ID_OK, FALSE);
    Window* box = Lib().dialogs.CancelBox;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Lib().KeyboardCaptureWindow, box);
    Script({Key{KEY_ESC}});
    Drain();
    EXPECT_EQ(cancelSeen.cancels, 1);
    EXPECT_TRUE(IsLiveWindow(box));
    CloseCancelBox();
    EXPECT_FALSE(IsLiveWindow(box));
    EXPECT_EQ(Lib().dialogs.CancelBox, nullptr);
    EXPECT_EQ(Lib().KeyboardCaptureWindow, nullptr);
    EXPECT_TRUE(Lib().dialogs.ownedTemplates.empty());
}

}  // namespace
}  // namespace textwin::testing
