// Menus: command state in the definitions, the menu bar's layout, keys, accelerators and
// mouse, pop-downs with separators, check marks and cascades, the system menu, the status
// bar, the application's commands and the DOS shell.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "application.h"
#include "bios.h"
#include "classes.h"
#include "config_file.h"
#include "fixture.h"
#include "keys.h"
#include "menu_bar.h"
#include "menus.h"
#include "popdown_menu.h"
#include "state.h"
#include "system_menu.h"

namespace textwin::testing {
namespace {

using veskor::platform::kButtonLeft;
using veskor::platform::MouseEvent;

// Used as an item's title, this one-character string makes the item a separator line.
const char SEP[] = {SEPARATOR, 0};
constexpr u16 KEY_ALT_E = 0x1092, KEY_ALT_F = 0x10A1, KEY_ALT_X = 0x10AD;

s16 g_prepareDisablesSave = FALSE;
int g_prepareCalls = 0;
// Sets or clears the inactive bit on each call, so one call's result does not linger in the next.
// Flags of items other than Save are left alone.
void PrepareFile(Window*, PopDownDef* p) {
    ++g_prepareCalls;
    for (MenuItemDef& item : p->items)
        if (item.commandId == ID_SAVE)
            item.flags = g_prepareDisablesSave ? (item.flags | ITEM_INACTIVE) : (item.flags & ~ITEM_INACTIVE);
}

// Returns a fresh definition, so flags and selections changed by one test do not reach another.
// The third pop-down has no title; its ID_TABS ties it to the cascaded Tabs item in File. Tests
// address items by index: in File, Save is 1, the separator 2, Tabs 3 and Exit 4; in Edit, Cut is
// 0 and starts inactive, Copy is 1 and starts checked.
MenuBarDef TestMenu() {
    MenuBarDef bar;
    bar.popDowns = {
        {"~File",
         PrepareFile,
         "Files",
         -1,
         0,
         {{"~Open", ID_OPEN, 0, 0, "ID_OPEN"},
          {"~Save", ID_SAVE, KEY_F2, 0, "ID_SAVE"},
          {SEP, 0, 0, 0, nullptr},
          {"~Tabs", ID_TABS, 0, ITEM_CASCADED, "ID_TABS"},
          {"E~xit", ID_EXIT, KEY_ALT_X, 0, "ID_EXIT"}}},
        {"~Edit",
         nullptr,
         "Editing",
         -1,
         0,
         {{"Cu~t", ID_CUT, KEY_SHIFT_DEL, ITEM_INACTIVE, "ID_CUT"},
          {"~Copy", ID_COPY, KEY_CTRL_INS, ITEM_TOGGLE | ITEM_CHECKED, "ID_COPY"},
          {"~Paste", ID_PASTE, 0, 0, "ID_PASTE"}}},
        {nullptr,
         nullptr,
         nullptr,
         ID_TABS,
         0,
         {{"~2 tab stops", ID_TAB2, 0, 0, "ID_TAB2"}, {"~4 tab stops", ID_TAB4, 0, 0, "ID_TAB4"}}},
    };
    return bar;
}

TEST(MenuCommandTest, StateOperationsActOnTheFirstItemWithTheId) {
    MenuBarDef bar = TestMenu();
    // A second Save, at index 3 of Edit, shows that a search stops at the first match in pop-down
    // order.
    bar.popDowns[1].items.push_back({"~Save again", ID_SAVE, 0, 0, "ID_SAVE"});
    EXPECT_EQ(FindMenuCommand(&bar, 0), &bar.popDowns[0].items[0]) << "id 0 is Open, not the separator";
    EXPECT_EQ(FindMenuCommand(&bar, ID_TAB4), &bar.popDowns[2].items[1]) << "cascades are searched";
    EXPECT_STREQ(GetCommandTitle(&bar, ID_EXIT), "E~xit");
    EXPECT_TRUE(IsCascadeCommand(&bar, ID_TABS));

    // TestMenu has no item with this id, so lookups must give null or false and the state
    // operations must return null.
    const s16 unknown = ID_SEARCH;
    EXPECT_EQ(FindMenuCommand(&bar, unknown), nullptr);
    EXPECT_EQ(GetCommandTitle(&bar, unknown), nullptr);
    EXPECT_FALSE(IsCommandEnabled(&bar, unknown));
    EXPECT_FALSE(IsCommandChecked(&bar, unknown));
    EXPECT_FALSE(IsCascadeCommand(&bar, unknown));
    for (auto op : {EnableCommand, DisableCommand, CheckCommand, UncheckCommand, ToggleCommandCheck})
        EXPECT_EQ(op(&bar, unknown), nullptr);

    // These steps form one sequence, each starting from the flags the one before left. Enabling
    // keeps the check and checking keeps the item disabled, so the two bits are shown to be
    // independent.
    const struct {
        MenuItemDef* (*op)(MenuBarDef*, s16);
        bool enabled, checked;
    } steps[] = {
        {DisableCommand, false, false},    {CheckCommand, false, true},      {EnableCommand, true, true},
        {ToggleCommandCheck, true, false}, {ToggleCommandCheck, true, true}, {UncheckCommand, true, false},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(step.op(&bar, ID_SAVE), &bar.popDowns[0].items[1]);
        EXPECT_EQ(IsCommandEnabled(&bar, ID_SAVE), step.enabled);
        EXPECT_EQ(IsCommandChecked(&bar, ID_SAVE), step.checked);
        EXPECT_EQ(bar.popDowns[1].items[3].flags, 0) << "the second item with the id never changes";
    }
}

// The tilde takes no column, hence longest - 1: "~Printer" has 8 characters, giving 7 + 5 = 12.
// For the key names, 4 + 5 is 9, and "Alt+X" adds 5 + 2, giving 16. The height is one row for each
// item plus the two border rows.
TEST(PopDownSizeTest, WidthsFromTitlesKeyNamesAndCascades) {
    const struct {
        const char* what;
        std::vector<MenuItemDef> items;
        s16 width;
    } cases[] = {
        {"no accelerators: (longest - 1) + 5", {{"~Open", 0}, {"~Printer", 5}}, 12},
        {"a cascade adds 2", {{"~Open", 0}, {"~Tabs", 24, 0, ITEM_CASCADED}}, 11},
        {"the longest key name + 2", {{"~Open", 0, KEY_F2}, {"E~xit", 8, KEY_ALT_X}}, 16},
        {"a key without a name takes no room", {{"~Open", 0, 'q'}}, 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PopDownWidth(c.items), c.width) << c.what;
        EXPECT_EQ(PopDownHeight(c.items), static_cast<s16>(c.items.size() + 2)) << c.what;
    }
    std::string plain, marked;
    // The plain form drops the tilde and stops at the newline, so 4 characters are left.
    EXPECT_EQ(CopyMenuTitle(plain, "E~xit\nmore", true, 7), 4);
    EXPECT_EQ(plain, "Exit");
    // The marked form loses the tilde and gains four bytes: \xAE, two colour bytes and \xAF around
    // the letter. For a title of 5 that makes 5 - 1 + 4 = 8. The background 7 appears as \x87
    // because the high bit is set on both colour bytes.
    EXPECT_EQ(CopyMenuTitle(marked, "E~xit", false, 7), 8) << "the title's length + 3";
    EXPECT_EQ(marked, std::string("E\xAE") + static_cast<char>(ShortcutColor() | 0x80) + "\x87x\xAFit");
}

// Runs an application with a menu bar and a focused document window, driven by keys and mouse
// events queued in the backend and drained before anything is checked. Results are read from three
// places: the recorder's log for commands, menu_ for flags and selections, and the screen cells.
// The application works on menu_ itself, not on a copy, so a test may change a title or a callback
// in place and see it in the next pop-down.
class MenuTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        // The callback's two globals outlive a test, so they are reset before the windows are
        // made.
        g_prepareDisablesSave = FALSE;
        g_prepareCalls = 0;
        Open();
    }
    void Open() {
        // Filled before the window is created, because the application is given the address of
        // menu_.
        menu_ = TestMenu();
        app_ = CreateWindow(APPLICATION, "App", 0, 0, -1, -1, &menu_, nullptr, RecordingHandler, WITH_STATUS_BAR);
        doc_ = MakeWindow(20, 8, 8, 30, nullptr, DRAGGABLE | RESIZABLE | WITH_CONTROL_BOX | SAVES_UNDER, "Doc");
        // The document window takes the focus because menu commands are expected to arrive there;
        // CommandsTo(doc_) relies on it.
        SendMessage(doc_, FOCUS, TRUE, 0);
        Drain();
        TheRecorder().log.clear();
    }
    void Key(u16 code, u8 shift = 0) {
        backend_.PushKey(code, shift);
        Drain();
    }
    // The buttons value is the state after the event, so a release of the left button passes 0.
    void Mouse(MouseEvent::Kind kind, s16 x, s16 y, u8 buttons) {
        backend_.PushMouse({kind, x, y, buttons, 0});
        Drain();
    }
    // Press and release are drained separately, because a title opens on the press while an item
    // is chosen on the release.
    void Click(s16 x, s16 y) {
        Mouse(MouseEvent::Kind::Press, x, y, kButtonLeft);
        Mouse(MouseEvent::Kind::Release, x, y, 0);
    }
    std::vector<Param> CommandsTo(Window* w) {
        std::vector<Param> ids;
        for (const Received& r : TheRecorder().log)
            if (r.window == w && r.message == COMMAND) ids.push_back(r.p1);
        return ids;
    }
    Window* PopDown() { return Lib().menus.ActivePopDown; }

    MenuBarDef menu_;
    Window* app_ = nullptr;
    Window* doc_ = nullptr;
};

TEST_F(MenuTest, TheBarLaysOutTitlesWithShortcutLetters) {
    ASSERT_NE(app_->menuBarWindow, nullptr);
    EXPECT_EQ(app_->menuBarWindow->rect, (Rect{0, 1, 79, 1}));
    EXPECT_EQ(Row(1, 0, 15), "   File  Edit   ");
    const MenuState& m = Lib().menus;
    ASSERT_EQ(m.MenuTitleCount, 2) << "a cascade has no title";
    EXPECT_EQ(m.MenuTitles[0].first, 3);
    // These offsets count bytes of the marked title text, not screen columns. "~File" becomes 5 +
    // 3 = 8 bytes, so it runs from 3 to 11 and Edit starts at 13, though on the screen Edit stands
    // at column 9.
    EXPECT_EQ(m.MenuTitles[0].end, 11);
    EXPECT_EQ(m.MenuTitles[1].first, 13);
    EXPECT_EQ(m.MenuTitles[1].letter, 'e');
    EXPECT_EQ(Attr(3, 1), 0x74) << "the shortcut letter in the shortcut colour on the bar";
    EXPECT_EQ(Attr(4, 1), 0x70);
    EXPECT_EQ(Row(24, 0, 9), " F1=Help  ");
}

TEST_F(MenuTest, F10ArrowsEnterAndEscWalkTheBar) {
    Key(KEY_F10);
    EXPECT_EQ(Lib().FocusWindow, app_->menuBarWindow);
    EXPECT_EQ(menu_.activeSelection, 0);
    EXPECT_EQ(Attr(4, 1), 0x30) << "the active title in the selected colours";
    EXPECT_EQ(Row(24, 35, 44), "  Files   ") << "its status text, centred";
    Key(KEY_LEFT);
    EXPECT_EQ(menu_.activeSelection, 1) << "left from the first title wraps to the last";
    Key(KEY_RIGHT);
    EXPECT_EQ(menu_.activeSelection, 0);
    Key(KEY_ENTER);
    ASSERT_NE(PopDown(), nullptr);
    // Columns 3 to 18 are 16 wide, the width that the key names alone need: the cascade's 2 is not
    // added on top. Rows 2 to 8 hold five items and the border.
    EXPECT_EQ(PopDown()->rect, (Rect{3, 2, 18, 8}));
    EXPECT_EQ(Row(2, 3, 18), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(Row(3, 3, 18), "\xB3 Open         \xB3");
    EXPECT_EQ(Row(4, 3, 18), "\xB3 Save [F2]    \xB3");
    // A separator runs into the border on both sides, with tee pieces in place of the vertical
    // lines.
    EXPECT_EQ(Row(5, 3, 18), "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4");
    EXPECT_EQ(Row(6, 3, 18), "\xB3 Tabs        \x10\xB3");
    EXPECT_EQ(Row(7, 3, 18), "\xB3 Exit [Alt+X] \xB3");
    EXPECT_EQ(Attr(6, 3), 0x70) << "the selected line in the bar";
    // Column 3 is the border and column 4 is kept for the check mark, so titles start at column 5.
    EXPECT_EQ(Attr(5, 3), 0x74) << "its shortcut letter keeps its colour on the bar";
    EXPECT_EQ(Attr(6, 4), 0x30);
    EXPECT_EQ(Attr(5, 4), 0x34);
    Key(KEY_RIGHT);
    ASSERT_NE(PopDown(), nullptr) << "sideways with a pop-down open opens the neighbour";
    EXPECT_EQ(PopDown()->popDownDef, &menu_.popDowns[1]);
    EXPECT_EQ(PopDown()->rect.left, 9);
    Key(KEY_ESC);
    EXPECT_EQ(PopDown(), nullptr);
    EXPECT_EQ(Lib().FocusWindow, doc_);
    EXPECT_EQ(menu_.activeSelection, -1);
    // Sixteen cells of the desktop pattern, where the Open line of the File pop-down stood.
    EXPECT_EQ(Row(3, 3, 18), std::string(16, '\xB0')) << "the desktop comes back";
}

TEST_F(MenuTest, ArrowsWrapAndSkipSeparators) {
    Key(KEY_ALT_F);
    ASSERT_NE(PopDown(), nullptr);
    const struct {
        u16 key;
        s16 line;
    } steps[] = {{KEY_UP, 4}, {KEY_DOWN, 0}, {KEY_DOWN, 1}, {KEY_DOWN, 3}, {KEY_UP, 1}, {KEY_END, 4}, {KEY_HOME, 0}};
    for (const auto& step : steps) {
        Key(step.key);
        EXPECT_EQ(PopDown()->selectedLine, step.line);
        EXPECT_EQ(menu_.popDowns[0].selection, step.line);
    }
    Key(KEY_ESC);
    Key(KEY_ALT_F);
    EXPECT_EQ(PopDown()->selectedLine, 0) << "it opens on the remembered selection";
}

TEST_F(MenuTest, LettersChooseAndInactiveItemsBeep) {
    Key(KEY_ALT_E);
    ASSERT_NE(PopDown(), nullptr);
    // "Paste" gives 5 + 5 and "Shift+Del" 9 + 2, so the pop-down is 21 wide, from 9 to 29. Shorter
    // titles are padded so that the key names line up.
    EXPECT_EQ(Row(3, 9, 29), "\xB3 Cut   [Shift+Del] \xB3");
    // The literal is split because C is a hex digit and would otherwise be read as part of the
    // \xFB escape.
    EXPECT_EQ(Row(4, 9, 29),
              "\xB3\xFB"
              "Copy  [Ctrl+Ins]  \xB3")
        << "the check mark of a 25-row screen";
    EXPECT_EQ(Attr(12, 3), 0x78) << "an inactive item in the inactive colours, also under the bar";
    EXPECT_EQ(Attr(12, 5), 0x30);
    const int beeps = backend_.BeepCount();
    // Cut is inactive: its letter moves the bar to it and beeps, but the pop-down stays open and
    // no command goes out.
    Key('t');
    EXPECT_EQ(backend_.BeepCount(), beeps + 1);
    EXPECT_NE(PopDown(), nullptr) << "nothing is sent";
    EXPECT_EQ(PopDown()->selectedLine, 0);
    // A capital works as well as the small letter here. Copy starts checked, so choosing it clears
    // the check.
    Key('C');
    EXPECT_EQ(PopDown(), nullptr);
    EXPECT_FALSE(IsCommandChecked(&menu_, ID_COPY)) << "a toggle item inverts its check";
    EXPECT_EQ(CommandsTo(doc_), std::vector<Param>{ID_COPY}) << "the command reaches the document window";
    EXPECT_EQ(Lib().FocusWindow, doc_);
}

TEST_F(MenuTest, AcceleratorsWorkFromAnywhereAfterThePrepareCallbacks) {
    Key(KEY_F2);
    EXPECT_EQ(CommandsTo(doc_), std::vector<Param>{ID_SAVE});
    // One call for one key, made without opening the pop-down.
    EXPECT_EQ(g_prepareCalls, 1);
    // The flag only takes effect when the callback runs again, so the beep shows that the
    // callbacks run before the accelerator is looked up.
    g_prepareDisablesSave = TRUE;
    const int beeps = backend_.BeepCount();
    Key(KEY_F2);
    EXPECT_EQ(backend_.BeepCount(), beeps + 1) << "disabled by its callback before the match";
    EXPECT_EQ(CommandsTo(doc_).size(), 1u);
    Key(KEY_CTRL_INS);
    EXPECT_FALSE(IsCommandChecked(&menu_, ID_COPY)) << "toggled before the command arrives";
    EXPECT_EQ(CommandsTo(doc_).back(), ID_COPY);
    // Shift+Del belongs to Cut, which is inactive in the definition, so this is the second beep
    // and no command follows.
    Key(KEY_SHIFT_DEL);
    EXPECT_EQ(backend_.BeepCount(), beeps + 2);
    Key(KEY_ALT_F);
    Key(KEY_F2);
    EXPECT_NE(PopDown(), nullptr) << "an open pop-down swallows other keys";
    // Still only Save and Copy: the second F2, pressed with File open, sent nothing.
    EXPECT_EQ(CommandsTo(doc_).size(), 2u);
}

TEST_F(MenuTest, ACascadeOpensBesideItsItemAndClosesWithTheChain) {
    const veskor::platform::CellBuffer before = machine_.Video();
    Key(KEY_ALT_F);
    Key('t');
    ASSERT_NE(PopDown(), nullptr);
    EXPECT_EQ(Lib().menus.CascadeDepth, 1);
    EXPECT_EQ(PopDown()->popDownDef, &menu_.popDowns[2]);
    // Tabs is on row 6. The cascade's top border is on row 5, so its first item is on row 6 too,
    // and its left edge lies on File's right edge at column 18.
    EXPECT_EQ(PopDown()->rect, (Rect{18, 5, 33, 8})) << "level with the item that opened it";
    EXPECT_EQ(Row(6, 18, 33), "\xB3 2 tab stops  \xB3");
    Key('4');
    EXPECT_EQ(PopDown(), nullptr);
    EXPECT_EQ(Lib().menus.CascadeDepth, 0);
    EXPECT_EQ(CommandsTo(doc_), std::vector<Param>{ID_TAB4});
    // The same command is also logged at the application window, not just at the focused document.
    EXPECT_EQ(CommandsTo(app_), std::vector<Param>{ID_TAB4});
    // The cells under both pop-downs must be back as they were. Row 24 is compared up to column 71
    // only, since the clock takes the last eight.
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < (y == 24 ? 72 : 80); ++x)  // the clock ticks meanwhile
            EXPECT_EQ(Cell(x, y), before.Read(x, y)) << x << "," << y;
    Key(KEY_ALT_F);
    Key('t');
    Key(KEY_ESC);
    EXPECT_EQ(PopDown(), nullptr) << "Esc in a cascade closes the whole chain";
    EXPECT_EQ(Lib().FocusWindow, doc_);
}

TEST_F(MenuTest, TheMouseOpensTitlesAndChoosesItems) {
    Mouse(MouseEvent::Kind::Press, 10, 1, kButtonLeft);
    ASSERT_NE(PopDown(), nullptr);
    EXPECT_EQ(PopDown()->popDownDef, &menu_.popDowns[1]);
    Mouse(MouseEvent::Kind::Release, 10, 1, 0);
    EXPECT_NE(PopDown(), nullptr) << "a release on the bar leaves it open";
    // Row 5 is the third item of Edit, Paste; in the File pop-down the same row is the separator.
    Click(12, 5);
    EXPECT_EQ(PopDown(), nullptr);
    EXPECT_EQ(CommandsTo(doc_), std::vector<Param>{ID_PASTE});
    Click(4, 1);
    ASSERT_NE(PopDown(), nullptr);
    Click(6, 5);
    EXPECT_NE(PopDown(), nullptr) << "a release over a separator chooses nothing";
    Click(60, 20);
    EXPECT_EQ(PopDown(), nullptr) << "a release elsewhere closes it";
    EXPECT_EQ(CommandsTo(doc_).size(), 1u);
}

TEST_F(MenuTest, TheSystemMenuOpensOnItsWindowAndMovesIt) {
    Click(22, 8);  // the document's control box
    Window* p = Lib().FocusWindow;
    ASSERT_EQ(p->classId, POPDOWNMENU);
    EXPECT_EQ(p->parent, doc_);
    // The menu opens one column and one row inside the document's corner at 20, 8.
    EXPECT_EQ(p->rect, (Rect{21, 9, 39, 14}));
    EXPECT_EQ(Row(10, 21, 39), "\xB3 Move            \xB3");
    EXPECT_EQ(Row(12, 21, 39), "\xC3" + std::string(17, '\xC4') + "\xB4");
    EXPECT_EQ(Row(13, 21, 39), "\xB3 Close [Ctrl+F4] \xB3");
    // While the system menu is open its own definition replaces the bar's as the active one, so
    // closing it has to put menu_ back.
    EXPECT_EQ(Lib().menus.ActiveMenuBar, &Lib().menus.SystemMenu);
    Key(KEY_ENTER);
    EXPECT_EQ(Lib().menus.ActiveMenuBar, &menu_) << "the bar's definition is back";
    EXPECT_TRUE(Lib().Moving);
    // Each arrow moves the window one column and Enter ends the move, so the left edge goes from
    // 20 to 22.
    Key(KEY_RIGHT);
    Key(KEY_RIGHT);
    Key(KEY_ENTER);
    Drain();
    EXPECT_EQ(doc_->rect, (Rect{22, 8, 51, 15}));

    // Sent to the application directly, because the focus, and so a typed key, is at the document
    // window.
    SendMessage(app_, KEY_PRESS, KEY_ALT_HYPHEN, 0);
    p = Lib().FocusWindow;
    ASSERT_EQ(p->classId, POPDOWNMENU);
    EXPECT_EQ(p->rect.left, 1);
    EXPECT_FALSE(IsCommandEnabled(&Lib().menus.SystemMenu, ID_SYSMOVE)) << "the application is not draggable";
    // Both windows share one system menu definition, which is adjusted for the window it opens on:
    // Close showed Ctrl+F4 for the document and has Alt+F4 here.
    EXPECT_EQ(Lib().menus.SystemMenu.popDowns[0].items[3].accelerator, KEY_ALT_F4);
    const int beeps = backend_.BeepCount();
    Key('m');
    EXPECT_EQ(backend_.BeepCount(), beeps + 1);
    // After the beep the focus leaves this menu, unlike a pop-down of the bar, which stays open on
    // an inactive item.
    EXPECT_NE(Lib().FocusWindow, p);
}

TEST_F(MenuTest, TheSystemMenuStaysOnTheScreen) {
    // Opened one column inside the window, the 19-wide menu would run from 71 to 89, so it has to
    // be shifted left, and upwards as well.
    SendMessage(doc_, MOVE_TO, 70, 20);
    OpenSystemMenu(doc_);
    Window* p = Lib().FocusWindow;
    ASSERT_EQ(p->classId, POPDOWNMENU);
    EXPECT_EQ(p->rect.right, 78) << "one column before the right edge";
    EXPECT_EQ(p->rect.bottom, 22) << "two rows above the bottom";
    Key(KEY_ESC);
}

TEST_F(MenuTest, TheStatusBarCentresItsTextAndShowsTheClock) {
    Window* bar = app_->statusBarWindow;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->rect, (Rect{0, 24, 79, 24}));
    SetStatusText(app_, std::string(70, 'x').c_str());
    // 80 - 17 leaves 63 characters, and (80 - 63) / 2 puts them at column 8, right behind the
    // default text. The last nine columns are blank because the clock has not been drawn yet.
    EXPECT_EQ(Row(24, 0, 79), " F1=Help" + std::string(63, 'x') + std::string(9, ' '))
        << "cut to width - 17 and centred";
    backend_.AdvanceTicks(40);
    Drain();
    EXPECT_EQ(Row(24, 72, 79), "10:05am ");
    const std::string first = Row(24, 72, 79);
    backend_.AdvanceTicks(20);
    Drain();
    EXPECT_EQ(Row(24, 72, 79), "10 05am ") << "the colon blinks with each tick of the clock";
    SetStatusText(app_, "Ready");
    EXPECT_EQ(Row(24, 36, 42), " Ready ");
    EXPECT_EQ(Row(24, 72, 79), "10 05am ") << "a repaint keeps the clock's place";
    // A null text clears the middle of the bar.
    SetStatusText(app_, nullptr);
    EXPECT_EQ(Row(24, 30, 50), std::string(21, ' '));
}

TEST_F(MenuTest, TheApplicationsCommandsAndTheCloseSequence) {
    std::vector<std::string> topics;
    Lib().hooks.showHelpTopic = [&](Window*, const char* t) -> s16 {
        topics.push_back(t ? t : "");
        return TRUE;
    };
    // The order of the ids matches the order of the topics expected below.
    for (s16 id : std::vector<s16>{ID_HELPHELP, ID_EXTENDEDHELP, ID_KEYSHELP, ID_HELPINDEX, ID_HELP})
        SendMessage(app_, COMMAND, id, 0);
    EXPECT_EQ(topics, (std::vector<std::string>{"HelpHelp", "ExtHelp", "KeysHelp", "HelpIndex", "Veskor"}));
    SendMessage(app_, COMMAND, ID_SEARCH, 0);
    Drain();
    EXPECT_EQ(CommandsTo(doc_), std::vector<Param>{ID_SEARCH}) << "an unknown command goes to the focus";
    Key(KEY_ALT_F);
    Key('x');
    Drain();
    // Exit takes down the whole application: no window is left, the pointers to the menu bar and
    // the clock are null, and the count of allocated blocks is back to 0.
    EXPECT_EQ(Lib().MainWindow, nullptr);
    EXPECT_TRUE(Lib().liveWindows.empty());
    EXPECT_EQ(Lib().menus.ActiveMenuBar, nullptr);
    EXPECT_EQ(Lib().ClockWindow, nullptr);
    EXPECT_EQ(Lib().allocation.blocks, 0);
}

// The callback below captures nothing, so it reaches the backend through this pointer and its flag
// through a static.
veskor::platform::HeadlessBackend* g_backend = nullptr;

TEST_F(MenuTest, RunningOutOfMemoryWhileAMenuIsBuiltGivesUpThatMenuOnly) {
    g_backend = &backend_;
    static bool once;
    // Set here because a static would keep the false of an earlier run in the same process.
    once = true;
    const auto shortOnce = [](Window*, PopDownDef*) {
        if (!once) return;
        once = false;
        // Makes the very next allocation fail: with a count of 120, number 121 does. The callback
        // runs while the pop-down is being built, so the shortage falls inside that work.
        Lib().allocation.failAt = Lib().allocation.count + 1;
        g_backend->PushKey(' ');  // the key that ends the report
    };
    menu_.popDowns[1].prepare = shortOnce;
    const long blocks = Lib().allocation.blocks;
    // Pushed without Key, so that the Drain that meets the shortage is the one checked for
    // exceptions.
    backend_.PushKey(KEY_ALT_E);
    EXPECT_NO_THROW(Drain());
    EXPECT_GE(Lib().allocation.count, Lib().allocation.failAt) << "the shortage came";
    EXPECT_FALSE(Lib().OutOfMemoryReported) << "the report is over";
    EXPECT_NE(Lib().MainWindow, nullptr) << "the application goes on";
    EXPECT_EQ(Lib().allocation.blocks, blocks) << "the pop-down given up holds nothing";
    EXPECT_EQ(PopDown(), nullptr);
    // The menu bar still works: Alt+E opens the pop-down now that memory is there.
    backend_.PushKey(KEY_ALT_E);
    Drain();
    ASSERT_NE(PopDown(), nullptr);
    EXPECT_NE(Row(PopDown()->rect.top + 1, PopDown()->rect.left, PopDown()->rect.right).find("Cut"), std::string::npos);
}

TEST_F(MenuTest, TheDosShellHandsTheTerminalOverAndRedrawsTheScreen) {
    const char* saved = std::getenv("COMSPEC");
    // Copied at once, because a later setenv may invalidate the text that getenv returned.
    // Afterwards saved is only tested for null, to choose between restoring and unsetting the
    // variable.
    const std::string keep = saved ? saved : "";
    const veskor::platform::CellBuffer before = machine_.Video();
    // A program that ends at once with success, so what remains to check is handing the terminal
    // over and taking it back.
    setenv("COMSPEC", "/bin/true", 1);
    SendMessage(app_, COMMAND, ID_DOS, 0);
    EXPECT_FALSE(backend_.Suspended());
    EXPECT_TRUE(machine_.Video() == before) << "the screen comes back cell for cell";
    EXPECT_EQ(Lib().FocusWindow, doc_);

    const std::string dir = ::testing::TempDir();
    const std::string plain = dir + "/menu_test_not_a_program", killed = dir + "/menu_test_killed";
    {
        std::FILE* f = std::fopen(plain.c_str(), "w");
        std::fputs("text\n", f);
        std::fclose(f);
    }
    {
        std::FILE* f = std::fopen(killed.c_str(), "w");
        // In the script $$ is the shell's own process id, so it ends itself by signal 9 instead of
        // returning an exit code.
        std::fputs("#!/bin/sh\nkill -9 $$\n", f);
        std::fclose(f);
    }
    // Without an execute bit the file exists but cannot be run, which gives "Permission denied"
    // instead of "No such file".
    chmod(plain.c_str(), 0644);
    chmod(killed.c_str(), 0755);
    const struct {
        std::string comspec, report;
    } cases[] = {
        {"/nonexistent/shell", "Cannot run the command interpreter /nonexistent/shell: No such file"},
        {plain, "Cannot run the command interpreter " + plain + ": Permission denied"},
        {killed, "The command interpreter " + killed + " ended by signal 9"},
    };
    for (const auto& c : cases) {
        setenv("COMSPEC", c.comspec.c_str(), 1);
        SendMessage(app_, COMMAND, ID_DOS, 0);
        const std::string status = Row(24, 0, 79);
        // The status bar cuts its text to 63 columns, and the temporary directory can make a
        // report longer than that, so only the part that fits is looked for.
        const std::string shown = c.report.substr(0, 80 - 17);
        EXPECT_NE(status.find(shown), std::string::npos) << status;
        EXPECT_FALSE(backend_.Suspended());
        EXPECT_EQ(Lib().FocusWindow, doc_);
    }
    std::remove(plain.c_str());
    std::remove(killed.c_str());
    if (saved)
        setenv("COMSPEC", keep.c_str(), 1);
    else
        unsetenv("COMSPEC");
}

}  // namespace
}  // namespace textwin::testing

namespace textwin::testing {
namespace {

// The bar opens on the second SHIFT_STATE, when Alt is no longer down, and only if AltAlone is
// still set. The messages bypass the poll, so the test sets that flag itself between them.
TEST_F(MenuTest, AltPressedAndReleasedAloneOpensTheBar) {
    SendMessage(app_, SHIFT_STATE, SHIFT_ALT, 0);
    Lib().AltAlone = TRUE;  // as the poll marks it when Alt goes down
    SendMessage(app_, SHIFT_STATE, 0, 0);
    Drain();
    EXPECT_EQ(Lib().FocusWindow, app_->menuBarWindow);
    EXPECT_EQ(menu_.activeSelection, 0);
    Key(KEY_ESC);
    EXPECT_EQ(Lib().FocusWindow, doc_);
    SendMessage(app_, SHIFT_STATE, SHIFT_ALT, 0);
    Lib().AltAlone = FALSE;  // a key or a click came in between
    SendMessage(app_, SHIFT_STATE, 0, 0);
    Drain();
    EXPECT_EQ(Lib().FocusWindow, doc_);
}

TEST_F(MenuTest, TitleLettersOnlyWhileTheBarHasTheFocus) {
    Key('e');
    EXPECT_EQ(PopDown(), nullptr) << "a plain letter in a document window";
    Key(KEY_F10);
    Key('e');
    ASSERT_NE(PopDown(), nullptr);
    EXPECT_EQ(PopDown()->popDownDef, &menu_.popDowns[1]);
    Key(KEY_ESC);
    std::vector<std::string> topics;
    Lib().hooks.showHelpTopic = [&](Window*, const char* t) -> s16 {
        topics.push_back(t);
        return TRUE;
    };
    // Esc had reset the selection to -1, so F10 starts again at File, although Edit was the last
    // one open.
    Key(KEY_F10);
    Key(KEY_F1);
    // On the bar the topic is the title itself, tilde included; in a pop-down it is the help name
    // in the item's definition.
    EXPECT_EQ(topics, std::vector<std::string>{"~File"}) << "help on the active title";
    Key(KEY_ENTER);
    Key(KEY_DOWN);
    Key(KEY_F1);
    EXPECT_EQ(topics.back(), "ID_SAVE") << "in a pop-down, help on its item";
    Key(KEY_ESC);
}

TEST_F(MenuTest, TitlesThatDoNotFitAreNotShownButTheirAcceleratorsWork) {
    SendMessage(app_, CLOSE, 0, 0);
    Drain();
    // The application holding the address of menu_ is closed and the library restarted before the
    // definition is replaced.
    Restart();
    menu_ = TestMenu();
    // Inserted after Edit and before the untitled cascade, which moves to index 3.
    menu_.popDowns.insert(menu_.popDowns.begin() + 2,
                          PopDownDef{"~A very long title that will not fit on the bar at all, not even nearly",
                                     nullptr,
                                     nullptr,
                                     -1,
                                     0,
                                     {{"~Search", ID_SEARCH, KEY_F5, 0, "ID_SEARCH"}}});
    app_ = CreateWindow(APPLICATION, "App", 0, 0, -1, -1, &menu_, nullptr, RecordingHandler, WITH_STATUS_BAR);
    Drain();
    EXPECT_EQ(Lib().menus.MenuTitleCount, 2);
    EXPECT_EQ(Row(1, 0, 20), "   File  Edit        ");
    SendMessage(app_, FOCUS, TRUE, 0);
    TheRecorder().log.clear();
    Key(KEY_F5);
    // No document window is made after the restart, so the application has the focus and receives
    // the command itself.
    EXPECT_EQ(CommandsTo(app_), std::vector<Param>{ID_SEARCH});
}

TEST_F(MenuTest, ResizingTheApplicationRebuildsItsBars) {
    // The two values are the new right and bottom edges. The bottom becomes 20 as asked, while the
    // right edge is held at 30.
    SendMessage(app_, RESIZE, 10, 20);
    Drain();
    EXPECT_EQ(app_->rect, (Rect{0, 0, 30, 20})) << "never narrower than 31 columns";
    ASSERT_NE(app_->menuBarWindow, nullptr);
    EXPECT_EQ(app_->menuBarWindow->rect, (Rect{0, 1, 30, 1}));
    ASSERT_NE(app_->statusBarWindow, nullptr);
    EXPECT_EQ(app_->statusBarWindow->rect, (Rect{0, 20, 30, 20}));
    // The clock is drawn on the status bar, so its pointer has to follow the rebuilt bar.
    EXPECT_EQ(Lib().ClockWindow, app_->statusBarWindow);
    // "Paste special" widens the pop-down to 13 + 5 + 11 = 29. From column 9 it would reach 37, so
    // it is moved left until it ends at 30 and starts at 2.
    menu_.popDowns[1].items[2].title = "~Paste special";
    Key(KEY_ALT_E);
    ASSERT_NE(PopDown(), nullptr);
    EXPECT_EQ(PopDown()->rect.right, 30) << "a pop-down that would pass the bar's edge ends at it";
    EXPECT_EQ(PopDown()->rect.left, 2);
}

TEST_F(MenuTest, TheCheckMarkOfATallerScreen) {
    // The terminal is given 50 rows first, so that a screen of 43 lines fits in it.
    backend_.Resize({80, 50});
    Drain();
    SetScreenLines(43);
    ASSERT_EQ(bios::ScreenHeight(), 43);
    Key(KEY_ALT_E);
    ASSERT_NE(PopDown(), nullptr);
    // Column 10 is the mark column of Edit and row 4 is Copy, which starts checked; on 25 rows the
    // same cell shows \xFB.
    EXPECT_EQ(Char(10, 4), 0x04);
}

}  // namespace
}  // namespace textwin::testing
