// Search and replace over an edit box's text: the match as the marked block, the same match
// again from the dialog and the next one from FindNextMatch, case, matches across a line
// end, replacing with and without asking, replace-all that does not loop, "No match found".
#include "classes.h"
#include "dialog_fixture.h"
#include "messages.h"
#include "search_replace.h"
#include "textbox.h"

namespace textwin::testing {
namespace {

class SearchReplaceTest : public DialogTest {
protected:
    Window* Box(const char* text) {
        Window* w = CreateWindow(EDITBOX, nullptr, 2, 2, 10, 40, nullptr, nullptr, nullptr, WITH_BORDER | VISIBLE);
        SendMessage(w, REPLACE_TEXT, ToParam(text), 0);
        w->cursorLine = w->cursorColumn = 0;
        return w;
    }
    void Pattern(const char* find, const char* with = nullptr) {
        SetControlSlotText(&SearchTextTemplate(), ID_SEARCHFOR, find, EDITBOX);
        SetControlSlotText(&ReplaceTextTemplate(), ID_SEARCHFOR, find, EDITBOX);
        if (with) SetControlSlotText(&ReplaceTextTemplate(), ID_REPLACEWITH, with, EDITBOX);
    }
    struct Mark {
        s16 bl, bc, el, ec;
        bool operator==(const Mark&) const = default;
    };
    static Mark MarkOf(const Window* w) {
        return {w->markBeginLine, w->markBeginColumn, w->markEndLine, w->markEndColumn};
    }
    // Watches the screen for a text while the box with the given key waits.
    void ExpectNoticeThenDismiss() {
        backend_.marker = [this] {
            bool seen = false;
            for (int y = 0; y < 25; ++y) seen = seen || Row(y, 0, 79).find("No match found") != std::string::npos;
            noticeSeen_ = seen;
        };
        Script({Key{ScriptedBackend::MARKER}, Key{KEY_ENTER}});
    }
    bool noticeSeen_ = false;
};

TEST_F(SearchReplaceTest, AMatchIsMarkedAndFoundAgainFromTheDialogAndNextFromFindNext) {
    Window* w = Box("one two\nthree Two\nend");
    Pattern("two");
    Script({Key{KEY_ENTER}});
    AskSearchText(w);
    EXPECT_EQ(MarkOf(w), (Mark{0, 4, 0, 7}));
    EXPECT_EQ(w->cursorColumn, 4);
    Script({Key{KEY_ENTER}});
    AskSearchText(w);
    EXPECT_EQ(MarkOf(w), (Mark{0, 4, 0, 7}));  // the cursor stands on the match
    FindNextMatch(w);
    EXPECT_EQ(MarkOf(w), (Mark{1, 6, 1, 9}));  // without match case, "Two" matches
    EXPECT_EQ(w->cursorLine, 1);
}

TEST_F(SearchReplaceTest, MatchCaseIsCommittedByTheDialog) {
    Window* w = Box("one Two two");
    Pattern("two");
    Script({Alt('m'), Key{KEY_ENTER}});
    AskSearchText(w);
    EXPECT_EQ(MarkOf(w), (Mark{0, 8, 0, 11}));
    EXPECT_EQ(IsCheckBoxOn(&SearchTextTemplate(), ID_MATCHCASE), TRUE);
}

TEST_F(SearchReplaceTest, ABlankInThePatternMatchesALineEnd) {
    Window* w = Box("one two\nthree");
    Pattern("two three");
    Script({Key{KEY_ENTER}});
    AskSearchText(w);
    EXPECT_EQ(MarkOf(w), (Mark{0, 4, 1, 5}));
}

TEST_F(SearchReplaceTest, AnEmptyPatternOrNoMatchSaysSo) {
    Window* w = Box("one two");
    Script({Key{KEY_ENTER}});
    ExpectNoticeThenDismiss();
    AskSearchText(w);
    EXPECT_TRUE(noticeSeen_);
    Pattern("zzz");
    noticeSeen_ = false;
    Script({Key{KEY_ENTER}});
    ExpectNoticeThenDismiss();
    AskSearchText(w);
    EXPECT_TRUE(noticeSeen_);
    EXPECT_TRUE(backend_.script.empty());
}

TEST_F(SearchReplaceTest, ReplaceAsksAndReplacesOneMatchPerCommand) {
    Window* w = Box("cat cat cat");
    Pattern("cat", "dog");
    Script({Key{KEY_ENTER}, Key{'y'}});
    AskReplaceText(w);
    EXPECT_STREQ(TextOf(w), "dog cat cat");
    EXPECT_TRUE(w->textChanged);
    Script({Key{'n'}});
    FindNextMatch(w);  // asks again, replacing rather than searching
    EXPECT_STREQ(TextOf(w), "dog cat cat");
    Script({Key{'y'}});
    FindNextMatch(w);  // the declined match is passed
    EXPECT_STREQ(TextOf(w), "dog cat dog");
    Script({Key{KEY_ESC}});
    AskReplaceText(w);  // Cancel does nothing
    EXPECT_STREQ(TextOf(w), "dog cat dog");
}

TEST_F(SearchReplaceTest, ReplaceAllWithALongerTextThatHoldsThePatternEnds) {
    Window* w = Box("a b a\na");
    Pattern("a", "aa");
    Script({Alt('e'), Key{KEY_ENTER}});
    AskReplaceText(w);
    EXPECT_STREQ(TextOf(w), "aa b aa\naa");
    EXPECT_EQ(w->lineCount, 2);
    Script({Key{KEY_ENTER}});
    Pattern("b", "");
    w->cursorLine = w->cursorColumn = 0;  // the search starts at the cursor
    AskReplaceText(w);                    // replacing by nothing
    EXPECT_STREQ(TextOf(w), "aa  aa\naa");
}

TEST_F(SearchReplaceTest, AMatchOutsideTheViewIsScrolledIn) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line\n";
    text += std::string(60, '-') + "target";
    Window* w = Box(text.c_str());
    Pattern("target");
    Script({Key{KEY_ENTER}});
    AskSearchText(w);
    EXPECT_EQ(w->topLine, 30);
    EXPECT_EQ(w->cursorRow, 0);
    EXPECT_EQ(w->leftColumn, 60);
}

}  // namespace
}  // namespace textwin::testing
