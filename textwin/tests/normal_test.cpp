// The NORMAL class: move and resize by keyboard and mouse, closing and the focus, showing
// and hiding, and the common keys and clicks.
#include "fixture.h"
#include "keys.h"
#include "rect.h"
#include "state.h"

namespace textwin::testing {
namespace {

using veskor::platform::kButtonLeft;
using veskor::platform::MouseEvent;

// Drives windows with scripted keys, mouse events and sent messages, then checks their rectangles,
// the focus, the captures and the recorded messages. Key and Mouse push one event into the backend
// and drain the queue at once, so its effects are in place before the next event or check. The
// state behind Lib() is shared by the windows of a test, which is why leftover captures and the
// count of live windows are checked too. Window makers take left, top, height, width, while a Rect
// holds inclusive edges: 20, 5, 8, 20 becomes {20, 5, 39, 12}.
class NormalTest : public LibraryTest {
protected:
    void Key(u16 code) {
        backend_.PushKey(code);
        Drain();
    }
    // The buttons argument holds what is down after the event, so the moves of a drag pass
    // kButtonLeft and the release passes 0.
    void Mouse(MouseEvent::Kind kind, s16 x, s16 y, u8 buttons) {
        backend_.PushMouse({kind, x, y, buttons, 0});
        Drain();
    }
};

// Each case starts from {20, 5, 39, 12}. Three steps right and two down give {23, 7, 42, 14}. For
// the smallest size, ten steps left would leave 10 columns and five up would leave 3 rows, each
// one short of the limit, so the result stops at {20, 5, 30, 8}.
TEST_F(NormalTest, KeyboardMoveAndResizeWithTheOutline) {
    const struct {
        const char* what;
        s16 command;
        std::vector<u16> keys;
        Rect expected;
    } cases[] = {
        {"move", ID_SYSMOVE, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_ENTER}, {23, 7, 42, 14}},
        {"move cancelled", ID_SYSMOVE, {KEY_RIGHT, KEY_DOWN, KEY_ESC}, {20, 5, 39, 12}},
        {"move stops at the screen's edge",
         ID_SYSMOVE,
         {KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_ENTER},
         {20, 0, 39, 7}},
        {"resize", ID_SYSSIZE, {KEY_RIGHT, KEY_DOWN, KEY_ENTER}, {20, 5, 40, 13}},
        {"resize never below 11 x 4",
         ID_SYSSIZE,
         {KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_UP,
          KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_ENTER},
         {20, 5, 30, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        MakeMainWindow();
        Window* w = MakeWindow(20, 5, 8, 20, nullptr, DRAGGABLE | RESIZABLE);
        SendMessage(w, FOCUS, TRUE, 0);
        // Copied after the focus change, which may repaint the window, so that the later
        // comparison sees only what the move itself did to the screen.
        const veskor::platform::CellBuffer shown = machine_.Video();
        SendMessage(w, COMMAND, c.command, 0);
        Drain();  // the pointer's report of its new place
        EXPECT_EQ(Lib().KeyboardCaptureWindow, w);
        for (u16 k : c.keys) Key(k);
        Drain();
        EXPECT_EQ(w->rect, c.expected);
        // The edges are inclusive, hence the + 1: for columns 23 to 42 the width is 20. Width and
        // height are stored beside the rectangle and must change together with it.
        EXPECT_EQ(w->width, c.expected.right - c.expected.left + 1);
        EXPECT_EQ(w->height, c.expected.bottom - c.expected.top + 1);
        EXPECT_EQ(Lib().KeyboardCaptureWindow, nullptr);
        EXPECT_EQ(Lib().MouseCaptureWindow, nullptr);
        EXPECT_FALSE(Lib().Moving || Lib().Sizing);
        // Only the cancelled move ends on the starting rectangle, so this picks out the case in
        // which the whole screen must be as before.
        if (c.expected == Rect{20, 5, 39, 12}) {
            EXPECT_EQ(machine_.Video(), shown);  // the outline left no trace
        }
    }
}

TEST_F(NormalTest, MouseDragsTheTitleRowAndResizesByTheCorner) {
    Window* main = MakeMainWindow();
    Window* w = MakeWindow(20, 5, 8, 20, nullptr, DRAGGABLE | RESIZABLE, "Drag");
    (void)main;
    // The press is five columns right of the window's left edge, and the drag keeps that distance:
    // a release at 32, 8 puts the left edge at 27 and the top at 8.
    Mouse(MouseEvent::Kind::Press, 25, 5, kButtonLeft);
    EXPECT_EQ(Lib().FocusWindow, w);
    EXPECT_TRUE(Lib().Moving);
    Mouse(MouseEvent::Kind::Move, 30, 7, kButtonLeft);
    Mouse(MouseEvent::Kind::Move, 32, 8, kButtonLeft);
    EXPECT_EQ(w->rect.left, 20);  // only the outline moves meanwhile
    Mouse(MouseEvent::Kind::Release, 32, 8, 0);
    Drain();
    EXPECT_EQ(w->rect, (Rect{27, 8, 46, 15}));
    EXPECT_EQ(Lib().MouseCaptureWindow, nullptr);

    // 46, 15 is the bottom right cell after the move, and a press there starts sizing instead of
    // moving. Dragging it past the top left corner stops at 27 + 10 = 37 and 8 + 3 = 11.
    Mouse(MouseEvent::Kind::Press, 46, 15, kButtonLeft);
    EXPECT_TRUE(Lib().Sizing);
    Mouse(MouseEvent::Kind::Move, 2, 1, kButtonLeft);
    Mouse(MouseEvent::Kind::Release, 2, 1, 0);
    Drain();
    EXPECT_EQ(w->rect, (Rect{27, 8, 37, 11}));  // at least 11 columns by 4 rows

    backend_.AdvanceTicks(10);  // not a double click on the cell where the drag ended
    Mouse(MouseEvent::Kind::Press, 37, 11, kButtonLeft);
    Mouse(MouseEvent::Kind::Move, 79, 24, kButtonLeft);
    Mouse(MouseEvent::Kind::Release, 79, 24, 0);
    Drain();
    EXPECT_EQ(w->rect, (Rect{27, 8, 79, 24}));
}

// The parent covers {10, 5, 49, 16}, so its client area inside the border is {11, 6, 48, 15}. The
// drag to 0, 0 asks for column -2 and is held at 11, 6; the drag to 79, 24 asks for 77, 24 and is
// held at 48, 15.
TEST_F(NormalTest, MovingKeepsTheTopLeftCellInsideTheParentsClientArea) {
    MakeMainWindow();
    Window* parent = MakeWindow(10, 5, 12, 40);
    Window* w = MakeWindow(12, 7, 4, 15, parent, DRAGGABLE, "In");
    Mouse(MouseEvent::Kind::Press, 14, 7, kButtonLeft);  // grabbed two columns in
    Mouse(MouseEvent::Kind::Move, 0, 0, kButtonLeft);
    Mouse(MouseEvent::Kind::Release, 0, 0, 0);
    Drain();
    EXPECT_EQ(w->rect.left, 11);
    EXPECT_EQ(w->rect.top, 6);
    Mouse(MouseEvent::Kind::Press, 13, 6, kButtonLeft);
    Mouse(MouseEvent::Kind::Move, 79, 24, kButtonLeft);
    Mouse(MouseEvent::Kind::Release, 79, 24, 0);
    Drain();
    EXPECT_EQ(w->rect.left, 48);  // the parent's right client column; the rest sticks out
    EXPECT_EQ(w->rect.top, 15);
}

TEST_F(NormalTest, ClosingAWindowWhoseChildHasTheFocusMovesItToTheWindowBelow) {
    Window* main = MakeMainWindow();
    Window* a = MakeWindow(5, 5, 8, 20);
    Window* b = MakeWindow(30, 5, 8, 30);
    Window* c = MakeWindow(32, 7, 3, 10, b);
    SendMessage(c, FOCUS, TRUE, 0);
    // Each parent remembers which child leads to the focus, so the path runs from main through b
    // to c. Closing b must mend this path as well as FocusWindow.
    EXPECT_EQ(main->focusChild, b);
    EXPECT_EQ(b->focusChild, c);
    SendMessage(b, CLOSE, 0, 0);
    EXPECT_EQ(Lib().FocusWindow, a);
    EXPECT_EQ(main->focusChild, a);
    EXPECT_EQ(main->lastChild, a);
    // Main and a are left: c went with its parent b.
    EXPECT_EQ(Lib().liveWindows.size(), 2u);
}

TEST_F(NormalTest, AWindowClosedDuringItsMoveEndsTheMove) {
    Window* main = MakeMainWindow();
    Window* other = MakeWindow(50, 5, 5, 20);
    Window* w = MakeWindow(10, 5, 5, 20, nullptr, DRAGGABLE);
    SendMessage(w, FOCUS, TRUE, 0);
    SendMessage(w, COMMAND, ID_SYSMOVE, 0);
    Key(KEY_RIGHT);
    // Posted instead of sent, so the close comes out of the queue while the move is still under
    // way.
    PostMessage(w, CLOSE, 0, 0);
    Drain();
    EXPECT_FALSE(Lib().Moving);
    EXPECT_EQ(Lib().KeyboardCaptureWindow, nullptr);
    EXPECT_EQ(Lib().MouseCaptureWindow, nullptr);
    // With the captures gone, keys must again reach whichever window has the focus.
    SendMessage(other, FOCUS, TRUE, 0);
    TheRecorder().log.clear();
    Key('z');
    EXPECT_EQ(TheRecorder().Count(other, KEY_PRESS), 1);
    EXPECT_EQ(TheRecorder().Count(main, KEY_PRESS), 1);  // not used, so passed to the parent
}

TEST_F(NormalTest, ChildOfAHiddenWindowStaysHidden) {
    // Neither window is created with VISIBLE, so both start hidden.
    Window* parent = CreateWindow(NORMAL, nullptr, 10, 5, 10, 30, nullptr, nullptr, nullptr, WITH_BORDER);
    Window* child = CreateWindow(NORMAL, nullptr, 12, 7, 3, 10, nullptr, parent, nullptr, 0);
    SendMessage(child, SHOW, 0, 0);
    EXPECT_FALSE(child->attributes & VISIBLE);
    SendMessage(parent, SHOW, 0, 0);
    EXPECT_TRUE(parent->attributes & VISIBLE);
    EXPECT_TRUE(child->attributes & VISIBLE);  // the parent's SHOW passes on to its children
}

TEST_F(NormalTest, MoveToTheCurrentPlaceDoesNotRepaint) {
    Window* w = MakeWindow(10, 5, 5, 20);
    TheRecorder().log.clear();
    SendMessage(w, MOVE_TO, 10, 5);
    // RESIZE takes the new bottom right corner, not a size: 10 + 20 - 1 = 29 and 5 + 5 - 1 = 9 are
    // the present values, so nothing changes.
    SendMessage(w, RESIZE, 29, 9);
    EXPECT_EQ(TheRecorder().Count(w, HIDE), 0);
    EXPECT_EQ(TheRecorder().Count(w, SHOW), 0);
    SendMessage(w, MOVE_TO, 11, 5);
    EXPECT_EQ(TheRecorder().Count(w, HIDE), 1);
    EXPECT_EQ(TheRecorder().Count(w, SHOW), 1);
}

TEST_F(NormalTest, MoveToCarriesTheChildren) {
    Window* w = MakeWindow(10, 5, 8, 30);
    Window* c = MakeWindow(12, 7, 3, 10, w);
    SendMessage(w, MOVE_TO, 20, 10);
    // The child shifts by the same 10 columns and 5 rows as its parent, from 12, 7 to 22, 12. Its
    // restored rectangle must shift too, or it would still name the old place.
    EXPECT_EQ(c->rect, (Rect{22, 12, 31, 14}));
    EXPECT_EQ(c->restoredRect, c->rect);
}

TEST_F(NormalTest, UnusedKeysTravelToTheParentButABlankIsAlwaysUsed) {
    Window* main = MakeMainWindow();
    Window* w = MakeWindow(10, 5, 5, 20);
    SendMessage(w, FOCUS, TRUE, 0);
    Key(' ');
    Key('x');
    int blanks = 0, xs = 0;
    // Only what arrives at main counts; the focused window's own copy of each key is in the log as
    // well.
    for (const Received& r : TheRecorder().log)
        if (r.window == main && r.message == KEY_PRESS) (r.p1 == ' ' ? blanks : xs)++;
    EXPECT_EQ(blanks, 0);
    EXPECT_EQ(xs, 1);
}

TEST_F(NormalTest, CtrlF4AndADoubleClickOnTheControlBoxClose) {
    MakeMainWindow();
    Window* plain = MakeWindow(40, 5, 5, 20);
    Window* boxed = MakeWindow(10, 5, 5, 20, nullptr, WITH_CONTROL_BOX);
    // Without a control box the key leaves the window open, so all three windows stay alive.
    SendMessage(plain, KEY_PRESS, KEY_CTRL_F4, 0);
    EXPECT_EQ(Lib().liveWindows.size(), 3u);
    SendMessage(boxed, KEY_PRESS, KEY_CTRL_F4, 0);
    EXPECT_EQ(Lib().liveWindows.size(), 2u);

    Window* again = MakeWindow(10, 5, 5, 20, nullptr, WITH_CONTROL_BOX);
    // The control box is two columns in from the left edge, at 10 + 2 = 12, so 13 just misses it.
    SendMessage(again, LEFT_DOUBLE, 13, 5);  // not the control box
    Drain();
    EXPECT_EQ(Lib().liveWindows.size(), 3u);
    SendMessage(again, LEFT_DOUBLE, 12, 5);
    Drain();
    EXPECT_EQ(Lib().liveWindows.size(), 2u);
}

TEST_F(NormalTest, FocusInsideAModalDialogHoldingTheCapturesRepaintsTheDialog) {
    MakeMainWindow();
    Window* dialog = MakeWindow(10, 5, 10, 40);
    Window* one = MakeWindow(12, 7, 3, 10, dialog);
    Window* two = MakeWindow(25, 7, 3, 10, dialog);
    SendMessage(one, FOCUS, TRUE, 0);
    // Holding both captures is what makes this window act as a modal dialog here. The log is
    // cleared afterwards so that only the focus change between its children is counted.
    SendMessage(dialog, GRAB_MOUSE, 0, 0);
    SendMessage(dialog, GRAB_KEYBOARD, 0, 0);
    TheRecorder().log.clear();
    SendMessage(two, FOCUS, TRUE, 0);
    EXPECT_EQ(TheRecorder().Count(dialog, SHOW), 1);
    EXPECT_EQ(Lib().FocusWindow, two);
    SendMessage(dialog, DROP_MOUSE, 0, 0);
    SendMessage(dialog, DROP_KEYBOARD, 0, 0);
}

TEST_F(NormalTest, HelpAndSystemMenuGoThroughTheLibraryHooks) {
    // Static, because the hooks are lambdas without captures and could not reach ordinary locals.
    static std::string topic;
    static Window* menuFor;
    Lib().hooks.showHelpTopic = [](Window*, const char* t) -> s16 {
        topic = t;
        return TRUE;
    };
    Lib().hooks.openSystemMenu = [](Window* w) { menuFor = w; };
    Window* w = MakeWindow(10, 5, 5, 20, nullptr, WITH_CONTROL_BOX, "Sys");
    SendMessage(w, KEY_PRESS, KEY_F1, 0);
    EXPECT_EQ(topic, "NORMAL");
    SendMessage(w, KEY_PRESS, ' ', veskor::platform::SHIFT_ALT);
    EXPECT_EQ(menuFor, w);
    // Cleared so that the next check proves the click opened the menu, not the key before it.
    menuFor = nullptr;
    SendMessage(w, LEFT_DOWN, 12, 5);
    EXPECT_EQ(menuFor, w);
}

}  // namespace
}  // namespace textwin::testing
