// The message system: delivery filters, captures and their chains, the rings, busy mode,
// mouse timing from timer ticks, the clock text, shifted keypad keys, and closing a window
// that still has queued messages and captures.
#include <cstring>

#include "console.h"
#include "fixture.h"
#include "keys.h"
#include "state.h"

namespace textwin::testing {
namespace {

using veskor::platform::kButtonLeft;
using veskor::platform::MouseEvent;

// Adds a hidden window, mouse input and a log query to the library fixture. Tests send or post
// messages, run dispatch passes, and then read what the recording handler logged.
class MessageTest : public LibraryTest {
protected:
    // The window is created but never sent SHOW. All windows made here share one position, so they
    // suit only tests in which the place on the screen does not matter.
    Window* Hidden() {
        return CreateWindow(NORMAL, nullptr, 5, 5, 4, 10, nullptr, nullptr, RecordingHandler, WITH_BORDER);
    }
    // Only queues the press at the backend; it reaches a window when a later dispatch pass picks
    // it up.
    void Press(s16 x, s16 y) { backend_.PushMouse({MouseEvent::Kind::Press, x, y, kButtonLeft, 0}); }
    void Release(s16 x, s16 y) { backend_.PushMouse({MouseEvent::Kind::Release, x, y, 0, 0}); }
    // The ticks at which one window received one message, in the order of arrival, so that tests
    // can check the gaps between them.
    std::vector<std::uint32_t> TicksOf(Window* w, u16 m) {
        std::vector<std::uint32_t> out;
        for (const Received& r : TheRecorder().log)
            if (r.window == w && r.message == m) out.push_back(r.tick);
        return out;
    }
};

TEST_F(MessageTest, DeliveryFiltersDecideWhetherTheProcedureRuns) {
    enum Capture { NONE, KEYBOARD, MOUSE };
    // A hidden window gets key messages only while it holds the keyboard capture, and button
    // messages only while it holds the mouse capture; the wrong kind of capture does not help.
    // Painting needs a visible window whatever is captured. Mouse moves and commands reach a
    // hidden window without any capture.
    const struct {
        u16 message;
        bool visible;
        Capture capture;
        bool called;
    } cases[] = {
        {PAINT_CLIENT, false, NONE, false}, {PAINT_CLIENT, true, NONE, true},   {PAINT_FRAME, false, KEYBOARD, false},
        {KEY_PRESS, false, NONE, false},    {KEY_PRESS, false, KEYBOARD, true}, {SHIFT_STATE, false, KEYBOARD, true},
        {KEY_PRESS, false, MOUSE, false},   {LEFT_DOWN, false, MOUSE, true},    {BUTTON_UP, false, KEYBOARD, false},
        {LEFT_DOUBLE, true, NONE, true},    {MOUSE_MOVE, false, NONE, true},    {COMMAND, false, NONE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Window* w = Hidden();
        if (c.visible) SendMessage(w, SHOW, 0, 0);
        // Setting the capture directly sends no grab message and leaves no link to a prior holder,
        // so only the delivery filter is at work.
        if (c.capture == KEYBOARD) Lib().KeyboardCaptureWindow = w;
        if (c.capture == MOUSE) Lib().MouseCaptureWindow = w;
        // Creating and showing the window is logged too, and those entries must not enter the
        // count.
        TheRecorder().log.clear();
        // A message that is filtered out still answers TRUE, so a sender cannot tell from the
        // answer whether the handler ran.
        EXPECT_EQ(SendMessage(w, c.message, 0, 0), TRUE);
        EXPECT_EQ(TheRecorder().Count(w, c.message), c.called ? 1 : 0);
        Lib().KeyboardCaptureWindow = Lib().MouseCaptureWindow = nullptr;
        SendMessage(w, CLOSE, 0, 0);
    }
}

TEST_F(MessageTest, ZeroAnswerStopsTheSystemPart) {
    Window* w = Hidden();
    // Makes the handler answer 0 to this one message. The grab then does not happen, and the
    // sender gets the 0 back.
    TheRecorder().answers[{w, GRAB_MOUSE}] = 0;
    EXPECT_EQ(SendMessage(w, GRAB_MOUSE, 0, 0), 0);
    EXPECT_EQ(Lib().MouseCaptureWindow, nullptr);
    TheRecorder().answers.clear();
    SendMessage(w, GRAB_MOUSE, 0, 0);
    EXPECT_EQ(Lib().MouseCaptureWindow, w);
    SendMessage(w, DROP_MOUSE, 0, 0);
}

// Each step: window index and + (grab), - (drop), ! (forced drop).
TEST_F(MessageTest, KeyboardCaptureChains) {
    // Each grab remembers the holder before it. After "0+ 1+ 2+" window 2 holds the keyboard, with
    // 1 and then 0 behind it. When 1 drops out of the middle, 2 keeps the capture and its link
    // skips to 0. When 0 drops, the end of the chain goes and 2 still links to 1.
    const struct {
        const char* steps;
        int holder;       // -1 = none
        int holderPrior;  // -1 = none
    } cases[] = {
        {"0+ 1+ 2+", 2, 1},     {"0+ 1+ 2+ 1-", 2, 0},  // B leaves the chain; C's prior holder becomes A
        {"0+ 1+ 2+ 2-", 1, 0},  {"0+ 1+ 3-", -1, -1},   // a window that never grabbed: the capture becomes NULL
        {"0+ 1+ 2+ 0-", 2, 1},  {"0+ 1+ 2+ 0- 1- 2-", -1, -1},
        {"0+ 1+ 3+ 1!", 0, -1},  // forced drop by a non-holder: its prior holder takes it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        // Starts the library afresh, so that captures and windows of the previous case cannot
        // enter this chain.
        Restart();
        Window* w[4];
        for (auto& x : w) x = Hidden();
        for (const char* p = c.steps; *p; ++p) {
            if (*p == ' ') continue;
            Window* target = w[*p - '0'];
            // Steps from the digit to its operator, and the loop's own increment then moves past
            // the operator. Each digit in a case must therefore be followed by an operator.
            const char op = *++p;
            if (op == '+') SendMessage(target, GRAB_KEYBOARD, 0, 0);
            if (op == '-') SendMessage(target, DROP_KEYBOARD, 0, 0);
            if (op == '!') SendMessage(target, DROP_KEYBOARD, TRUE, 0);
        }
        Window* h = Lib().KeyboardCaptureWindow;
        EXPECT_EQ(h, c.holder < 0 ? nullptr : w[c.holder]);
        if (h != nullptr) {
            EXPECT_EQ(h->priorKeyboardHolder, c.holderPrior < 0 ? nullptr : w[c.holderPrior]);
        }
        // None of these grabs asks for a forced capture, and a forced drop must not leave the flag
        // set either.
        EXPECT_EQ(Lib().KeyboardCaptureForced, 0);
    }
}

TEST_F(MessageTest, MessageRingHoldsFiftyAndKeepsOrder) {
    Window* w = Hidden();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(PostMessage(w, SCROLL_LINE, i, 0), TRUE);
    // A full ring refuses the message and says so with FALSE; the 50 already queued are not
    // overwritten.
    EXPECT_EQ(PostMessage(w, SCROLL_LINE, 50, 0), FALSE);
    TheRecorder().log.clear();
    // One pass empties the whole ring, so all 50 messages are expected in the log after this
    // single call.
    DispatchEvents();
    std::vector<Param> ids;
    for (const Received& r : TheRecorder().log)
        if (r.message == SCROLL_LINE) ids.push_back(r.p1);
    ASSERT_EQ(ids.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ids[i], i);
    EXPECT_EQ(PostMessage(w, COMMAND, 0, 0), TRUE);  // room again after the wrap
}

TEST_F(MessageTest, EventRingDropsEventsBeyondFifty) {
    // The 51st event is dropped and the count stays at 50.
    for (int i = 0; i < 51; ++i) QueueEvent(KEY_PRESS, static_cast<s16>('a'), 0);
    EXPECT_EQ(Lib().events.count, 50);
}

TEST_F(MessageTest, DialogDoneAndShutdownEndThePassAndLeaveTheRestQueued) {
    // Three messages are queued with the stopping one in the middle. The first pass delivers
    // command 1, meets the stop and answers FALSE. The next pass delivers command 2 and answers
    // TRUE, even after SHUTDOWN.
    for (u16 stop : {DIALOG_DONE, SHUTDOWN}) {
        SCOPED_TRACE(stop);
        Window* w = Hidden();
        PostMessage(w, COMMAND, 1, 0);
        PostMessage(w, stop, 0, 0);
        PostMessage(w, COMMAND, 2, 0);
        TheRecorder().log.clear();
        EXPECT_EQ(DispatchEvents(), FALSE);
        EXPECT_EQ(TheRecorder().Count(w, COMMAND), 1);
        EXPECT_EQ(DispatchEvents(), TRUE);
        EXPECT_EQ(TheRecorder().Count(w, COMMAND), 2);
        SendMessage(w, CLOSE, 0, 0);
        StartMessaging();  // SHUTDOWN stopped it
        Lib().messages.Clear();
    }
}

TEST_F(MessageTest, MessagesPostedWhileDrainingArriveInTheSamePass) {
    Window* w = Hidden();
    // The handler below is a lambda without captures, so it reaches the window through a static.
    static Window* target;
    target = w;
    w->handler = [](Window* win, u16 m, Param p1, Param p2) -> s16 {
        // Only command 1 posts another message. Without the test on p1, each command would post
        // the next one and the pass would never end.
        if (m == COMMAND && p1 == 1) PostMessage(target, COMMAND, 2, 0);
        return RecordingHandler(win, m, p1, p2);
    };
    PostMessage(w, COMMAND, 1, 0);
    DispatchEvents();
    EXPECT_EQ(TheRecorder().Count(w, COMMAND), 2);
    EXPECT_EQ(Lib().messages.count, 0);
}

TEST_F(MessageTest, BusyModeDropsKeysAndClicksButDeliversMovesAndTicks) {
    Window* main = MakeMainWindow();
    // With the focus here, a key that was not dropped would arrive at this window and show up in
    // the log.
    SendMessage(main, FOCUS, TRUE, 0);
    SendMessage(main, GRAB_CLOCK, 0, 0);
    TheRecorder().log.clear();
    backend_.PushKey('x');
    Press(10, 10);
    Release(12, 10);
    // Each round moves the clock by one tick before dispatching. The clock message comes at once
    // and again 19 ticks later; a third would need 38 ticks after the first, more than the 30
    // given.
    for (int i = 0; i < 30; ++i) {
        backend_.AdvanceTicks(1);
        DispatchWhileBusy();
    }
    EXPECT_EQ(TheRecorder().Count(main, KEY_PRESS), 0);
    EXPECT_EQ(TheRecorder().Count(main, LEFT_DOWN), 0);
    EXPECT_EQ(TheRecorder().Count(main, BUTTON_UP), 0);
    // The press and the release lie on different cells, so the pointer moves are still reported
    // although both clicks are dropped.
    EXPECT_GE(TheRecorder().Count(main, MOUSE_MOVE), 2);
    EXPECT_EQ(TheRecorder().Count(main, CLOCK_TICK), 2);  // 30 ticks: the first at once, then after 19
    // The depth must be back at 0 after the calls, or the library would go on treating itself as
    // busy.
    EXPECT_EQ(Lib().BusyDepth, 0);
}

TEST_F(MessageTest, DispatchIdlesUntilTheNextTickWhenThereIsNothingToDo) {
    // Gets the first pointer report out of the way; otherwise the next pass would have something
    // to do and might not wait.
    DispatchEvents();  // the pointer's first report
    const std::uint32_t before = machine_.BiosTicks();
    EXPECT_EQ(DispatchEvents(), TRUE);
    EXPECT_EQ(machine_.BiosTicks(), before + 1);  // the headless wait jumps to the next tick
    DispatchWhileBusy();                          // busy work never waits
    EXPECT_EQ(machine_.BiosTicks(), before + 1);
}

TEST_F(MessageTest, HeldLeftButtonRepeatsAfterSevenTicksThenEveryTick) {
    Window* main = MakeMainWindow();
    Press(10, 10);
    // An idle pass waits for the next tick, so repeated calls are enough to let time go by while
    // the button stays down.
    for (int i = 0; i < 20; ++i) DispatchEvents();
    const auto ticks = TicksOf(main, LEFT_DOWN);
    // Stops the test here if there are too few entries, since the lines below index up to the
    // fourth.
    ASSERT_GE(ticks.size(), 4u);
    EXPECT_EQ(ticks[1] - ticks[0], 7u);
    EXPECT_EQ(ticks[2] - ticks[1], 1u);
    EXPECT_EQ(ticks[3] - ticks[2], 1u);
}

TEST_F(MessageTest, SecondPressWithinFiveTicksOnTheSameCellIsADoubleClick) {
    const struct {
        std::uint32_t gap;
        s16 x;
        bool doubleClick;
    } cases[] = {{0, 10, true}, {4, 10, true}, {5, 10, false}, {1, 11, false}};
    // The gap is added once the first click has been released and handled. A second press 4 ticks
    // later still makes a double click, one at 5 ticks does not, and neither does a press one
    // column to the side, however quick.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gap " << c.gap << " x " << c.x);
        Restart();
        TheRecorder().log.clear();
        Window* main = MakeMainWindow();
        Press(10, 10);
        DispatchEvents();
        Release(10, 10);
        DispatchEvents();
        backend_.AdvanceTicks(c.gap);
        Press(c.x, 10);
        DispatchEvents();
        EXPECT_EQ(TheRecorder().Count(main, LEFT_DOUBLE), c.doubleClick ? 1 : 0);
        const int downs = TheRecorder().Count(main, LEFT_DOWN);
        DispatchEvents();  // still held: a double click is followed by a press at once
        if (c.doubleClick) {
            EXPECT_EQ(TheRecorder().Count(main, LEFT_DOWN), downs + 1);
        }
        // Ends the hold and empties the queues before the window closes, so that no repeated press
        // runs over into the next case.
        Release(c.x, 10);
        Drain();
        SendMessage(main, CLOSE, 0, 0);
        TheRecorder().log.clear();
    }
}

TEST_F(MessageTest, ClockTextTicksAboutOnceASecondWithABlinkingColon) {
    // The text is 8 characters long in each case: hours below ten get a leading blank, and both
    // midnight and noon show as 12. The second form has a blank in place of the colon.
    const struct {
        int hour, minute;
        const char* first;
        const char* second;
    } cases[] = {
        {10, 5, "10:05am ", "10 05am "}, {13, 0, " 1:00pm ", " 1 00pm "},  {0, 30, "12:30am ", "12 30am "},
        {12, 0, "12:00pm ", "12 00pm "}, {23, 59, "11:59pm ", "11 59pm "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Restart();
        // The time source is a lambda without captures, so the faked time has to sit in statics.
        static int hour, minute;
        hour = c.hour;
        minute = c.minute;
        Lib().timeOfDay = [](int& h, int& m) { h = hour, m = minute; };
        Window* w = Hidden();
        SendMessage(w, GRAB_CLOCK, 0, 0);
        std::vector<std::string> texts;
        std::vector<std::uint32_t> ticks;
        TheRecorder().log.clear();
        // Idle passes move the time by a tick each. 25 of them cover the first clock message and
        // the one 19 ticks later, but not the third at 38.
        for (int i = 0; i < 25; ++i) DispatchEvents();
        for (const Received& r : TheRecorder().log)
            if (r.message == CLOCK_TICK) ticks.push_back(r.tick);
        ASSERT_EQ(ticks.size(), 2u);
        EXPECT_EQ(ticks[1] - ticks[0], 19u);
        // The text is the library's; its last value is the second tick's.
        EXPECT_STREQ(Lib().ClockText, c.second);
        // Setting the blink state and the countdown to 0 makes the next pass update the clock at
        // once, this time with the colon shown.
        Lib().ClockBlink = 0;
        Lib().ClockCountdown = 0;
        DispatchEvents();
        EXPECT_STREQ(Lib().ClockText, c.first);
        SendMessage(w, DROP_CLOCK, 0, 0);
        // A countdown of -1 means that no window is receiving the clock.
        EXPECT_EQ(Lib().ClockCountdown, -1);
    }
}

TEST_F(MessageTest, ShiftTurnsKeypadDigitsIntoMovementKeys) {
    // With Shift held, 8 and 2 become the arrow keys, 0 becomes Shift+Ins and the dot becomes
    // Shift+Del, the same as the real Ins and Del keys with Shift. The 5 and the star have no such
    // meaning and pass unchanged, as do keys without Shift.
    const struct {
        u16 key;
        u8 shift;
        u16 expected;
    } cases[] = {
        {'8', SHIFT_LEFT, KEY_UP},
        {'2', SHIFT_LEFT, KEY_DOWN},
        {'0', SHIFT_LEFT, KEY_SHIFT_INS},
        {'5', SHIFT_LEFT, '5'},
        {'.', SHIFT_LEFT, KEY_SHIFT_DEL},
        {KEY_DEL, SHIFT_LEFT, KEY_SHIFT_DEL},
        {KEY_INS, SHIFT_LEFT, KEY_SHIFT_INS},
        {'*', SHIFT_LEFT, '*'},
        {'8', 0, '8'},
        {1, 0, 1},
    };
    Window* main = MakeMainWindow();
    SendMessage(main, FOCUS, TRUE, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TheRecorder().log.clear();
        backend_.PushKey(c.key, c.shift);
        Drain();
        std::vector<Param> keys;
        for (const Received& r : TheRecorder().log)
            if (r.window == main && r.message == KEY_PRESS) keys.push_back(r.p1);
        // Exactly one key must arrive: a translated key replaces the digit and does not come in
        // addition to it.
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0], c.expected);
    }
}

TEST_F(MessageTest, TypeAheadOfFunctionKeysIsDiscardedButCharactersStay) {
    Window* main = MakeMainWindow();
    SendMessage(main, FOCUS, TRUE, 0);
    // Both keys are waiting before the first pass. Handling F2 discards the F3 typed behind it, so
    // a single key press is logged.
    backend_.PushKey(KEY_F2);
    backend_.PushKey(KEY_F3);
    Drain();
    EXPECT_EQ(TheRecorder().Count(main, KEY_PRESS), 1);
    TheRecorder().log.clear();
    backend_.PushKey('a');
    backend_.PushKey('b');
    backend_.PushKey(KEY_ENTER);
    // The two letters and Enter are all kept, so Enter counts as text here and not as a key to
    // discard.
    for (int i = 0; i < 5; ++i) DispatchEvents();
    EXPECT_EQ(TheRecorder().Count(main, KEY_PRESS), 3);
    // Text typed ahead behind a Tab (a paste) stays; the editing keys typed ahead go.
    TheRecorder().log.clear();
    // Nine keys go in and six come out: the two Downs and the Backspace are dropped, while the
    // letters, both Tabs and the character with code 3 stay in their order.
    for (u16 k : {u16{'\t'}, u16{'x'}, u16{KEY_DOWN}, u16{KEY_DOWN}, u16{'\b'}, u16{'y'}, u16{3}, u16{'\t'}, u16{'z'}})
        backend_.PushKey(k);
    for (int i = 0; i < 12; ++i) DispatchEvents();
    std::vector<Param> keys;
    for (const Received& r : TheRecorder().log)
        if (r.window == main && r.message == KEY_PRESS) keys.push_back(r.p1);
    EXPECT_EQ(keys, (std::vector<Param>{'\t', 'x', 'y', 3, '\t', 'z'}));
}

TEST_F(MessageTest, KeysTypedBehindAHeldKeyComboArriveWithTheirOwnShiftState) {
    // The terminal reports no release: the combination and its repeats go, the text stays.
    const struct {
        // The platform and the library have their own codes for these keys, so each case names
        // both: the one pushed in and the one the window must see.
        const char* name;
        u16 terminalKey;
        u8 shift;
        u16 reported;
    } cases[] = {
        {"Ctrl+Ins", veskor::platform::KEY_CTRL_INS, SHIFT_CTRL, KEY_CTRL_INS},
        {"Alt+Del", veskor::platform::KEY_ALT_DEL, SHIFT_ALT, KEY_ALT_DEL},
        {"Alt+Backspace", veskor::platform::KEY_ALT_BS, SHIFT_ALT, KEY_ALT_BS},
    };
    Window* main = MakeMainWindow();
    SendMessage(main, FOCUS, TRUE, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TheRecorder().log.clear();
        backend_.PushKey(c.terminalKey, c.shift);
        // The repeat is waiting behind the first press and must vanish, so the combination is
        // expected only once in the log.
        backend_.PushKey(c.terminalKey, c.shift);  // a repeat
        for (u16 k : {u16{'x'}, u16{'y'}, u16{'z'}}) backend_.PushKey(k);
        for (int i = 0; i < 12; ++i) DispatchEvents();
        std::vector<std::pair<Param, Param>> keys;
        // Only the Ctrl and Alt bits are compared; other bits in the shift state do not matter to
        // this test. For x, y and z they must be 0, so the letters do not inherit the state of the
        // combination before them.
        for (const Received& r : TheRecorder().log)
            if (r.window == main && r.message == KEY_PRESS) keys.emplace_back(r.p1, r.p2 & (SHIFT_CTRL | SHIFT_ALT));
        EXPECT_EQ(keys,
                  (std::vector<std::pair<Param, Param>>{
                      {c.reported, c.shift == SHIFT_CTRL ? SHIFT_CTRL : SHIFT_ALT}, {'x', 0}, {'y', 0}, {'z', 0}}));
    }
}

TEST_F(MessageTest, KeysGoToTheCaptureWhenForcedOrWhenTheFocusLiesOutsideIt) {
    Window* main = MakeMainWindow();
    Window* dialog = MakeWindow(10, 5, 8, 30);
    Window* control = MakeWindow(12, 7, 3, 10, dialog);
    Window* other = MakeWindow(50, 5, 5, 20);
    const struct {
        Window* focus;
        // The control is a child of the dialog, so with an ordinary capture it keeps its keys
        // while it has the focus. A forced capture sends them to the dialog all the same. A focus
        // outside the dialog, or none at all, also leaves them to the dialog.
        bool forced;
        Window* expected;
    } cases[] = {{control, false, control}, {control, true, dialog}, {other, false, dialog}, {nullptr, false, dialog}};
    for (const auto& c : cases) {
        Lib().FocusWindow = c.focus;
        SendMessage(dialog, GRAB_KEYBOARD, c.forced, 0);
        TheRecorder().log.clear();
        backend_.PushKey('q');
        Drain();
        // More than one window may log the same key, so only the first entry tells where it was
        // delivered.
        Window* first = nullptr;
        for (const Received& r : TheRecorder().log)
            if (r.message == KEY_PRESS && r.p1 == 'q') {
                first = r.window;
                break;
            }
        EXPECT_EQ(first, c.expected);
        // Dropped after each case, so that the dialog never grabs the keyboard while still holding
        // it from the case before.
        SendMessage(dialog, DROP_KEYBOARD, 0, 0);
    }
    (void)main;
}

TEST_F(MessageTest, ClosingAWindowDropsItsMessagesAndEveryCaptureOfIt) {
    Window* main = MakeMainWindow();
    Window* a = MakeWindow(5, 5, 5, 20);
    Window* b = MakeWindow(30, 5, 5, 20);
    // Window a takes all three captures, then b grabs the mouse on top of it. Closing a must
    // therefore clear the two captures it still holds, and also take it out of the chain behind b.
    SendMessage(a, GRAB_MOUSE, 0, 0);
    SendMessage(a, GRAB_KEYBOARD, TRUE, 0);
    SendMessage(a, GRAB_CLOCK, 0, 0);
    SendMessage(b, GRAB_MOUSE, 0, 0);  // b's prior holder is a
    PostMessage(a, COMMAND, 1, 0);
    PostMessage(b, COMMAND, 2, 0);
    PostMessage(a, COMMAND, 3, 0);
    SendMessage(a, CLOSE, 0, 0);

    EXPECT_EQ(Lib().KeyboardCaptureWindow, nullptr);
    EXPECT_EQ(Lib().ClockWindow, nullptr);
    EXPECT_EQ(Lib().ClockCountdown, -1);
    EXPECT_EQ(Lib().MouseCaptureWindow, b);
    EXPECT_EQ(b->priorMouseHolder, nullptr);
    // Of the three queued messages the two for a are gone, and the one for b, queued between them,
    // is kept.
    ASSERT_EQ(Lib().messages.count, 1);
    TheRecorder().log.clear();
    Drain();
    EXPECT_EQ(TheRecorder().Count(b, COMMAND), 1);
    SendMessage(b, DROP_MOUSE, 0, 0);
    // With a out of the chain, dropping the mouse leaves no holder, instead of giving the capture
    // back to a closed window.
    EXPECT_EQ(Lib().MouseCaptureWindow, nullptr);
    (void)main;
}

TEST_F(MessageTest, ClosingAWindowThatGrabbedTwiceLeavesNoLinkToIt) {
    Window* a = Hidden();
    Window* b = Hidden();
    SendMessage(a, GRAB_CLOCK, 0, 0);
    SendMessage(a, GRAB_CLOCK, 0, 0);  // a becomes its own prior holder
    SendMessage(b, GRAB_CLOCK, 0, 0);
    EXPECT_EQ(b->priorClockHolder, a);
    SendMessage(a, CLOSE, 0, 0);  // its close drops the clock it names as its own prior holder
    // The clock has no holder now, although b grabbed it last and is still open.
    EXPECT_EQ(Lib().ClockWindow, nullptr);
    EXPECT_EQ(Lib().ClockCountdown, -1);
    EXPECT_EQ(b->priorClockHolder, nullptr);
}

TEST_F(MessageTest, WindowAtPointFindsTheDeepestVisibleWindowAndCaptureOverridesIt) {
    Window* main = MakeMainWindow();
    // The arguments are left, top, height and width, so this window covers columns 5 to 34 and
    // rows 5 to 14. The next one starts at column 20, row 8, and overlaps it.
    Window* low = MakeWindow(5, 5, 10, 30);
    Window* high = MakeWindow(20, 8, 10, 30);
    Window* child = MakeWindow(22, 10, 3, 8, high);
    EXPECT_EQ(WindowAtPoint(main, 6, 6), low);
    EXPECT_EQ(WindowAtPoint(main, 21, 9), high);  // the top sibling wins where both lie
    EXPECT_EQ(WindowAtPoint(main, 23, 11), child);
    EXPECT_EQ(WindowAtPoint(main, 70, 20), main);
    SendMessage(high, HIDE, 0, 0);
    // Hiding a window takes its children out of the search too: the child at this point was never
    // hidden itself, yet the window below is found.
    EXPECT_EQ(WindowAtPoint(main, 23, 11), low);
    SendMessage(low, GRAB_MOUSE, 0, 0);
    EXPECT_EQ(MouseTarget(6, 6), low);
    EXPECT_EQ(MouseTarget(70, 20), low);  // outside the capture
    SendMessage(low, DROP_MOUSE, 0, 0);
}

TEST_F(MessageTest, AltPressedAndReleasedAloneIsRecordedAndAnyKeyClearsIt) {
    Window* main = MakeMainWindow();
    SendMessage(main, FOCUS, TRUE, 0);
    // Alt arrives together with a key, so it was not pressed alone and the flag must end up FALSE.
    backend_.PushKey(KEY_ALT_F1, veskor::platform::SHIFT_ALT);
    DispatchEvents();
    DispatchEvents();
    EXPECT_EQ(Lib().AltAlone, FALSE);  // the key held with Alt cleared it
    Lib().AltAlone = FALSE;
    // Puts the shift change straight into the event ring, without a key at the backend; the focus
    // window must then receive it exactly once.
    QueueEvent(SHIFT_STATE, veskor::platform::SHIFT_ALT, 0);
    Lib().LastShiftState = 0;
    TheRecorder().log.clear();
    Drain();
    EXPECT_EQ(TheRecorder().Count(main, SHIFT_STATE), 1);
}

TEST_F(MessageTest, CaretRequestsPlaceTheCursorInTheFocusWindow) {
    Window* w = MakeWindow(10, 5, 5, 20, nullptr, 0, "Caret");
    SendMessage(w, PLACE_CARET, 3, 2);  // not the focus: nothing
    EXPECT_NE(machine_.CursorColumn(), 14);
    SendMessage(w, FOCUS, TRUE, 0);
    SendMessage(w, PLACE_CARET, 3, 2);
    // The position counts from inside the frame: column 10 + 1 + 3 = 14 and row 5 + 1 + 2 = 8.
    EXPECT_EQ(machine_.CursorColumn(), 14);
    EXPECT_EQ(machine_.CursorRow(), 8);
    // Without a window the position is taken as screen coordinates, and the query below returns
    // the same numbers.
    SendMessage(nullptr, PLACE_CARET, 70, 20);
    s16 x = 0, y = 0;
    SendMessage(nullptr, QUERY_CARET, ToParam(&x), ToParam(&y));
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 20);
    SendMessage(nullptr, SHOW_CARET, TRUE, 0);
    EXPECT_EQ(machine_.CursorShape(), CURSOR_INSERT_SHAPE);
    SendMessage(nullptr, HIDE_CARET, 0, 0);
    // Hiding also gives up the insert shape: the cursor is now the normal one with the hidden bit
    // set, not the insert shape with that bit.
    EXPECT_EQ(machine_.CursorShape(), CURSOR_NORMAL_SHAPE | CURSOR_HIDDEN_BIT);
    SendMessage(nullptr, SHOW_CARET, FALSE, 0);
    EXPECT_EQ(machine_.CursorShape(), CURSOR_NORMAL_SHAPE);
}

TEST_F(MessageTest, WithoutAMouseThePointerReadsMinusOneAndNoMouseEventsArise) {
    backend_.SetMouse(false);
    Window* main = MakeMainWindow();
    EXPECT_EQ(SendMessage(nullptr, MOUSE_PRESENT, 0, 0), FALSE);
    // Starting at 0 shows that the query really writes its -1 into both variables.
    s16 x = 0, y = 0;
    SendMessage(nullptr, QUERY_POINTER, ToParam(&x), ToParam(&y));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    // The backend is still given mouse input here, so the zero counts below come from the library
    // ignoring it and not from a lack of events.
    Press(10, 10);
    Release(10, 10);
    TheRecorder().log.clear();
    for (int i = 0; i < 5; ++i) DispatchEvents();
    for (u16 m : {LEFT_DOWN, BUTTON_UP, MOUSE_MOVE, RIGHT_DOWN}) EXPECT_EQ(TheRecorder().Count(main, m), 0) << m;
    EXPECT_EQ(SendMessage(nullptr, QUERY_BUTTONS, 0, 0), 0);
}

TEST_F(MessageTest, AwaitKeyUpEmptiesTheKeyboardBuffer) {
    backend_.PushKey('a');
    backend_.PushKey('b');
    // Moves the keys from the backend into the machine's buffer. The check after it makes sure
    // there is something to empty, or the test would prove nothing.
    machine_.Poll();
    ASSERT_TRUE(machine_.IsKeyReady());
    SendMessage(nullptr, AWAIT_KEY_UP, 0, 0);
    EXPECT_FALSE(machine_.IsKeyReady());
}

TEST_F(MessageTest, CriticalErrorIsReportedOnceWithTheDriveLetter) {
    EXPECT_EQ(CheckCriticalError(), 0);
    std::string asked;
    // The hook is a lambda without captures, so it reaches the local string through a static
    // pointer.
    static std::string* seen;
    seen = &asked;
    Lib().hooks.askDiskError = [](const char* text) -> s16 {
        *seen = text;
        // CheckCriticalError hands this answer on to its caller, as the 1 expected below shows.
        return 1;
    };
    RecordCriticalError('C');
    EXPECT_EQ(CheckCriticalError(), 1);
    EXPECT_EQ(asked, "Error accessing drive C");
    // The first check used up the recorded error, so asking again reports nothing until another
    // one is recorded.
    EXPECT_EQ(CheckCriticalError(), 0);
}

}  // namespace
}  // namespace textwin::testing
