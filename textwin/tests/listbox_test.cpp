// The LISTBOX class: selection when filled, keys with their edges and separators, the first
// letter, the mouse, the parent's notices; and the SPINBUTTON's arrows.
#include <string>

#include "fixture.h"
#include "keys.h"
#include "listbox.h"
#include "messages.h"
#include "textbox.h"

namespace textwin::testing {
namespace {

// Puts the list under a parent that records its messages, so a test can check both the list's own
// fields and what the parent was told. MakeList fills a list and then empties the log, Key sends a
// key straight to the list and drains the queue, and SelectionsTold picks the selection notices
// out of the log.
class ListBoxTest : public LibraryTest {
protected:
    // A bordered list under a recording parent, with the given client rows.
    Window* MakeList(std::initializer_list<const char*> lines, s16 clientRows = 10, s16 cls = LISTBOX) {
        parent_ = MakeWindow(0, 0, 24, 60);
        // The two extra rows are the border's: clientRows 3 gives a window 5 high that shows 3
        // lines.
        Window* w = CreateWindow(cls, nullptr, 2, 2, static_cast<s16>(clientRows + 2), 20, nullptr, parent_, nullptr,
                                 WITH_BORDER | VISIBLE);
        for (const char* line : lines) SendMessage(w, APPEND_LINE, ToParam(line), 0);
        // Cleared after filling, so the notices a test reads come from its own keys and clicks.
        TheRecorder().log.clear();
        return w;
    }
    void Key(Window* w, u16 key) {
        SendMessage(w, KEY_PRESS, key, 0);
        Drain();
    }
    std::vector<Param> SelectionsTold() const {
        std::vector<Param> told;
        for (const auto& r : TheRecorder().log)
            if (r.window == parent_ && r.message == SELECT_ITEM) told.push_back(r.p1);
        return told;
    }
    Window* parent_ = nullptr;
};

TEST_F(ListBoxTest, FillingSelectsTheFirstLineSilently) {
    parent_ = MakeWindow(0, 0, 24, 60);
    // Built by hand, because MakeList would fill the list and clear the log before the test could
    // see the -1 of a new list.
    Window* w = CreateWindow(LISTBOX, nullptr, 2, 2, 8, 20, nullptr, parent_, nullptr, WITH_BORDER | VISIBLE);
    EXPECT_EQ(w->selectedLine, -1);
    TheRecorder().log.clear();
    for (const char* line : {"one", "two", "three"}) SendMessage(w, APPEND_LINE, ToParam(line), 0);
    EXPECT_EQ(SendMessage(w, QUERY_SELECTION, 0, 0), 0);
    EXPECT_TRUE(SelectionsTold().empty());
    SendMessage(w, CLEAR_LINES, 0, 0);
    EXPECT_EQ(w->selectedLine, -1);
}

TEST_F(ListBoxTest, UpAndDownStopAtTheEdgesAndScroll) {
    Window* w = MakeList({"a", "b", "c", "d", "e"}, 3);
    Key(w, KEY_UP);
    EXPECT_EQ(w->selectedLine, 0);
    EXPECT_TRUE(SelectionsTold().empty());
    for (int i = 0; i < 6; ++i) Key(w, KEY_DOWN);
    EXPECT_EQ(w->selectedLine, 4);
    EXPECT_EQ(w->topLine, 2);
    EXPECT_EQ(SelectionsTold(), (std::vector<Param>{1, 2, 3, 4}));
    Key(w, KEY_HOME);
    EXPECT_EQ(w->selectedLine, 0);
    Key(w, KEY_END);
    EXPECT_EQ(w->selectedLine, 4);
}

TEST_F(ListBoxTest, SeparatorsAreSkippedInAListThatExactlyFillsItsArea) {
    const std::string separator(6, SEPARATOR_BYTE);
    Window* menu = MakeList({"one", "two", separator.c_str(), "four", "five"}, 5);
    SendMessage(menu, SET_SELECTION, 1, 0);
    Key(menu, KEY_DOWN);
    EXPECT_EQ(menu->selectedLine, 3);
    Key(menu, KEY_UP);
    EXPECT_EQ(menu->selectedLine, 1);
    // In four rows the same five lines no longer fill the area exactly, and Down stops on the
    // separator at 2.
    Window* longer = MakeList({"one", "two", separator.c_str(), "four", "five"}, 4);
    SendMessage(longer, SET_SELECTION, 1, 0);
    Key(longer, KEY_DOWN);
    EXPECT_EQ(longer->selectedLine, 2);
}

TEST_F(ListBoxTest, TheFirstLetterFindsTheNextLineOnly) {
    Window* w = MakeList({"apple", "berry", "cherry", "banana"});
    const s16 expected[] = {1, 3, 3};
    for (s16 want : expected) {
        Key(w, 'b');
        EXPECT_EQ(w->selectedLine, want);
    }
    SendMessage(w, SET_SELECTION, 0, 0);
    // Case counts here: B matches neither berry nor banana.
    Key(w, 'B');
    EXPECT_EQ(w->selectedLine, 0);
}

TEST_F(ListBoxTest, EnterTellsTheSelectionAndTheChoice) {
    Window* w = MakeList({"x", "y"});
    Key(w, KEY_DOWN);
    // Drops Down's own notice, so the 1 told below is Enter's, sent although the selection did not
    // move.
    TheRecorder().log.clear();
    Key(w, KEY_ENTER);
    ASSERT_EQ(TheRecorder().Count(parent_, CHOOSE_ITEM), 1);
    EXPECT_EQ(SelectionsTold(), (std::vector<Param>{1}));
}

TEST_F(ListBoxTest, TheMouseSelectsOnceARowAndBelowTheLastLineTheLast) {
    Window* w = MakeList({"a", "b", "c"}, 8);
    const s16 x = static_cast<s16>(w->rect.left + 3);
    SendMessage(w, LEFT_DOWN, x, static_cast<s16>(w->rect.top + 2));
    SendMessage(w, LEFT_DOWN, x, static_cast<s16>(w->rect.top + 2));  // held: no new notice
    EXPECT_EQ(SelectionsTold(), (std::vector<Param>{1}));
    // Ends the hold, so the next press counts as a new one. It lands on client row 6, past the
    // last line at 2.
    SendMessage(w, BUTTON_UP, x, 0);
    SendMessage(w, LEFT_DOWN, x, static_cast<s16>(w->rect.top + 7));  // the empty area
    EXPECT_EQ(w->selectedLine, 2);
}

TEST_F(ListBoxTest, AnEmptyListSelectsNothing) {
    Window* w = MakeList({});
    for (u16 key :
         std::initializer_list<u16>{KEY_DOWN, KEY_UP, KEY_HOME, KEY_END, KEY_PGDN, KEY_PGUP, KEY_ENTER, u16{97}})
        Key(w, key);
    SendMessage(w, LEFT_DOWN, static_cast<s16>(w->rect.left + 2), static_cast<s16>(w->rect.top + 1));
    SendMessage(w, LEFT_DOUBLE, static_cast<s16>(w->rect.left + 2), static_cast<s16>(w->rect.top + 1));
    EXPECT_EQ(w->selectedLine, -1);
    EXPECT_TRUE(SelectionsTold().empty());
    EXPECT_EQ(TheRecorder().Count(parent_, CHOOSE_ITEM), 0);
}

TEST_F(ListBoxTest, CopyItemTextWithNoLineLeavesTheBuffer) {
    Window* w = MakeList({"first", "second"});
    char buffer[16] = "untouched";
    SendMessage(w, COPY_ITEM_TEXT, ToParam(buffer), -1);
    EXPECT_STREQ(buffer, "untouched");
    SendMessage(w, COPY_ITEM_TEXT, ToParam(buffer), 1);
    EXPECT_STREQ(buffer, "second");
}

TEST_F(ListBoxTest, ASpinButtonShowsItsArrowsAndSpinsByThem) {
    ControlSlot* slot = reinterpret_cast<ControlSlot*>(this);  // any control slot marks a dialog control
    parent_ = MakeWindow(0, 0, 24, 60);
    Window* w = CreateWindow(SPINBUTTON, nullptr, 5, 5, 1, 10, nullptr, parent_, nullptr, VISIBLE);
    w->controlSlot = slot;
    // Sent once the slot is set, so that the handler treats the window as a dialog control. It
    // gives up two of its ten columns, and the arrows are painted just outside its new right edge,
    // at left + 8 and left + 9.
    SendMessage(w, CREATED, 0, 0);
    EXPECT_EQ(w->width, 8);
    for (const char* v : {"10", "20", "30"}) SendMessage(w, APPEND_LINE, ToParam(v), 0);
    SendMessage(w, PAINT_CLIENT, 0, 0);
    EXPECT_EQ(Char(w->rect.left + 8, 5), 0x1E);
    EXPECT_EQ(Char(w->rect.left + 9, 5), 0x1F);
    // With width 8, right + 2 is left + 9, the down arrow, so the selection steps from 0 to 1. One
    // row shows one line, so topLine follows it.
    SendMessage(w, LEFT_DOWN, static_cast<s16>(w->rect.right + 2), 5);
    Drain();
    EXPECT_EQ(w->selectedLine, 1);
    EXPECT_EQ(w->topLine, 1);
    EXPECT_EQ(Row(5, w->rect.left, w->rect.left + 1), "20");
    // The pointer names the fixture, not a real ControlSlot, so it is taken off before the test
    // ends.
    w->controlSlot = nullptr;
}

}  // namespace
}  // namespace textwin::testing
