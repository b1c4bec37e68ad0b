// The workbench's own windows on the headless backend: the title's name forms, the menu's
// prepare callbacks, the editor's breakpoint shifts as lines are inserted and joined, help on
// the word at the cursor, the tab stops, the Display dialog's changes, and the load and save
// paths of the source file, their failures included.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "clipboard.h"
#include "commands.h"
#include "dialog_fixture.h"
#include "display_dialog.h"
#include "editbox.h"
#include "editor.h"
#include "editor_window.h"
#include "library.h"
#include "main_menu.h"
#include "menus.h"
#include "message_system.h"
#include "messages.h"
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

// Reads in binary, so that line ends and high bytes come back unchanged. A file that cannot be
// opened gives an empty string.
std::string FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream closes on return, so the bytes are in the file before a
// test loads it.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Gives each test a fresh workbench on a scripted keyboard and screen, with a directory of its
// own. Dialogs run inside the call that opens them, so a test first queues its keys and checks,
// then starts the action, and looks at the result once the call has returned.
class WorkbenchTest : public ::testing::Test {
protected:
    // Members are initialized in the order they are declared, not in the order written here: the
    // machine needs the backend and the installation needs the machine.
    WorkbenchTest() : machine_(backend_), installed_(machine_) {}

    // The global state is reset before the windows are created, since they are built from it, and
    // the marker is in place before a dialog can wait for a key. The pointers to the two windows
    // are taken last, once the windows exist.
    void SetUp() override {
        ResetWorkbench();
        ResetLibrary();
        ResetMainMenu();
        SetColorTable(ColorScheme);
        // A fixed clock, so that what is on the screen does not depend on when the test runs.
        SetTimeOfDaySource([](int& h, int& m) { h = 10, m = 5; });
        StartMessaging();
        DiscardQueuedMessages();
        // Called when the script reaches a MARKER event. The check is taken off the list before it
        // runs, so the list already stands at the next one. With no check left, the assertion ends
        // this callback alone and marks the test as failed.
        backend_.marker = [this] {
            ASSERT_FALSE(checks_.empty()) << "a box waited for a key the test did not expect";
            auto check = std::move(checks_.front());
            checks_.erase(checks_.begin());
            check();
        };
        InstallDialogHooks();
        CreateWorkbenchWindows();
        editor_ = Wb().editWnd;
        app_ = Wb().applWnd;
        // The process id and the test name keep tests that run at the same time out of each
        // other's files. Anything left under that name is removed first.
        dir_ = fs::temp_directory_path() / ("wbmain-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }

    void TearDown() override {
        // A check still in the list was queued for a box that never waited for a key. Without this
        // line such a test would pass.
        EXPECT_TRUE(checks_.empty()) << "a box the test expected did not come";
        ResetWorkbench();
        ResetLibrary();
        ResetMainMenu();
        std::error_code ec;
        // One test takes the write permission off the directory, and its files could not be
        // removed without it. The error code keeps a failure here from throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Puts text into the editor without a file and marks it as unchanged. A test that needs
    // changed text has to set textChanged after this call. Wb().fileName is left alone, so a later
    // save goes to the file that was loaded before.
    void Load(const std::string& text) {
        ASSERT_TRUE(SetTextWithTabFill(editor_, text));
        editor_->textChanged = FALSE;
    }
    // Line and column count from 0. cursorRow is the line's place within the window, so it is
    // worked out from topLine; the window is not scrolled to reach the line.
    static void Cursor(Window* w, s16 line, s16 column) {
        w->cursorLine = line;
        w->cursorColumn = column;
        w->cursorRow = static_cast<s16>(line - w->topLine);
    }
    // Appends to the keys already waiting, so several calls play in the order they are made.
    void Script(std::initializer_list<Key> keys) {
        for (const Key& k : keys) backend_.script.push_back(platform::KeyEvent{k.code, k.shift});
    }
    // Runs `check` when the program next waits for a key (a box is up), then goes on with the
    // keys that follow in the script.
    void Check(std::function<void()> check) {
        // The check and its marker are added together. Markers carry no number: the first one
        // reached runs the first check, so both queues have to stay in the same order.
        checks_.push_back(std::move(check));
        backend_.script.push_back(platform::KeyEvent{ScriptedBackend::MARKER, 0});
    }
    // The low byte of a screen cell is its character; the rest is dropped. Each of the 25 rows
    // ends in a newline, so a search finds a text only when it stands whole on one row.
    std::string ScreenText() const {
        std::string out;
        for (int y = 0; y < 25; ++y) {
            for (int x = 0; x < 80; ++x) out.push_back(static_cast<char>(machine_.Video().Read(x, y) & 0xFF));
            out.push_back('\n');
        }
        return out;
    }
    // The box on the screen shows the text; Enter closes it.
    void ExpectBox(const std::string& text) {
        // The text is captured by value because the lambda runs later, after this function and its
        // argument are gone.
        Check([this, text] { EXPECT_NE(ScreenText().find(text), std::string::npos) << text << "\n" << ScreenText(); });
        Script({{KEY_ENTER}});
    }
    // A missing bar and a bar without text both give an empty string, so a test cannot tell them
    // apart.
    std::string StatusText() const {
        const Window* bar = app_->statusBarWindow;
        return bar != nullptr && TextOf(bar) != nullptr ? std::string(TextOf(bar), TextLength(bar)) : std::string();
    }
    // The text as the editor holds it, with each tab laid out as columns. SourceText gives the
    // tabs back as they stand in the file.
    std::string Text() const { return std::string(TextOf(editor_), TextLength(editor_)); }
    // Line numbers count from 1 here, while cursor and mark lines count from 0.
    std::vector<s16> Breakpoints() const {
        const auto lines = Wb().breakpoints.Lines();
        return {lines.begin(), lines.end()};
    }
    void SetBreakpoints(std::initializer_list<s16> lines) {
        for (const s16 line : lines) Wb().breakpoints.Set(line);
    }

    // The machine refers to the backend and the installation to the machine, so these three have
    // to stay in this order. They are destroyed in reverse, each before the one it uses.
    ScriptedBackend backend_;
    platform::Machine machine_;
    platform::MachineInstallation installed_;
    std::vector<std::function<void()>> checks_;
    // Set in SetUp to the windows the workbench created. The fixture does not delete them.
    Window* app_ = nullptr;
    Window* editor_ = nullptr;
    fs::path dir_;
};

// ---- the title

TEST(TitleName, NameForms) {
    struct Case {
        std::optional<std::string> name;
        const char* shown;
    };
    // The name shown is what follows the last "/", or the ":" when there is no slash. No name and
    // an empty name both show "Untitled", but "dir/" is a name with nothing after its slash and
    // shows nothing.
    const Case cases[] = {
        {std::nullopt, "Untitled"},
        {std::string(), "Untitled"},
        {std::string("/home/me/work/PRIMES.C"), "PRIMES.C"},
        {std::string("work/primes.c"), "primes.c"},
        {std::string("A:PROG.C"), "PROG.C"},
        {std::string("prog.c"), "prog.c"},
        {std::string("/a:b/c.c"), "c.c"},  // the last "/" goes before a ":"
        {std::string("dir/"), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TitleName(c.name), c.shown) << c.name.value_or("(none)");
}

TEST_F(WorkbenchTest, TitleAtStartAndAfterLoading) {
    EXPECT_EQ(app_->title.value_or(""), "Veskor 4.1: Untitled");
    // The file does not exist. Loading still succeeds and takes the name, and the title shows it
    // without its directory.
    ASSERT_TRUE(LoadSourceFile((dir_ / "fresh.c").string()));
    EXPECT_EQ(app_->title.value_or(""), "Veskor 4.1: fresh.c");
    EXPECT_FALSE(app_->attributes & WITH_CONTROL_BOX);
    EXPECT_TRUE(app_->attributes & WITH_STATUS_BAR);
    // "Untitled" is not opened as a file: it starts a new text, and the workbench then holds no
    // file name.
    LoadSourceFile("Untitled");
    EXPECT_EQ(app_->title.value_or(""), "Veskor 4.1: Untitled");
    EXPECT_FALSE(Wb().fileName.has_value());
}

TEST(AboutText, EightLinesWithAFramedEmblem) {
    std::vector<std::string> lines;
    const std::string text = AboutText();
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        // For the last line end is npos, and substr stops at the end of the text. The line is
        // stored before the loop breaks, so eight lines mean seven newlines, and a newline at the
        // very end would count as a ninth, empty line.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 8u);
    const std::string indent(5, ' '), bar(19, '\xC4');
    EXPECT_EQ(lines[0], indent + "\xDA" + bar + "\xBF");
    EXPECT_EQ(lines[5], indent + "\xC0" + bar + "\xD9");
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        // 5 columns of indent, the left border, 19 inside and the right border make 26, so the
        // inside starts at column 6.
        ASSERT_EQ(lines[i].size(), 26u);
        EXPECT_EQ(lines[i].substr(0, 6), indent + "\xB3");
        EXPECT_EQ(lines[i].back(), '\xB3');
        const std::string inner = lines[i].substr(6, 19);
        EXPECT_EQ(inner.find_first_not_of(" \xDB\xDC\xDF"), std::string::npos) << "block characters only";
        // Each of the four rows has to draw something; a blank one would pass the check above.
        EXPECT_NE(inner.find_first_not_of(' '), std::string::npos);
    }
    EXPECT_EQ(lines[6], "    The Veskor C Interpreter");
    EXPECT_EQ(lines[7], "          Version 4.1");
}

// ---- the prepare callbacks

struct Situation {
    const char* name;
    bool text = false, block = false, clipboard = false, focusElsewhere = false;
    bool paused = false, watchWindow = false, breakpoint = false;
    std::set<s16> enabled;
};

TEST_F(WorkbenchTest, PrepareCallbacksEnableWhatCanApply) {
    // What an editor with text and the focus allows. With the focus in another window only
    // ID_PRINT, ID_RUN and ID_STEP remain, since the others need the cursor or a block in the
    // editor.
    const std::set<s16> textCommands = {ID_PRINT, ID_RUN, ID_STEP, ID_BREAKPOINT, ID_SEARCH, ID_REPLACE, ID_SEARCHNEXT};
    // Takes the set by value, so adding to it leaves textCommands as it is for the later cases.
    auto with = [](std::set<s16> a, std::initializer_list<s16> more) {
        a.insert(more);
        return a;
    };
    // In an order where each case turns off what the one before turned on.
    const Situation cases[] = {
        {"an empty editor", false, false, false, false, false, false, false, {}},
        {"text", true, false, false, false, false, false, false, textCommands},
        {"text and a block", true, true, false, false, false, false, false,
         with(textCommands, {ID_CUT, ID_COPY, ID_DELETETEXT})},
        {"a block, the focus in another window",
         true,
         true,
         false,
         true,
         false,
         false,
         false,
         {ID_PRINT, ID_RUN, ID_STEP}},
        {"the clipboard, no text", false, false, true, false, false, false, false, {ID_PASTE}},
        {"the clipboard, the focus elsewhere", false, false, true, true, false, false, false, {}},
        {"a paused program", true, false, false, false, true, false, false,
         with(textCommands, {ID_STOP, ID_STEPOVER, ID_EXAMINE, ID_FUNCTIONSTACK, ID_FUNCTIONLIST})},
        {"the watch window", false, false, false, false, false, true, false, {ID_SWITCHWINDOW}},
        {"a breakpoint", false, false, false, false, false, false, true, {ID_DELBREAKPOINTS}},
        {"nothing again", false, false, false, false, false, false, false, {}},
    };
    // Only these commands are compared. One that a case expects must be in this list, or the case
    // can never match.
    const s16 managed[] = {ID_PRINT,   ID_CUT,           ID_COPY,         ID_PASTE,        ID_DELETETEXT,
                           ID_EXAMINE, ID_FUNCTIONSTACK, ID_FUNCTIONLIST, ID_SWITCHWINDOW, ID_RUN,
                           ID_STEP,    ID_STOP,          ID_STEPOVER,     ID_BREAKPOINT,   ID_DELBREAKPOINTS,
                           ID_SEARCH,  ID_REPLACE,       ID_SEARCHNEXT};
    // One plain window plays two parts: the window that has the focus instead of the editor, and
    // the watch window.
    Window* other = CreateWindow(NORMAL, nullptr, 2, 15, 5, 30, nullptr, app_, nullptr, WITH_BORDER | VISIBLE);
    for (const Situation& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.text ? "int x;\nint y;\n" : "");
        if (c.clipboard) {
            // Fills the clipboard the way a user would: load a line, mark its first columns and
            // copy. The case's own text is then loaded again, because the copied line would make
            // the editor count as holding text.
            Load("copied\n");
            editor_->markBeginLine = 0, editor_->markBeginColumn = 0, editor_->markEndLine = 0,
            editor_->markEndColumn = 3;
            CopyBlockToClipboard(editor_);
            Load(c.text ? "int x;\nint y;\n" : "");
        } else {
            // Drops what an earlier case copied, or ID_PASTE would stay enabled.
            FreeClipboard();
        }
        // Also removes the marks that were set for the copy above; only then is the case's own
        // block marked.
        ClearMarks(editor_);
        if (c.block) editor_->markBeginLine = 0, editor_->markEndLine = 1, editor_->markEndColumn = 2;
        // A new control is not paused; Step puts it into the state of a paused program without
        // running one.
        Wb().control = StepControl{};
        if (c.paused) Wb().control.Step();
        Wb().watchWnd = c.watchWindow ? other : nullptr;
        Wb().breakpoints.DeleteAll();
        if (c.breakpoint) Wb().breakpoints.Set(2);
        Window* focus = c.focusElsewhere ? other : editor_;
        PrepareCommands(focus, nullptr);
        std::set<s16> enabled;
        for (const s16 id : managed)
            if (IsCommandEnabled(&MainMenu(), id)) enabled.insert(id);
        EXPECT_EQ(enabled, c.enabled);
    }
    Wb().watchWnd = nullptr;
}

// The menu bar is the command table: each row once, with its title, key, flags and topic, in
// table order, and nothing else but separators.
TEST_F(WorkbenchTest, TheMenuBarHoldsEachCommandOfTheTable) {
    // Both lists are collected in order and compared whole, so a command that is missing, listed
    // twice or out of place in the menu fails the test.
    std::vector<s16> inMenu;
    for (const PopDownDef& popDown : MainMenu().popDowns)
        for (const MenuItemDef& item : popDown.items)
            if (!IsSeparator(item.title)) inMenu.push_back(item.commandId);
    std::vector<s16> inTable;
    for (const CommandRow& c : Commands()) {
        inTable.push_back(c.id);
        const MenuItemDef* item = FindMenuCommand(&MainMenu(), c.id);
        ASSERT_NE(item, nullptr) << c.title;
        EXPECT_EQ(item->accelerator, c.accelerator) << c.title;
        // The check mark changes while the program runs and is no part of the table, so it is left
        // out of the comparison.
        EXPECT_EQ(item->flags & ~ITEM_CHECKED, c.flags) << c.title;
        EXPECT_STREQ(item->helpName, c.helpTopic) << c.title;
        // This title is rewritten with the current tab width, as in "~Tabs (4)", so it differs
        // from the table's.
        if (c.id != ID_TABS) {
            EXPECT_STREQ(item->title, c.title);
        }
        // Compares addresses: FindCommand has to return the row of the table itself and not a
        // copy.
        EXPECT_EQ(FindCommand(c.id), &c);
    }
    EXPECT_EQ(inMenu, inTable);
    EXPECT_EQ(FindCommand(ID_SYSCLOSE), nullptr) << "closing from the system menu is not a menu command";
}

TEST_F(WorkbenchTest, AlwaysActiveCommandsAndTheInitialState) {
    // Before any menu opened: the items the menu lists as inactive, and the others active.
    for (const s16 id :
         std::initializer_list<s16>{ID_PRINT, ID_CUT, ID_COPY, ID_PASTE, ID_DELETETEXT, ID_EXAMINE, ID_RUN, ID_STEP,
                                    ID_STEPOVER, ID_STOP, ID_BREAKPOINT, ID_DELBREAKPOINTS})
        EXPECT_FALSE(IsCommandEnabled(&MainMenu(), id)) << id;
    for (const s16 id : std::initializer_list<s16>{ID_NEW, ID_OPEN, ID_SAVE, ID_SAVEAS, ID_PRINTSETUP, ID_DOS, ID_EXIT,
                                                   ID_OUTPUT, ID_WATCH, ID_ADDWATCH, ID_COMMANDLINE, ID_DISPLAY,
                                                   ID_TABS, ID_MEMORY, ID_HELPHELP, ID_ABOUT, ID_TAB6})
        EXPECT_TRUE(IsCommandEnabled(&MainMenu(), id)) << id;
    EXPECT_STREQ(GetCommandTitle(&MainMenu(), ID_TABS), "~Tabs (4)") << "ShowTabStops ran at creation";
}

// ---- the editor's breakpoint shifts

struct ShiftCase {
    const char* name;
    std::function<void(Window*)> act;
    std::vector<s16> before, after;
};

TEST_F(WorkbenchTest, BreakpointsFollowTheirLines) {
    std::string twelve;
    for (int i = 1; i <= 12; ++i) twelve += "l" + std::to_string(i) + (i < 10 ? "  " : " ") + "\n";  // "lN" padded to 4
    auto at = [](s16 line, s16 column) { return [=](Window* w) { Cursor(w, line, column); }; };
    auto key = [](u16 k) { return [=](Window* w) { SendMessage(w, KEY_PRESS, k, 0); }; };
    // Joins two steps into one, the first being the one that places the cursor or fills the
    // clipboard. It can be nested, as the paste cases do for three steps.
    auto then = [](std::function<void(Window*)> a, std::function<void(Window*)> b) {
        return [=](Window* w) { a(w), b(w); };
    };
    auto mark = [](s16 bl, s16 bc, s16 el, s16 ec) {
        return [=](Window* w) {
            w->markBeginLine = bl, w->markBeginColumn = bc, w->markEndLine = el, w->markEndColumn = ec;
        };
    };
    auto command = [](s16 id) { return [=](Window* w) { SendMessage(w, COMMAND, id, 0); }; };
    auto clipboard = [](std::string text) { return [=](Window*) { SetClipboardText(text); }; };
    const ShiftCase cases[] = {
        {"Enter at the start of line 10", then(at(9, 0), key(KEY_ENTER)), {10, 12}, {11, 13}},
        {"Enter at the end of line 10", then(at(9, 4), key(KEY_ENTER)), {10}, {11}},
        {"Enter below a breakpoint", then(at(9, 0), key(KEY_ENTER)), {9}, {9}},
        {"Del at the end of line 9", then(at(8, 4), key(KEY_DEL)), {9, 10, 12}, {9, 11}},
        {"Del inside a line", then(at(8, 0), key(KEY_DEL)), {10}, {10}},
        {"Del on the text's last newline", then(at(11, 4), key(KEY_DEL)), {12}, {12}},
        {"Backspace at the start of line 10", then(at(9, 0), key(KEY_BACKSPACE)), {10, 11}, {10}},
        {"Del on a block of lines 3 and 4", then(mark(2, 0, 4, 0), key(KEY_DEL)), {3, 4, 5, 6}, {3, 4}},
        {"Delete of a block marked backwards", then(mark(4, 0, 2, 0), command(ID_DELETETEXT)), {3, 4, 5, 6}, {3, 4}},
        {"Delete of a block inside one line", then(mark(2, 0, 2, 2), command(ID_DELETETEXT)), {3, 4}, {3, 4}},
        {"Cut of lines 3 and 4", then(mark(2, 0, 4, 0), command(ID_CUT)), {5}, {3}},
        {"Paste of two lines on line 5", then(clipboard("a\nb\n"), then(at(4, 0), command(ID_PASTE))), {2, 5}, {2, 7}},
        {"Paste within a line", then(clipboard("ab"), then(at(4, 1), command(ID_PASTE))), {5}, {5}},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(twelve);
        // Marks and cursor are cleared because the case before left its own, and a forgotten block
        // would change what Del or Enter does.
        ClearMarks(editor_);
        Cursor(editor_, 0, 0);
        Wb().breakpoints.DeleteAll();
        for (const s16 line : c.before) Wb().breakpoints.Set(line);
        c.act(editor_);
        EXPECT_EQ(Breakpoints(), c.after);
    }
}

TEST_F(WorkbenchTest, RefusedPasteMovesNoBreakpoint) {
    Load("one\ntwo\nthree\n");
    SendMessage(editor_, TEXT_LIMIT, 16, 0);
    SetClipboardText(std::string(20, '\n'));
    SetBreakpoints({2});
    Cursor(editor_, 0, 0);
    SendMessage(editor_, COMMAND, ID_PASTE, 0);
    EXPECT_EQ(Text(), "one\ntwo\nthree\n");
    EXPECT_EQ(Breakpoints(), std::vector<s16>{2});
}

// ---- help on the word, the status line

TEST(WordAt, TheWordUnderOrBeforeTheCursor) {
    struct Case {
        const char* text;
        std::size_t at;
        const char* word;
    };
    // Stays alive for the whole test, because the case below keeps only a pointer to its
    // characters.
    const std::string longWord(60, 'w');
    // From inside a word the search goes back to its start; from any other character it goes
    // forward to the next word. "#" and "." count as part of a word, so "#include" and "stdio.h"
    // come back whole. Blanks alone give an empty string, and the word of 60 letters comes back
    // cut short.
    const Case cases[] = {
        {"\tprintf(\"x\");", 3, "printf"},
        {"printf(x);", 0, "printf"},
        {"printf(x);", 6, "x"},  // on the "(": the word after it
        {"#include <stdio.h>", 4, "#include"},
        {"#include <stdio.h>", 12, "stdio.h"},
        {"int main", 3, "main"},  // a blank between two words: the word after it
        {"a = b->c.d;", 9, "c.d"},
        {"(x)", 0, "x"},  // the text's first byte no word character
        {"  ", 1, ""},
        {longWord.c_str(), 10, "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"},
    };
    for (const Case& c : cases) EXPECT_EQ(WordAt(c.text, c.at), c.word) << c.text << " at " << c.at;
}

TEST_F(WorkbenchTest, StatusLineShowsTheCursor) {
    Load("x\n");
    struct Case {
        s16 line, column;
        const char* text;
    };
    // The numbers shown are one higher than the fields: 41 and 7 show as 42 and 8. The line is
    // padded to four places and the column to two, and a larger column such as 100 makes the text
    // longer instead of being cut.
    for (const Case& c : {Case{0, 0, "Line:   1  Column:  1"}, Case{41, 7, "Line:  42  Column:  8"},
                          Case{1233, 99, "Line:1234  Column: 100"}}) {
        // PositionText reads only the cursor, so a window that was never created will do.
        Window probe;
        probe.cursorLine = c.line, probe.cursorColumn = c.column;
        EXPECT_EQ(PositionText(&probe), c.text);
    }
    Load("alpha\nbeta\n");
    Cursor(editor_, 1, 2);
    // Setting the fields alone does not change the status bar; placing the caret writes the
    // position there.
    PlaceCaretAtCursor(editor_);
    EXPECT_EQ(StatusText(), "Line:   2  Column:  3");
    SendMessage(editor_, FOCUS, FALSE, 0);
    EXPECT_EQ(StatusText(), "") << "losing the focus clears the status text";
    SendMessage(editor_, FOCUS, TRUE, 0);
    EXPECT_EQ(StatusText(), "Line:   2  Column:  3") << "and gaining it shows the position";
}

// ---- tab stops and the Display dialog

TEST_F(WorkbenchTest, TabWidthRelaysTheTextWithoutMarkingIt) {
    Load("\tx\n");
    // Laying the text out again must neither set the flag nor clear it, so both values are tried.
    for (const s16 changed : {FALSE, TRUE}) {
        editor_->textChanged = changed;
        SendMessage(app_, COMMAND, ID_TAB6, 0);
        EXPECT_EQ(CurrentConfig().tabWidth, 6);
        EXPECT_STREQ(GetCommandTitle(&MainMenu(), ID_TABS), "~Tabs (6)");
        EXPECT_EQ(TextLine(editor_, 0).size(), 7u) << "the tab fills six columns";
        EXPECT_EQ(SourceText(), "\tx\n");
        EXPECT_EQ(editor_->textChanged, changed);
        // Ends each round on another width, so the second round's change to 6 is a real one again.
        SendMessage(app_, COMMAND, ID_TAB2, 0);
        EXPECT_EQ(TextLine(editor_, 0).size(), 3u);
        EXPECT_STREQ(GetCommandTitle(&MainMenu(), ID_TABS), "~Tabs (2)");
    }
}

TEST_F(WorkbenchTest, DisplayDialogTakesTheScrollBarsAway) {
    ASSERT_TRUE(editor_->attributes & WITH_VSCROLL) << "a mouse is present and the option is on";
    ASSERT_TRUE(IsCheckBoxOn(&DisplayTemplate(), ID_SCROLLBARS));
    // Alt+B flips the check box and Enter accepts the dialog. Both are queued before the command,
    // which returns only when the dialog has closed.
    Script({textwin::testing::Alt('b'), {KEY_ENTER}});
    SendMessage(app_, COMMAND, ID_DISPLAY, 0);
    EXPECT_FALSE(IsCheckBoxOn(&DisplayTemplate(), ID_SCROLLBARS));
    EXPECT_EQ(CurrentOptions().ScrollBars, 0);
    EXPECT_FALSE(editor_->attributes & (WITH_VSCROLL | WITH_HSCROLL));
    // The flag is up only while the dialog's changes are being applied. Left set, it would make a
    // later SHOW look like part of a change.
    EXPECT_FALSE(Wb().displayChanging);
    // Showing the window again for another reason changes nothing.
    SendMessage(app_, HIDE, 0, 0);
    SendMessage(app_, SHOW, 0, 0);
    EXPECT_FALSE(editor_->attributes & WITH_VSCROLL);
}

TEST_F(WorkbenchTest, DisplayDialogScreenLinesFitTheWindows) {
    // The terminal gets 50 rows first, so that the largest of the three choices has room.
    backend_.Resize({80, 50});
    // The new size arrives as an event and reaches the windows through messages, which takes more
    // than one pass. The assertion below makes sure that it has arrived.
    for (int i = 0; i < 5; ++i) DispatchEvents();
    ASSERT_EQ(app_->rect.bottom, 49) << "the full-screen window follows the terminal";
    struct Case {
        char hotKey;
        s16 lines;
    };
    // The order makes each choice a real change: down from 50 to 25, up to 50, then down to 43.
    for (const Case& c : {Case{'2', 25}, Case{'5', 50}, Case{'4', 43}}) {
        SCOPED_TRACE(c.lines);
        Script({textwin::testing::Alt(c.hotKey), {KEY_ENTER}});
        SendMessage(app_, COMMAND, ID_DISPLAY, 0);
        EXPECT_EQ(CurrentConfig().screenLines, c.lines);
        // Rows count from 0. With 43 lines the application window ends on row 42, the status bar
        // stands on that row, and the editor ends on row 41.
        EXPECT_EQ(app_->rect.bottom, c.lines - 1);
        EXPECT_EQ(editor_->rect.bottom, c.lines - 2) << "the editor ends above the status bar";
        EXPECT_EQ(editor_->rect.right, 79);
        EXPECT_EQ(app_->statusBarWindow->rect.top, c.lines - 1);
    }
}

// ---- loading

TEST_F(WorkbenchTest, LoadKeepsEveryByte) {
    // Holds what a load could easily alter: a tab, a carriage return before the newline, the bytes
    // from 0x80 up, and a last line without a newline.
    std::string bytes = "int\ta;\r\n/* ";
    // The counter is an int because an unsigned char could not get past 0xFF and the loop would
    // not end.
    for (int b = 0x80; b <= 0xFF; ++b) bytes.push_back(static_cast<char>(b));
    bytes += " \x7F */";
    WriteBytes(dir_ / "high.c", bytes);
    ASSERT_TRUE(LoadSourceFile((dir_ / "high.c").string()));
    EXPECT_EQ(SourceText(), bytes);
    EXPECT_EQ(editor_->textChanged, FALSE);
    ASSERT_TRUE(SaveSourceFile(false));
    EXPECT_EQ(FileBytes(dir_ / "high.c"), bytes);
}

TEST_F(WorkbenchTest, MissingFileOpensEmptyUnderItsName) {
    ASSERT_TRUE(LoadSourceFile((dir_ / "new.c").string()));
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Wb().fileName, (dir_ / "new.c").string());
    // Opening a missing file creates nothing on disk; the file appears with the first save.
    EXPECT_FALSE(fs::exists(dir_ / "new.c"));
    Load("int x;\n");
    ASSERT_TRUE(SaveSourceFile(false));
    EXPECT_EQ(FileBytes(dir_ / "new.c"), "int x;\n");
}

TEST_F(WorkbenchTest, FilesThatCannotBeLoadedWholeAreRefused) {
    fs::create_directories(dir_ / "folder.c");
    // The length is given because the string would otherwise end at the NUL inside it: 6 + 1 + 6 +
    // 1 = 14 bytes.
    WriteBytes(dir_ / "nul.c", std::string("int a;\0int b;\n", 14));
    WriteBytes(dir_ / "large.c", std::string(70000, 'x'));
    std::string tabs;  // short, but too long once its tabs are laid out
    // 20000 lines of 3 bytes are 60000, less than large.c has. With tab stops of 4 each line takes
    // 9 characters, 180000 in all, so the size has to be judged after the tabs are laid out.
    for (int i = 0; i < 20000; ++i) tabs += "\t\t\n";
    WriteBytes(dir_ / "tabs.c", tabs);
    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case& c : {Case{"folder.c", "Cannot read folder.c: Is a directory"},
                          Case{"nul.c", "nul.c holds NUL bytes and cannot be edited"},
                          Case{"large.c", "large.c is too large for the editor"},
                          Case{"tabs.c", "tabs.c is too large for the editor"}}) {
        SCOPED_TRACE(c.file);
        // Gives the load something to clear away. The text counts as unchanged, so no question
        // about saving comes before the message.
        Load("kept?\n");
        ExpectBox(c.message);
        // Returns true although the file is refused: the result says that the old text was let go,
        // not that the file was read. False means that the editor kept its text, as after a failed
        // or cancelled save.
        ASSERT_TRUE(LoadSourceFile((dir_ / c.file).string()));
        EXPECT_EQ(Text(), "") << "nothing of it is loaded";
        EXPECT_FALSE(Wb().fileName.has_value()) << "and it is not taken under its name";
        EXPECT_EQ(app_->title.value_or(""), "Veskor 4.1: Untitled");
        EXPECT_EQ(editor_->textChanged, FALSE);
    }
}

// ---- saving

TEST_F(WorkbenchTest, SaveReplacesTheFileAndKeepsItsMode) {
    const fs::path file = dir_ / "prog.c";
    WriteBytes(file, "old\n");
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(LoadSourceFile(file.string()));
    // Changes only the editor's text. The name is still that of the loaded file, so the save goes
    // there.
    Load("new text\n");
    editor_->textChanged = TRUE;
    ASSERT_TRUE(SaveSourceFile(false));
    EXPECT_EQ(FileBytes(file), "new text\n");
    EXPECT_EQ(editor_->textChanged, FALSE);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Compares the permission bits alone, without the file type. A save that puts a new file in
    // the old one's place has to carry the mode over.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"prog.c"}) << "no new file is left behind";
}

// The save has to follow the link. Replacing the link itself would leave a plain file under its
// name and the old text in real.c.
TEST_F(WorkbenchTest, SaveThroughALinkReplacesTheFileItNames) {
    const fs::path target = dir_ / "real.c", link = dir_ / "link.c";
    WriteBytes(target, "old\n");
    fs::create_symlink(target, link);
    ASSERT_TRUE(LoadSourceFile(link.string()));
    Load("through the link\n");
    ASSERT_TRUE(SaveSourceFile(false));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FileBytes(target), "through the link\n");
}

TEST_F(WorkbenchTest, FailedSaveKeepsTheOldFileAndTheText) {
    const fs::path sub = dir_ / "sub", file = sub / "prog.c";
    fs::create_directories(sub);
    WriteBytes(file, "old\n");
    ASSERT_TRUE(LoadSourceFile(file.string()));
    Load("edited\n");
    editor_->textChanged = TRUE;
    // The directory is moved away and a plain file takes its name, so the path to prog.c leads
    // through something that is no directory. Unlike a missing permission, this stops root too,
    // and the old file can still be read under "away".
    fs::rename(sub, dir_ / "away");
    WriteBytes(sub, "a file where the directory was\n");

    // The message names the file without its directory and adds the system's reason.
    ExpectBox("Cannot save prog.c: Not a directory");
    EXPECT_FALSE(SaveSourceFile(false));
    EXPECT_EQ(Text(), "edited\n");
    EXPECT_EQ(editor_->textChanged, TRUE);
    EXPECT_EQ(Wb().fileName, file.string());
    EXPECT_EQ(FileBytes(dir_ / "away" / "prog.c"), "old\n");

    // New with the changed text: Yes, the save fails again, and nothing is thrown away.
    Script({{KEY_ENTER}});
    ExpectBox("Cannot save prog.c");
    EXPECT_FALSE(LoadSourceFile("Untitled"));
    EXPECT_EQ(Text(), "edited\n");
    EXPECT_EQ(Wb().fileName, file.string());

    // Closing the workbench: the same, and it stays open.
    Script({{KEY_ENTER}});
    ExpectBox("Cannot save prog.c");
    // Closing asks the same question. A failed save has to cancel it, or the text would be lost
    // with the window.
    SendMessage(app_, CLOSE, 0, 0);
    EXPECT_EQ(ApplicationWindow(), app_);
    EXPECT_EQ(Wb().editWnd, editor_);
    EXPECT_EQ(Text(), "edited\n");

    // No to the question lets the text go.
    Script({{KEY_TAB}, {KEY_ENTER}});
    EXPECT_TRUE(LoadSourceFile("Untitled"));
    EXPECT_EQ(Text(), "");
}

TEST_F(WorkbenchTest, CancelledSaveAsKeepsTheText) {
    Load("untitled work\n");
    editor_->textChanged = TRUE;
    // New: Yes to the question, then Esc in the Save As dialog.
    Script({{KEY_ENTER}});
    Check([this] { EXPECT_NE(ScreenText().find("Save As"), std::string::npos) << ScreenText(); });
    Script({{KEY_ESC}});
    // Cancelling the dialog cancels the load as well, and the text stays marked as changed.
    EXPECT_FALSE(LoadSourceFile("Untitled"));
    EXPECT_EQ(Text(), "untitled work\n");
    EXPECT_EQ(editor_->textChanged, TRUE);
}

TEST_F(WorkbenchTest, SaveIntoAReadOnlyDirectoryFails) {
    if (::geteuid() == 0) GTEST_SKIP() << "a read-only directory does not stop root";
    const fs::path file = dir_ / "prog.c";
    WriteBytes(file, "old\n");
    ASSERT_TRUE(LoadSourceFile(file.string()));
    Load("edited\n");
    editor_->textChanged = TRUE;
    // Takes away only the right to write. The execute permission has to stay, or the file could
    // not be reached at all. The file keeps its own mode, so it is the directory that makes the
    // save fail.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    ExpectBox("Cannot save prog.c: Permission denied");
    EXPECT_FALSE(SaveSourceFile(false));
    EXPECT_EQ(FileBytes(file), "old\n");
    EXPECT_EQ(editor_->textChanged, TRUE);
}

}  // namespace
}  // namespace veskor::workbench
