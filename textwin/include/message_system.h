// The message system: SendMessage with the library's own processing of system messages,
// the message and event rings, the polling of clock, keyboard and mouse, the routing of
// events with keyboard, mouse and clock captures, busy mode, and start and stop.
#pragma once
#include <functional>
#include <new>

#include "messages.h"
#include "types.h"
#include "window.h"

namespace textwin {

// Thrown to return to the recovery point after memory ran out and the report was shown. It is
// a std::bad_alloc, so that whatever already copes with a failed allocation copes with it.
// The recovery point is the message loop: the message or event being handled is given up and
// the loop goes on with the next one (a std::bad_alloc from the C++ library gets the report
// there). Before the loop runs, the main program catches it.
class OutOfMemoryRecovery : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "out of memory"; }
};

// A message posted to a window, waiting in the message queue.
struct QueuedMessage {
    Window* window = nullptr;
    u16 message = 0;
    Param p1 = 0, p2 = 0;
};

s16 SendMessage(Window* w, u16 message, Param p1, Param p2);
s16 PostMessage(Window* w, u16 message, Param p1, Param p2);
void QueueEvent(s16 event, s16 p1, s16 p2);
void CollectEvents();
// One pass of the message loop. With nothing queued and nothing busy it waits for input or
// the next tick; FALSE once DIALOG_DONE or SHUTDOWN was delivered.
s16 DispatchEvents();
// A pass that handles what is queued and returns at once, also when nothing is (a progress
// report's).
s16 DispatchQueuedEvents();
s16 DispatchWhileBusy();
Window* MouseTarget(s16 x, s16 y);
Window* WindowAtPoint(Window* first, s16 x, s16 y);
Rect VisibleRect(const Window* w);
s16 StartMessaging();
void StopMessaging();
s16 CheckCriticalError();
// What the critical-error handler records: a failed access to the given drive.
void RecordCriticalError(char driveLetter);

// Counts the timer ticks that passed since the last call down on the input countdowns,
// as the timer interrupt does.
void AdvanceTimer();

// Removes every trace of a window that is about to be freed: its queued messages, the
// captures and clock it holds, and the links of other windows and holders that name it.
void ForgetWindow(Window* w);

// TRUE from StartMessaging to StopMessaging.
bool MessagingStarted();
// TRUE while a message is handled in busy mode (DispatchWhileBusy).
bool IsBusy();
// The windows that hold the mouse, the keyboard and the clock; NULL when none does.
Window* MouseCaptureHolder();
Window* KeyboardCaptureHolder();
Window* ClockHolder();
// The clock text last sent to the clock's holder.
const char* CurrentClockText();

// The messages posted and not yet delivered: how many, the oldest (taken off the queue;
// there must be one), and all of them dropped.
int QueuedMessageCount();
// The input events collected and not yet routed.
int QueuedEventCount();
QueuedMessage TakeQueuedMessage();
void DiscardQueuedMessages();

// Where the clock takes the time of day from; an empty function: the system clock.
void SetTimeOfDaySource(std::function<void(int& hour, int& minute)> source);

}  // namespace textwin
