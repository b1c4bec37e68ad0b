// The help window over a help file compiled here from a small source: topic names matched,
// the box sized for its topic, keywords chosen with Tab and Enter, Back, Prev and Next, and
// the fall-backs when a topic, a target or the file is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "dialog_fixture.h"
#include "help_source.h"
#include "help_state.h"
#include "help_window.h"
#include "help_writer.h"
#include "messages.h"
#include "state.h"

namespace textwin::testing {
namespace {

std::string Source() {
    std::string s =
        "@topic Index\n@comment all topics\n@chain c\nThe index\n"
        "See {.the file menu|File}, {*a word|Word}\n"
        "and {.gone|Gone}.\n"
        "@topic File\n@chain c\nFile menu\nOpens files. {.Index|Index}\n"
        "@topic ID_??\n@chain c\nAny id\nAn identifier.\n"
        "@topic ID_OKAY\nOkay\nSix letters.\n"
        "@topic Word\nA word\nWhat it means.\n"
        "@topic Gone\nGone\nRenamed below.\n"
        "@topic Tall\nTall\n";
    // Thirty lines are more than a 25-row screen can show, so Tall needs its scroll bar.
    for (int i = 0; i < 30; ++i) s += "line " + std::to_string(i) + "\n";
    // 68 columns shown, the box's width, one keyword among them.
    s += "@topic Wide\nWide\n" + std::string(49, 'w') + " see {.the index|Index} here\n";
    return s;
}

// Runs the help window from a script of keys and checks. ShowHelpTopic does not return until the
// box is closed, so a test queues its keys and checks first, ends them with Esc, and looks at what
// the checks noted after the call.
class HelpWindowTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ResetHelpWindow();
        dir_ = std::filesystem::temp_directory_path() / ("h-helpwin-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        auto topics = helpc::ParseHelpSource(Source());
        // Renamed after parsing, because the compiler refuses a link whose target does not exist.
        // The link keeps its old target.
        for (auto& t : topics)
            if (t.name == "Gone") t.name = "Elsewhere";  // the link to it now finds nothing
        // A source cannot give a topic without a name, so this one is added by hand. It is there
        // for the request for "", which must not find it.
        helpc::HelpTopicSource nameless;
        nameless.lines = {"No name"};
        topics.push_back(nameless);
        const auto bytes = helpc::WriteHelpFile(topics);
        // The unnamed stream closes at the end of this statement, so the file is complete when
        // LoadHelpIndex opens it.
        std::ofstream(dir_ / "Test.hlp", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Set before LoadHelpIndex, which looks for Test.hlp in this directory.
        Lib().ProgramDirectory = dir_.string();
        LoadHelpIndex("Test");
        InstallDialogHooks();
        Lib().hooks.showHelpTopic = ShowHelpTopic;
    }
    void TearDown() override {
        // Expectations inside a check that never ran would go unnoticed; this turns a script that
        // ended too early into a failure.
        EXPECT_EQ(next_, checks_.size()) << "a check the script never reached";
        ResetHelpWindow();
        DialogTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    // Runs `check` when the script reaches it.
    void At(std::function<void()> check) {
        // The check and its marker key are queued together, so the nth marker read belongs to the
        // nth check. Keys queued before the marker are read before the check runs, and those
        // queued after it are still to come.
        checks_.push_back(std::move(check));
        backend_.script.push_back(veskor::platform::KeyEvent{ScriptedBackend::MARKER, 0});
        backend_.marker = [this] {
            if (next_ < checks_.size()) checks_[next_++]();
        };
    }
    // The name the topic has in the index, not the title on the dialog: "Index" against "The
    // index".
    std::string Topic() const { return HelpState().thisTopic ? HelpState().thisTopic->name : "(none)"; }
    // The tests use slot 0 for the text box, 2 for Back, 3 for Prev and 4 for Next.
    ControlSlot& Slot(int i) { return HelpState().tmpl.controls[static_cast<std::size_t>(i)]; }

    std::filesystem::path dir_;
    std::vector<std::function<void()>> checks_;
    // The number of checks run so far, and so the index of the next one.
    std::size_t next_ = 0;
};

TEST_F(HelpWindowTest, NamesMatchByLengthCaseAndWildcard) {
    struct Case {
        const char* asked;
        const char* found;  // nullptr: none
    };
    const Case cases[] = {
        {"File", "File"},       {"FILE", "File"},  {"file", "File"}, {"ID_OK", "ID_??"},
        {"ID_OKAY", "ID_OKAY"}, {"ID_O", nullptr}, {"Fil", nullptr}, {"Files", nullptr},
        {"", nullptr},          {"F?le", "File"},  {"????", "File"},
    };
    for (const Case& c : cases) {
        const HelpTopicEntry* t = FindHelpTopic(c.asked);
        if (c.found == nullptr)
            EXPECT_EQ(t, nullptr) << c.asked;
        else
            EXPECT_TRUE(t != nullptr && t->name == c.found) << c.asked;
    }
    // The menu title's "~" is dropped before matching.
    std::string shown;
    At([&] { shown = Topic(); });
    Script({{KEY_ESC}});
    EXPECT_EQ(ShowHelpTopic(nullptr, "~File"), TRUE);
    EXPECT_EQ(shown, "File");
    EXPECT_EQ(HelpState().showing, FALSE);
}

TEST_F(HelpWindowTest, CommentsAreFoundByName) {
    ASSERT_NE(GetHelpComment("~index"), nullptr);
    EXPECT_STREQ(GetHelpComment("~index"), "all topics");
    // A topic without a comment and a topic that does not exist give the same answer, null.
    EXPECT_EQ(GetHelpComment("File"), nullptr);
    EXPECT_EQ(GetHelpComment("Nowhere"), nullptr);
}

TEST_F(HelpWindowTest, MissingTopicOrFileShowsNothing) {
    EXPECT_EQ(ShowHelpTopic(nullptr, "Nowhere"), FALSE);
    EXPECT_EQ(Lib().FocusWindow == nullptr || Lib().FocusWindow->classId != HELPBOX, true);
    // The index is still in memory and still knows File, but the text is read from the file when
    // the topic is shown, so the call must fail and not open an empty box.
    std::filesystem::remove(dir_ / "Test.hlp");
    EXPECT_EQ(ShowHelpTopic(nullptr, "File"), FALSE);
    // Loading again with the file gone must leave an empty list, in which nothing is found.
    FreeHelpIndex();
    LoadHelpIndex("Test");
    EXPECT_TRUE(HelpState().topics.empty());
    EXPECT_EQ(FindHelpTopic("File"), nullptr);
}

TEST_F(HelpWindowTest, TheBoxIsSizedForItsTopic) {
    // These are noted while the box is up, because its windows go when Esc closes it.
    s16 boxHeight = 0, boxWidth = 0, dialogWidth = 0;
    bool scrollBar = false;
    std::string title;
    At([&] {
        Window* box = Slot(0).window;
        boxHeight = box->height;
        scrollBar = (box->attributes & WITH_VSCROLL) != 0;
        dialogWidth = HelpState().dialog->width;
        title = HelpState().dialog->title.value_or("");
    });
    Script({{KEY_ESC}});
    EXPECT_EQ(ShowHelpTopic(nullptr, "Tall"), TRUE);
    // On 25 rows the box is 17 high and the dialog 22, five rows more.
    EXPECT_EQ(boxHeight, 25 - 10 + 2);
    EXPECT_TRUE(scrollBar);
    EXPECT_EQ(dialogWidth, 45);
    EXPECT_EQ(title, "Tall");
    // The template keeps the sizes of the last topic shown, so it can be read after the dialog has
    // closed.
    EXPECT_EQ(HelpState().tmpl.height, 25 - 10 + 7);

    At([&] {
        scrollBar = (Slot(0).window->attributes & WITH_VSCROLL) != 0;
        boxWidth = Slot(0).window->width;
    });
    Script({{KEY_ESC}});
    EXPECT_EQ(ShowHelpTopic(nullptr, "Word"), TRUE);
    EXPECT_FALSE(scrollBar);
    // "What it means." has 14 columns, yet the box is 40 wide: a short topic does not shrink it to
    // its text.
    EXPECT_EQ(boxWidth, 40);
}

TEST_F(HelpWindowTest, AKeywordsMarkupTakesNoColumnOfTheBox) {
    // Start values are the opposite of what is expected, or a value that cannot occur, so a check
    // that did not run cannot pass.
    s16 clientWidth = 0, left = -1;
    bool sideBar = true;
    At([&] {
        Window* box = Slot(0).window;
        clientWidth = ClientWidth(box);
        sideBar = (box->attributes & WITH_HSCROLL) != 0;
    });
    // The colour markup adds 4 bytes to the line, 72 for 68 columns. Were they counted as width,
    // Right would have something to scroll to.
    Script({{KEY_RIGHT}, {KEY_RIGHT}});
    At([&] { left = Slot(0).window->leftColumn; });
    Script({{KEY_ESC}});
    EXPECT_EQ(ShowHelpTopic(nullptr, "Wide"), TRUE);
    EXPECT_EQ(clientWidth, 68);
    EXPECT_FALSE(sideBar) << "no horizontal scroll bar for a line that fits";
    EXPECT_EQ(left, 0) << "Right hides nothing";
}

TEST_F(HelpWindowTest, TabAndShiftTabWrapAroundTheKeywords) {
    std::vector<int> seen;
    auto note = [&] { seen.push_back(HelpState().selected); };
    At(note);
    Script({{KEY_SHIFT_TAB}});  // none selected: the last
    At(note);
    Script({{KEY_TAB}});  // after the last: the first
    At(note);
    Script({{KEY_TAB}});
    At(note);
    Script({{KEY_ESC}});
    EXPECT_EQ(ShowHelpTopic(nullptr, "Index"), TRUE);
    // -1 stands for no keyword selected; from there Shift+Tab goes to the last of the three,
    // number 2, and Tab wraps to 0.
    EXPECT_EQ(seen, (std::vector<int>{-1, 2, 0, 1}));
}

TEST_F(HelpWindowTest, ALinkIsFollowedAndBackReturns) {
    std::vector<std::string> topics;
    std::vector<s16> back;
    std::vector<std::string> titles;
    auto note = [&] {
        topics.push_back(Topic());
        back.push_back(Slot(2).liveSetting);
        titles.push_back(HelpState().dialog->title.value_or(""));
    };
    At(note);
    // Tab selects keyword 0, the link to File, and Enter follows it.
    Script({{KEY_TAB}, {KEY_ENTER}});
    At(note);
    Script({Alt('b')});
    At(note);
    Script({{KEY_ESC}});
    EXPECT_EQ(ShowHelpTopic(nullptr, "Index"), TRUE);
    EXPECT_EQ(topics, (std::vector<std::string>{"Index", "File", "Index"}));
    // Back is off on the topic first asked for, on once a link was followed, and off again when
    // the list of earlier topics is empty.
    EXPECT_EQ(back, (std::vector<s16>{0, 1, 0}));
    EXPECT_EQ(titles, (std::vector<std::string>{"The index", "File menu", "The index"}));
}

TEST_F(HelpWindowTest, PrevAndNextWalkTheChainAndPush) {
    std::vector<std::string> topics;
    std::vector<s16> prev, next;
    auto note = [&] {
        topics.push_back(Topic());
        prev.push_back(Slot(3).liveSetting);
        next.push_back(Slot(4).liveSetting);
    };
    At(note);
    Script({Alt('n')});
    At(note);
    Script({Alt('n')});
    At(note);
    Script({Alt('p')});
    At(note);
    Script({Alt('b'), Alt('b')});
    At(note);
    Script({{KEY_ESC}});
    EXPECT_EQ(ShowHelpTopic(nullptr, "Index"), TRUE);
    EXPECT_EQ(topics, (std::vector<std::string>{"Index", "File", "ID_??", "File", "File"}));
    EXPECT_EQ(prev, (std::vector<s16>{0, 1, 1, 1, 1}));
    EXPECT_EQ(next, (std::vector<s16>{1, 1, 0, 1, 1}));
    EXPECT_EQ(HelpState().backCount, 1);
}

TEST_F(HelpWindowTest, AMissingTargetDoesNothing) {
    std::string before, after;
    At([&] { before = Topic(); });
    // Shift+Tab selects the last keyword, the link whose target was renamed in SetUp.
    Script({{KEY_SHIFT_TAB}, {KEY_ENTER}});
    At([&] { after = Topic(); });
    Script({{KEY_ESC}});
    EXPECT_EQ(ShowHelpTopic(nullptr, "Index"), TRUE);
    EXPECT_EQ(before, "Index");
    EXPECT_EQ(after, "Index");
    ASSERT_EQ(HelpState().keywords.size(), 0u);  // dropped when the box closed
}

TEST_F(HelpWindowTest, HelpInsideHelpAnswersTrueAndNestsNothing) {
    s16 nested = FALSE;
    // Asked for while the box is already up, as the check runs inside the outer call. The script
    // has one Esc: a second box would take it and leave the outer one open.
    At([&] { nested = ShowHelpTopic(nullptr, "Word"); });
    Script({{KEY_ESC}});
    EXPECT_EQ(ShowHelpTopic(nullptr, "Index"), TRUE);
    EXPECT_EQ(nested, TRUE);
}

TEST_F(HelpWindowTest, TheBoxStandsClearOfTheAskingWindow) {
    // A narrow window at the left edge: two columns to its right, centred vertically.
    Window* narrow = CreateWindow(NORMAL, nullptr, 0, 5, 6, 10, nullptr, nullptr, nullptr, WITH_BORDER | VISIBLE);
    // Not -1, since that is an expected result here: it stands for centred in that direction.
    s16 left = -5, top = -5;
    At([&] {
        left = HelpState().tmpl.left;
        top = HelpState().tmpl.top;
    });
    Script({{KEY_ESC}});
    EXPECT_EQ(ShowHelpTopic(narrow, "Word"), TRUE);
    EXPECT_EQ(left, narrow->rect.right + 2);
    EXPECT_EQ(top, -1);
    // The window's depth must be back at 0 once its help has closed.
    EXPECT_EQ(narrow->helpDepth, 0);

    // A wide window near the bottom: two rows above it, centred horizontally.
    Window* wide = CreateWindow(NORMAL, nullptr, 5, 18, 5, 70, nullptr, nullptr, nullptr, WITH_BORDER | VISIBLE);
    // The window covers 70 of the 80 columns and leaves 5 on each side, too few for the box, so
    // the room above it is used.
    At([&] {
        left = HelpState().tmpl.left;
        top = HelpState().tmpl.top;
    });
    Script({{KEY_ESC}});
    EXPECT_EQ(ShowHelpTopic(wide, "Word"), TRUE);
    // With the window's top at row 18 the dialog ends at row 15, and rows 16 and 17 stay free.
    EXPECT_EQ(top, wide->rect.top - HelpState().tmpl.height - 2);
    EXPECT_EQ(left, -1);

    // The application window: centred.
    ASSERT_NE(Lib().MainWindow, nullptr);
    At([&] {
        left = HelpState().tmpl.left;
        top = HelpState().tmpl.top;
    });
    Script({{KEY_ESC}});
    EXPECT_EQ(ShowHelpTopic(Lib().MainWindow, "Word"), TRUE);
    EXPECT_EQ(left, -1);
    EXPECT_EQ(top, -1);
}

TEST_F(HelpWindowTest, KeywordsAreHighlightedAndTheSelectedOneStandsOut) {
    int before = -1, selected = -1, other = -1;
    // Gives the colours of the first cell of the text, wherever on the screen it stands, or -1,
    // which no attribute byte can be. Comparing attributes with each other keeps the test
    // independent of the actual colours.
    auto find = [&](const std::string& text) {
        for (int y = 0; y < 25; ++y) {
            const std::string row = Row(y, 0, 79);
            const auto at = row.find(text);
            if (at != std::string::npos) return static_cast<int>(Attr(static_cast<int>(at), y));
        }
        return -1;
    };
    At([&] { before = find("the file menu"); });
    Script({{KEY_TAB}});
    At([&] {
        selected = find("the file menu");
        other = find("a word");
    });
    Script({{KEY_ESC}});
    EXPECT_EQ(ShowHelpTopic(nullptr, "Index"), TRUE);
    // If neither text were found, both would be -1 and the comparison below would pass.
    ASSERT_NE(before, -1);
    EXPECT_EQ(before, other);     // both keywords in the highlight colours
    EXPECT_NE(selected, before);  // the selected one in the selected colours
}

TEST_F(HelpWindowTest, ADefinitionPopsUpAndLeavesTheTopic) {
    std::string during, after;
    At([&] { during = Topic(); });
    // Two Tabs reach keyword 1, the definition. If the first Esc closed the help box and not the
    // pop-up, the second check would not be reached and TearDown would report it.
    Script({{KEY_TAB}, {KEY_TAB}, {KEY_ENTER}, {KEY_ESC}});  // Esc closes the pop-up
    At([&] { after = Topic(); });
    Script({{KEY_ESC}});
    EXPECT_EQ(ShowHelpTopic(nullptr, "Index"), TRUE);
    EXPECT_EQ(during, "Index");
    EXPECT_EQ(after, "Index");
    // Showing a definition adds nothing for Back to return to, unlike following a link.
    EXPECT_EQ(HelpState().backCount, 0);
}

// A terminal key counts as released as soon as it is read: from the keyboard the pop-up stays
// until the next key (which only closes it); by mouse it goes when the button is released.
TEST_F(HelpWindowTest, ADefinitionStaysUntilTheNextKeyOrTheButtonsRelease) {
    // The text stands only in the topic Word, so finding it on the screen means that the pop-up is
    // drawn.
    const auto shown = [this] {
        for (int row = 0; row < 25; ++row)
            if (Row(row, 0, 79).find("What it means.") != std::string::npos) return true;
        return false;
    };
    bool byKey = false, afterKey = true, byMouse = false, afterRelease = true;
    std::string topic;
    Script({{KEY_TAB}, {KEY_TAB}, {KEY_ENTER}});
    At([&] { byKey = shown(); });
    Script({{KEY_DOWN}});
    At([&] {
        afterKey = shown();
        topic = Topic();
        // The place of the keyword is known only once the box is drawn, so the mouse events are
        // queued from inside a check. One column is added to point inside the keyword, not at its
        // edge.
        int x = -1, y = -1;
        for (int row = 0; row < 25 && x < 0; ++row) {
            const auto at = Row(row, 0, 79).find("a word");
            if (at != std::string::npos) x = static_cast<int>(at) + 1, y = row;
        }
        ASSERT_GE(x, 0);
        using veskor::platform::MouseEvent;
        backend_.script.push_back(MouseEvent{MouseEvent::Kind::Press, static_cast<s16>(x), static_cast<s16>(y), 1, 0});
        At([&, x, y] {
            byMouse = shown();
            // Queued only after the screen was looked at with the button down; queued along with
            // the press, it could be read before that look.
            backend_.script.push_back(
                MouseEvent{MouseEvent::Kind::Release, static_cast<s16>(x), static_cast<s16>(y), 0, 0});
            At([&] {
                afterRelease = shown();
                // The help box must stay open through the mouse steps, so the closing Esc is
                // queued by the last check.
                Script({{KEY_ESC}});
            });
        });
    });
    EXPECT_EQ(ShowHelpTopic(nullptr, "Index"), TRUE);
    EXPECT_TRUE(byKey) << "Enter on a definition shows it";
    EXPECT_FALSE(afterKey) << "the next key closes it";
    EXPECT_EQ(topic, "Index");
    EXPECT_TRUE(byMouse) << "a press on a definition shows it while the button is held";
    EXPECT_FALSE(afterRelease) << "the release closes it";
}

TEST_F(HelpWindowTest, AClickSelectsTheKeywordUnderThePointer) {
    // -2 is no possible selection, whereas -1, none selected, is the result expected of the second
    // click.
    int x = -1, y = -1, selected = -2, cleared = -2;
    At([&] {
        for (int row = 0; row < 25 && x < 0; ++row) {
            const auto at = Row(row, 0, 79).find("the file menu");
            if (at != std::string::npos) x = static_cast<int>(at) + 2, y = row;
        }
        ASSERT_GE(x, 0);
        // Two columns into "the file menu". The second click, six columns to the left, lands four
        // before the keyword, on the S of "See".
        Click(static_cast<s16>(x), static_cast<s16>(y));
        At([&] {
            selected = HelpState().selected;
            Click(static_cast<s16>(x - 6), static_cast<s16>(y));  // "See": no keyword there
            At([&] {
                cleared = HelpState().selected;
                Script({{KEY_ESC}});
            });
        });
    });
    EXPECT_EQ(ShowHelpTopic(nullptr, "Index"), TRUE);
    EXPECT_EQ(selected, 0);
    // A click on plain text takes the selection away and does not leave the old one standing.
    EXPECT_EQ(cleared, -1);
}

}  // namespace
}  // namespace textwin::testing
