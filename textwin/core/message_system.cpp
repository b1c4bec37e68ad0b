// Message delivery and the event loop. Events come from polling the devices once per pass;
// the countdowns follow the timer tick count, as the timer interrupt kept them.
#include "message_system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "allocation.h"
#include "bios.h"
#include "console.h"
#include "input_event.h"
#include "key_codes.h"
#include "mouse.h"
#include "normal.h"
#include "rect.h"
#include "screen_size.h"
#include "state.h"

namespace textwin {

namespace {

// Runs the window system's event loop and message delivery. Each pass of DispatchPass polls the
// devices through CollectEvents, which queues events; DeliverEvent then picks a target from focus,
// captures and pointer position, and SendMessage calls that window's handler before the system's
// own part. Posted messages follow once the events are drained. Queues, capture chains and
// countdowns live in the shared library state, which StartMessaging resets and StopMessaging winds
// down. ForgetWindow has to remove a window from all of these while its links can still be read.
bool IsCaptureTarget(const Window* w, const Window* holder) {
    return w != nullptr && w == holder;
}

// Hidden windows get no painting, keys or clicks, except that a capture holder still gets its kind
// of input. Painting has no such exception, and other messages, MOUSE_MOVE among them, reach
// hidden windows as well.
bool Delivered(Window* w, u16 m) {
    const LibraryState& s = Lib();
    switch (m) {
        case PAINT_CLIENT:
        case PAINT_FRAME: return IsWindowVisible(w);
        case KEY_PRESS:
        case SHIFT_STATE: return IsWindowVisible(w) || IsCaptureTarget(w, s.KeyboardCaptureWindow);
        case RIGHT_DOWN:
        case LEFT_DOWN:
        case LEFT_DOUBLE:
        case BUTTON_UP: return IsWindowVisible(w) || IsCaptureTarget(w, s.MouseCaptureWindow);
        default: return true;
    }
}

// Routes one event from the ring to its window.
void DeliverEvent(const EventEntry& e);

// The recovery point of a shortage: the delivery that ran out of memory is given up, the
// report shown (a checked allocation showed it before it threw), and the loop goes on.
template <class Deliver>
void DeliverRecovering(Deliver&& deliver) {
    // Only memory shortages are absorbed; an exception of another type passes on to the caller.
    try {
        deliver();
    } catch (const OutOfMemoryRecovery&) {
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryBox();
    }
}

// A bound on chain walks: a holder chain cannot be longer than the windows that exist.
size_t ChainLimit() {
    return Lib().liveWindows.size() + 2;
}

using PriorField = Window* Window::*;

// Makes w the holder and remembers the previous one as a link in w, or in the window p2 names. If
// A holds and B grabs, B's link points to A, and dropping B gives the capture back to A. A nonzero
// p1 makes the capture forced.
void Grab(Window* w, Param p1, Param p2, Window*& holder, s16& forced, PriorField prior) {
    Window* keeper = p2 ? FromParam<Window>(p2) : w;
    keeper->*prior = holder;
    holder = w;
    forced = static_cast<s16>(p1 != 0);
}

// A null w releases the capture altogether. The holder, or a w dropped with nonzero p1, hands over
// to its own prior holder; a window deeper in the chain is only cut out of it.
void Drop(Window* w, Param p1, Window*& holder, s16& forced, PriorField prior) {
    if (w == nullptr) {
        holder = nullptr;
    } else if (w == holder || p1 != 0) {
        holder = w->*prior;
    } else {
        // With C holding over B over A, dropping B stops the walk at C and links C to A, so C
        // keeps the capture. If w is not found, the capture is cleared. The step limit ends the
        // walk when the links form a ring.
        Window* h = holder;
        size_t steps = 0;
        while (h != nullptr && h->*prior != w && ++steps < ChainLimit()) h = h->*prior;
        if (h != nullptr && h->*prior == w)
            h->*prior = w->*prior;
        else
            holder = nullptr;
    }
    // Cleared only now, because the branches above still read the link. The forced flag goes too,
    // even if an earlier holder takes over.
    if (w != nullptr) w->*prior = nullptr;
    forced = 0;
}

// Carries out what a message means to the system itself, after the window's handler agreed. Only
// the query cases change result; otherwise the handler's value stands. Since w may be null, cases
// that need a window test it first.
void SystemPart(Window* w, u16 m, Param p1, Param p2, s16& result) {
    LibraryState& s = Lib();
    switch (m) {
        case SHUTDOWN: StopMessaging(); break;
        case GRAB_CLOCK:
            if (w == nullptr) break;
            // The countdown starts only for the first holder; a clock already running keeps its
            // rhythm when another window takes it over.
            if (s.ClockWindow == nullptr) s.ClockCountdown = CLOCK_FIRST_TICKS;
            w->priorClockHolder = s.ClockWindow;
            s.ClockWindow = w;
            break;
        case DROP_CLOCK:
            if (w == nullptr) break;
            s.ClockWindow = w->priorClockHolder;
            if (s.ClockWindow == nullptr) s.ClockCountdown = COUNTDOWN_STOPPED;
            break;
        case GRAB_KEYBOARD:
            if (w != nullptr)
                Grab(w, p1, p2, s.KeyboardCaptureWindow, s.KeyboardCaptureForced, &Window::priorKeyboardHolder);
            break;
        case DROP_KEYBOARD:
            Drop(w, p1, s.KeyboardCaptureWindow, s.KeyboardCaptureForced, &Window::priorKeyboardHolder);
            break;
        case GRAB_MOUSE:
            if (w != nullptr) Grab(w, p1, p2, s.MouseCaptureWindow, s.MouseCaptureForced, &Window::priorMouseHolder);
            break;
        case DROP_MOUSE: Drop(w, p1, s.MouseCaptureWindow, s.MouseCaptureForced, &Window::priorMouseHolder); break;
        // Without a window the coordinates are screen cells. With one they count from its client
        // area: left edge 10, inset 1 and p1 = 3 give column 14. A window without the focus cannot
        // move the caret.
        case PLACE_CARET:
            if (w == nullptr)
                SetCursorPosition(static_cast<s16>(p1), static_cast<s16>(p2));
            else if (w == s.FocusWindow)
                SetCursorPosition(static_cast<s16>(w->rect.left + SideInset(w) + p1),
                                  static_cast<s16>(w->rect.top + TopInset(w) + p2));
            break;
        case QUERY_CARET: GetCursorPosition(FromParam<s16>(p1), FromParam<s16>(p2)); break;
        case HIDE_CARET:
            // The normal shape is set before the hidden bit, so a later reveal shows the normal
            // cursor and not an earlier insert shape.
            SetCursorShape(CURSOR_NORMAL_SHAPE);
            HideTextCursor();
            break;
        case SHOW_CARET:
            SetCursorShape(p1 ? CURSOR_INSERT_SHAPE : CURSOR_NORMAL_SHAPE);
            RevealTextCursor();
            break;
        case PUSH_CARET: PushCursor(); break;
        case POP_CARET: PopCursor(); break;
        // Waits for the release bit in the last scan code, flushing keys on every turn, so
        // type-ahead is not kept across this wait.
        case AWAIT_KEY_UP:
            while (!(bios::LastScanCode() & veskor::platform::kMakeReleased)) bios::FlushKeys();
            break;
        case MOUSE_RESET:
            ResetMouseDriver();
            // Travel limits are inclusive: 80 columns allow 0 to 79.
            SetMouseTravel(0, static_cast<s16>(bios::ScreenWidth() - 1), 0, static_cast<s16>(bios::ScreenHeight() - 1));
            break;
        case MOUSE_BOUNDS: {
            // A null p1 opens the whole screen to the pointer again.
            const Rect r = p1 ? *FromParam<Rect>(p1) : ScreenRect();
            SetMouseTravel(r.left, r.right, r.top, r.bottom);
            break;
        }
        case MOUSE_PRESENT: result = IsMousePresent(); break;
        case QUERY_POINTER: ReadMousePosition(FromParam<s16>(p1), FromParam<s16>(p2)); break;
        case PLACE_POINTER:
            SetMousePosition(static_cast<s16>(p1), static_cast<s16>(p2));
            // A pointer the library placed itself is not reported back as a move: that stale
            // report would follow the next key of a keyboard move and undo its step.
            if (IsMousePresent()) ReadMousePosition(&s.LastPointerX, &s.LastPointerY);
            break;
        case SHOW_POINTER: ShowMousePointer(); break;
        case HIDE_POINTER: HideMousePointer(); break;
        // The loop only idles and polls; no events or messages are dispatched until all buttons
        // are up.
        case AWAIT_BUTTON_UP:
            while (ReadMouseButtons() != 0) {
                bios::Idle();
                bios::Poll();
            }
            break;
        case QUERY_BUTTONS: result = ReadMouseButtons(); break;
        default: break;
    }
}

void DefaultTimeOfDay(int& hour, int& minute) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    hour = tm.tm_hour;
    minute = tm.tm_min;
}

void FormatClock(LibraryState& s) {
    int hour = 0, minute = 0;
    if (s.timeOfDay)
        s.timeOfDay(hour, minute);
    else
        DefaultTimeOfDay(hour, minute);
    // Hour 0 becomes 12, 12 stays and 13 becomes 1.
    int h = hour > 12 ? hour - 12 : hour;
    if (h == 0) h = 12;
    char text[32];
    // The format yields eight characters, such as " 9:05am ", which is what the copy below takes;
    // the remainders keep the numbers at two digits.
    std::snprintf(text, sizeof text, "%2d:%02d%s", h % 100, minute % 60, hour < 12 ? "am " : "pm ");
    std::memcpy(s.ClockText, text, 8);
    s.ClockText[8] = 0;
    // Index 2 is the colon. Blanking it on every other call makes it blink.
    if (s.ClockBlink) s.ClockText[2] = ' ';
    s.ClockBlink = !s.ClockBlink;
}

// The keypad digits with NumLock off, as Shift makes them.
constexpr u16 ShiftedKeypad[10] = {KEY_SHIFT_INS, KEY_END,   KEY_DOWN, KEY_PGDN, KEY_LEFT,
                                   '5',           KEY_RIGHT, KEY_HOME, KEY_UP,   KEY_PGUP};

// A character typed as text: type-ahead of these is kept.
bool IsTypedCharacter(u16 k) {
    return k >= ' ' && k <= 0x7F;
}

// Reports a key the keyboard does not report by itself. No release ever comes from the
// terminal, so the key counts as released once it and its repeats (editing keys) are dropped;
// what was typed behind it stays for the next pass.
void ReportHeldKey(u16 code, s16 shift) {
    bios::FlushEditingKeys();
    QueueEvent(KEY_PRESS, static_cast<s16>(code), shift);
}

}  // namespace

// A handler that returns 0 vetoes the system part, so a window can keep a capture or caret request
// from taking effect. If there is no window, no handler, or delivery is refused, the handler is
// skipped but the system part still runs.
s16 SendMessage(Window* w, u16 m, Param p1, Param p2) {
    s16 result = TRUE;
    if (w != nullptr && Delivered(w, m) && w->handler != nullptr) {
        result = w->handler(w, m, p1, p2);
        if (result == 0) return 0;
    }
    SystemPart(w, m, p1, p2, result);
    return result;
}

// The message waits for the dispatch pass and holds a bare window pointer, which ForgetWindow
// removes if the window goes first. FALSE means the queue did not take it.
s16 PostMessage(Window* w, u16 m, Param p1, Param p2) {
    return Lib().messages.Push(QueuedMessage{w, m, p1, p2}) ? TRUE : FALSE;
}

void QueueEvent(s16 event, s16 p1, s16 p2) {
    Lib().events.Push(EventEntry{event, p1, p2});
}

// Until the timer is hooked only the reference tick is refreshed, so time passed before the start
// never runs a countdown down.
void AdvanceTimer() {
    LibraryState& s = Lib();
    const std::uint32_t now = bios::Ticks();
    if (!s.timerHooked) {
        s.lastTick = now;
        return;
    }
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFFE to 2 is 4 ticks.
    const std::uint32_t elapsed = now - s.lastTick;
    s.lastTick = now;
    // Counters stop at 0, which means expired: 3 left with 5 elapsed gives 0. Those not above 0
    // are left alone, so a stopped one stays stopped.
    for (s16* c : {&s.DoubleClickCountdown, &s.RepeatCountdown, &s.ClockCountdown})
        if (*c > 0) *c = static_cast<s16>(*c > static_cast<std::int64_t>(elapsed) ? *c - elapsed : 0);
}

// Turns the device state into events in a fixed order: clock, shift state, at most one key, button
// release, pointer move, button presses. A move is therefore delivered before a press at the new
// position.
void CollectEvents() {
    LibraryState& s = Lib();
    // The idle wait has just taken the devices' input; polling again could apply a second
    // mouse report before this pass saw the first.
    if (!s.polledByIdle) bios::Poll();
    s.polledByIdle = false;
    if (bios::TakeScreenResize()) FollowScreenSize();
    AdvanceTimer();

    // Zero means just expired. The text is formatted before the event is queued, because the tick
    // hands the window a pointer to it.
    if (s.ClockCountdown == 0) {
        FormatClock(s);
        s.ClockCountdown = CLOCK_TICKS;
        QueueEvent(CLOCK_TICK, 0, 0);
    }

    const s16 shift = ReadShiftState();
    if (shift != s.LastShiftState) {
        s.LastShiftState = shift;
        QueueEvent(SHIFT_STATE, shift, 0);
        // The flag marks Alt pressed by itself. Other keys and mouse buttons clear it below, so it
        // stays set only while nothing has been combined with Alt.
        if (shift & SHIFT_ALT) s.AltAlone = TRUE;
    }

    const u8 scan = bios::LastScanCode();
    bool heldKey = false;  // the keys behind it wait for a pass that reads their own shift state
    // A scan code without the release bit belongs to a key still down. Alt+Backspace, Alt+Del and
    // Ctrl+Ins are recognised from it together with the shift state.
    if (!(scan & veskor::platform::kMakeReleased)) {
        if ((shift & SHIFT_ALT) && scan == veskor::platform::MAKE_BACKSPACE) {
            s.AltAlone = FALSE;
            ReportHeldKey(KEY_ALT_BS, shift);
            heldKey = true;
        } else if ((shift & SHIFT_ALT) && scan == veskor::platform::MAKE_DEL) {
            s.AltAlone = FALSE;
            ReportHeldKey(KEY_ALT_DEL, shift);
            heldKey = true;
        } else if (shift & SHIFT_CTRL) {
            s.AltAlone = FALSE;
            if (scan == veskor::platform::MAKE_INS) {
                ReportHeldKey(KEY_CTRL_INS, shift);
                heldKey = true;
            }
        }
    }

    if (!heldKey && IsKeyReady()) {
        u16 k = ReadKey();
        s.AltAlone = FALSE;
        // With Shift held, digits stand for the keypad's movement keys: '7' becomes Home and '0'
        // Shift+Ins, while '5' stays itself.
        if (shift & (SHIFT_RIGHT | SHIFT_LEFT)) {
            if (k >= '0' && k <= '9')
                k = ShiftedKeypad[k - '0'];
            else if (k == '.' || k == KEY_DEL)
                k = KEY_SHIFT_DEL;
            else if (k == KEY_INS)
                k = KEY_SHIFT_INS;
        }
        // Type-ahead of editing and function keys is discarded; characters behind them stay
        // (a paste into the terminal arrives as type-ahead).
        if (!(k == KEY_ENTER || IsTypedCharacter(k))) bios::FlushEditingKeys();
        QueueEvent(KEY_PRESS, static_cast<s16>(k), shift);
    }

    // A release opens the time window for a double click and stops the auto-repeat. The event
    // carries the position read earlier, as the pointer is read again only below.
    if (CountButtonReleases() > 0) {
        s.AltAlone = FALSE;
        s.DoubleClickCountdown = DOUBLE_CLICK_TICKS;
        QueueEvent(BUTTON_UP, s.MouseX, s.MouseY);
        s.RepeatCountdown = COUNTDOWN_STOPPED;
    }

    ReadMousePosition(&s.MouseX, &s.MouseY);
    // Compared with the last reported position, so a resting pointer queues nothing.
    if (s.MouseX != s.LastPointerX || s.MouseY != s.LastPointerY) {
        s.LastPointerX = s.MouseX;
        s.LastPointerY = s.MouseY;
        QueueEvent(MOUSE_MOVE, s.MouseX, s.MouseY);
    }

    const s16 buttons = ReadMouseButtons();
    if (buttons & veskor::platform::kButtonRight) {
        s.AltAlone = FALSE;
        QueueEvent(RIGHT_DOWN, s.MouseX, s.MouseY);
    }
    if (buttons & veskor::platform::kButtonLeft) {
        s.AltAlone = FALSE;
        // A button down on the cell of the last click is either the second half of a double click,
        // a repeat that has come due, or a hold still waiting, which queues nothing.
        if (s.MouseX == s.LastClickX && s.MouseY == s.LastClickY) {
            if (s.DoubleClickCountdown > 0) {
                s.DoubleClickCountdown = COUNTDOWN_STOPPED;
                QueueEvent(LEFT_DOUBLE, s.MouseX, s.MouseY);
            } else if (s.RepeatCountdown <= 0) {
                // The first repeat after a fresh press uses the longer delay set while the button
                // was up; from then on the short one applies.
                s.RepeatCountdown = s.RepeatDelay;
                s.RepeatDelay = REPEAT_TICKS;
                QueueEvent(LEFT_DOWN, s.MouseX, s.MouseY);
            }
        } else {
            // A press on another cell never pairs into a double click. Dragging with the button
            // held comes through here too, so each new cell gives a LEFT_DOWN at once.
            s.DoubleClickCountdown = COUNTDOWN_STOPPED;
            s.RepeatCountdown = FIRST_REPEAT_TICKS;
            s.RepeatDelay = REPEAT_TICKS;
            QueueEvent(LEFT_DOWN, s.MouseX, s.MouseY);
            s.LastClickX = s.MouseX;
            s.LastClickY = s.MouseY;
        }
    } else {
        s.RepeatDelay = FIRST_REPEAT_TICKS;
    }
}

namespace {

// One round of the loop. FALSE tells the caller to stop, after DIALOG_DONE or SHUTDOWN; a pass
// with nothing to do returns TRUE.
s16 DispatchPass(bool mayWait) {
    LibraryState& s = Lib();
    DeliverRecovering([] { CollectEvents(); });
    if (s.events.count == 0 && s.messages.count == 0) {
        // Only the idle loop waits; a pass made while busy or for a report goes straight on.
        if (mayWait && s.BusyDepth == 0) {
            DeliverRecovering([] { bios::Idle(); });
            s.polledByIdle = true;
        }
        return TRUE;
    }

    // The count is read anew each turn, so events that handlers queue meanwhile are delivered
    // before the first posted message.
    while (s.events.count > 0) {
        const EventEntry e = s.events.Pop();
        DeliverRecovering([&] { DeliverEvent(e); });
    }

    while (s.messages.count > 0) {
        const QueuedMessage q = s.messages.Pop();
        DeliverRecovering([&] { SendMessage(q.window, q.message, q.p1, q.p2); });
        // The closing message has been delivered by now. Messages behind it stay queued for an
        // outer loop or a later pass.
        if (q.message == DIALOG_DONE || q.message == SHUTDOWN) return FALSE;
    }
    return TRUE;
}

// Keys go to the focus window unless a keyboard capture overrides it: when there is no focus, when
// the capture is forced, or when the focus lies outside the holder's subtree. While busy, keys and
// clicks are dropped, but clock ticks and pointer moves still go out.
void DeliverEvent(const EventEntry& e) {
    LibraryState& s = Lib();
    Window* keyTarget = s.FocusWindow;
    if (s.KeyboardCaptureWindow != nullptr &&
        (s.FocusWindow == nullptr || s.KeyboardCaptureForced || !HasAncestor(s.FocusWindow, s.KeyboardCaptureWindow)))
        keyTarget = s.KeyboardCaptureWindow;
    switch (e.event) {
        case CLOCK_TICK: SendMessage(s.ClockWindow, CLOCK_TICK, ToParam(s.ClockText), 0); break;
        case KEY_PRESS:
        case SHIFT_STATE:
            // Events store the code as s16; the cast back to u16 keeps codes above 0x7FFF from
            // arriving negative.
            if (s.BusyDepth == 0) SendMessage(keyTarget, e.event, static_cast<u16>(e.p1), e.p2);
            break;
        case LEFT_DOWN: {
            if (s.BusyDepth != 0) break;
            Window* t = MouseTarget(e.p1, e.p2);
            // An unforced capture still lets the focus move among the holder's descendants; a
            // forced one does not let a click move it.
            const bool mayFocus =
                s.MouseCaptureWindow == nullptr || (!s.MouseCaptureForced && HasAncestor(t, s.MouseCaptureWindow));
            if (t != nullptr && mayFocus && t != s.FocusWindow) SendMessage(t, FOCUS, TRUE, 0);
            // The target is looked up again, since handling FOCUS may have changed the windows or
            // the capture.
            SendMessage(MouseTarget(e.p1, e.p2), LEFT_DOWN, e.p1, e.p2);
            break;
        }
        case RIGHT_DOWN:
        case LEFT_DOUBLE:
        case BUTTON_UP:
            if (s.BusyDepth == 0) SendMessage(MouseTarget(e.p1, e.p2), e.event, e.p1, e.p2);
            break;
        case MOUSE_MOVE: SendMessage(MouseTarget(e.p1, e.p2), MOUSE_MOVE, e.p1, e.p2); break;
        default: break;
    }
}

}  // namespace

s16 DispatchEvents() {
    return DispatchPass(true);
}

// Goes through the same pass but returns at once when nothing is waiting, instead of idling.
s16 DispatchQueuedEvents() {
    return DispatchPass(false);
}

s16 DispatchWhileBusy() {
    // A counter allows nesting, and the destructor lowers it even if an exception leaves the pass.
    // While it is above zero, DispatchPass does not idle and user input is discarded, yet posted
    // messages are delivered.
    struct BusyScope {
        BusyScope() { ++Lib().BusyDepth; }
        ~BusyScope() { --Lib().BusyDepth; }
    } busy;
    return DispatchEvents();
}

// The window under the pointer wins only if it lies inside the capture holder's subtree and the
// capture is not forced; otherwise the holder gets the mouse.
Window* MouseTarget(s16 x, s16 y) {
    const LibraryState& s = Lib();
    Window* t = WindowAtPoint(s.MainWindow, x, y);
    if (s.MouseCaptureWindow != nullptr &&
        (s.MouseCaptureForced || t == nullptr || !HasAncestor(t, s.MouseCaptureWindow)))
        t = s.MouseCaptureWindow;
    return t;
}

// Starts at the given window and goes back through its siblings, so later siblings count as being
// on top. A child found beats its parent, even where the point lies outside the parent's own
// rectangle. A hidden window hides its whole subtree from the search.
Window* WindowAtPoint(Window* p, s16 x, s16 y) {
    for (; p != nullptr; p = p->prevSibling) {
        Window* candidate = nullptr;
        if (IsWindowVisible(p)) {
            const Rect r = VisibleRect(p);
            if (!IsEmptyRect(r) && InsideRect(x, y, r)) candidate = p;
            if (Window* inner = WindowAtPoint(p->lastChild, x, y)) candidate = inner;
        }
        if (candidate != nullptr) return candidate;
    }
    return nullptr;
}

// Cuts the window by the client area of each ancestor in turn. An unclipped window keeps its full
// rectangle; an unclipped ancestor still cuts its descendants, but nothing above it does.
Rect VisibleRect(const Window* w) {
    Rect r = w->rect;
    if (w->attributes & UNCLIPPED) return r;
    for (const Window* a = w->parent; a != nullptr && !IsEmptyRect(r); a = a->parent) {
        r = IntersectRect(r, GetClientRect(a));
        if (a->attributes & UNCLIPPED) break;
    }
    return r;
}

s16 StartMessaging() {
    LibraryState& s = Lib();
    s.RecoveryPointSet = TRUE;
    ResetMouseDriver();
    SetMouseTravel(0, static_cast<s16>(bios::ScreenWidth() - 1), 0, static_cast<s16>(bios::ScreenHeight() - 1));
    // The cursor is saved before it is hidden, so that StopMessaging restores it as it was.
    PushCursor();
    HideTextCursor();
    // No cell has the position -1, so the first pointer reading is reported as a move and the
    // first click cannot count as a double click.
    s.LastPointerX = s.LastPointerY = -1;
    s.LastClickX = s.LastClickY = -1;
    s.MouseX = s.MouseY = 0;
    s.MouseCaptureWindow = s.KeyboardCaptureWindow = nullptr;
    s.MouseCaptureForced = s.KeyboardCaptureForced = 0;
    // Both queues are emptied before STARTUP is posted below; the other way round it would be
    // lost.
    s.events.Clear();
    s.messages.Clear();
    if (!s.timerHooked) {
        s.timerHooked = true;
        s.lastTick = bios::Ticks();
    }
    s.Started = true;
    NoteScreenSize();
    PostMessage(nullptr, STARTUP, 0, 0);
    s.RepeatDelay = FIRST_REPEAT_TICKS;
    return TRUE;
}

// Reached through the SHUTDOWN message. Unhooking the timer makes the next start take a fresh
// reference tick, and the two hooks run only if they are installed.
void StopMessaging() {
    LibraryState& s = Lib();
    s.timerHooked = false;
    if (s.hooks.freeClipboard) s.hooks.freeClipboard();
    if (s.hooks.freeDialogTexts) s.hooks.freeDialogTexts();
    PopCursor();
    RevealTextCursor();
    HideMousePointer();
    s.Started = false;
}

void RecordCriticalError(char driveLetter) {
    LibraryState& s = Lib();
    // The letter replaces the last character before the terminating NUL, so the text must end in a
    // place kept for it.
    s.DiskErrorText[sizeof s.DiskErrorText - 2] = driveLetter;
    s.DiskErrorPending = TRUE;
}

s16 CheckCriticalError() {
    LibraryState& s = Lib();
    if (!s.DiskErrorPending) return 0;
    // Cleared before asking, so one recorded error is asked about once. A result of 0 above means
    // no error was pending.
    s.DiskErrorPending = FALSE;
    // Without a box to ask in, the access is not retried.
    return s.hooks.askDiskError ? s.hooks.askDiskError(s.DiskErrorText) : 2;
}

// Removes every reference the shared state keeps to w. It must run while w and the other live
// windows still exist, since it reads and rewrites their links.
void ForgetWindow(Window* w) {
    LibraryState& s = Lib();
    // A window closed while its outline is shown ends the move: otherwise every later key
    // and click would still go to the outline.
    if ((s.Moving || s.Sizing) && s.MoveSizeWindow == w) EndMoveSize();
    // Queued messages for the window are dropped, keeping the order of the rest.
    const int n = s.messages.count;
    // The count is taken beforehand, so each message is popped exactly once; those kept go back in
    // at the end, and looping until empty would never finish.
    for (int i = 0; i < n; ++i) {
        QueuedMessage q = s.messages.Pop();
        if (q.window != w) s.messages.Push(q);
    }
    auto unlinkHolder = [&](Window*& holder, PriorField prior) {
        // Holders that name w as their prior holder skip it; a capture held by w falls back.
        // A window that grabbed twice is its own prior holder: that link leads nowhere.
        Window* next = w->*prior == w ? nullptr : w->*prior;
        for (const auto& other : s.liveWindows)
            if (other.get() != w && other.get()->*prior == w) other.get()->*prior = next;
        // The dummy window is handled apart from the live list, but it can be a link in a chain
        // too.
        if (s.DummyWindow.*prior == w) s.DummyWindow.*prior = next;
        if (holder == w) holder = next;
        w->*prior = nullptr;
    };
    unlinkHolder(s.MouseCaptureWindow, &Window::priorMouseHolder);
    // The forced flag survives if an earlier holder takes over, and is cleared only when nobody
    // holds the mouse.
    if (s.MouseCaptureWindow == nullptr) s.MouseCaptureForced = 0;
    unlinkHolder(s.KeyboardCaptureWindow, &Window::priorKeyboardHolder);
    if (s.KeyboardCaptureWindow == nullptr) s.KeyboardCaptureForced = 0;
    unlinkHolder(s.ClockWindow, &Window::priorClockHolder);
    if (s.ClockWindow == nullptr) s.ClockCountdown = COUNTDOWN_STOPPED;

    for (const auto& other : s.liveWindows) {
        if (other->focusChild == w) other->focusChild = nullptr;
        if (other->previousFocus == w) other->previousFocus = nullptr;
    }
    if (s.FocusWindow == w) s.FocusWindow = nullptr;
    if (s.SavedFocus == w) s.SavedFocus = nullptr;
    if (s.menus.ActivePopDown == w) s.menus.ActivePopDown = nullptr;
    // Slots are blanked rather than closed up, so the other entries keep their places.
    for (Window*& under : s.menus.CascadeStack)
        if (under == w) under = nullptr;
    if (s.MainWindow == w) s.MainWindow = nullptr;
    if (s.DummyWindow.parent == w) s.DummyWindow.parent = nullptr;
}

bool MessagingStarted() {
    return Lib().Started;
}

bool IsBusy() {
    return Lib().BusyDepth != 0;
}

Window* MouseCaptureHolder() {
    return Lib().MouseCaptureWindow;
}

Window* KeyboardCaptureHolder() {
    return Lib().KeyboardCaptureWindow;
}

Window* ClockHolder() {
    return Lib().ClockWindow;
}

const char* CurrentClockText() {
    return Lib().ClockText;
}

int QueuedMessageCount() {
    return Lib().messages.count;
}

int QueuedEventCount() {
    return Lib().events.count;
}

// Hands the next message to the caller instead of delivering it; neither the handler nor the
// system part runs.
QueuedMessage TakeQueuedMessage() {
    return Lib().messages.Pop();
}

// Leaves the event queue as it is; only posted messages go.
void DiscardQueuedMessages() {
    Lib().messages.Clear();
}

// FormatClock asks this source for the hour, 0 to 23, and the minute. Passing an empty function
// returns the clock to local time.
void SetTimeOfDaySource(std::function<void(int& hour, int& minute)> source) {
    Lib().timeOfDay = std::move(source);
}

}  // namespace textwin
