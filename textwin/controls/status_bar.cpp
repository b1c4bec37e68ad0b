// StatusBarHandler: the application window's bottom row, with "F1=Help" at its left, the
// status text centred and the clock at its right. It holds the clock while it lives.
#include <algorithm>
#include <cstring>
#include <memory>

#include "allocation.h"
#include "classes.h"
#include "keys.h"
#include "message_system.h"
#include "normal.h"
#include "state.h"
#include "textbox.h"

namespace textwin {

namespace {

// Builds the bar's row in a temporary buffer and leaves the last eight cells to the clock. The
// window takes the clock when created or moved and drops it on closing. Each CLOCK_TICK writes the
// time at the right and is handed on to the window that held the clock before. Once a tick has
// come, painting stops short of the clock's cells so that it does not wipe the time.
constexpr const char* HELP_HINT = "F1=Help";
constexpr s16 CLOCK_WIDTH = 8;
constexpr s16 TEXT_MARGIN = 17;

// MOVE_TO can come while the bar already holds the clock; nothing is sent then.
void GrabClock(Window* w) {
    if (Lib().ClockWindow != w) SendMessage(w, GRAB_CLOCK, 0, 0);
}

void Paint(Window* w) {
    const s16 width = w->width;
    if (width <= 0) return;
    // The extra zeroed byte is the NUL behind the blanks. The deleter frees the block on return.
    std::unique_ptr<char, BlockDeleter> line(static_cast<char*>(AllocateZeroed(static_cast<u16>(width + 1), 1)));
    if (!line) return;
    char* text = line.get();
    std::memset(text, ' ', static_cast<std::size_t>(width));
    // The hint starts at column 1 and is cut to fit: a width of 5 leaves "F1=H".
    std::memcpy(text + 1, HELP_HINT,
                std::min<std::size_t>(std::strlen(HELP_HINT), static_cast<std::size_t>(width - 1)));
    // Negative on a bar narrower than the margin, hence the test below. At width 80 the longest
    // text is 63 bytes and starts at column 8, just behind the hint, ending before the clock at
    // column 72.
    const s16 n = std::min<s16>(static_cast<s16>(TextLength(w)), static_cast<s16>(width - TEXT_MARGIN));
    if (n > 0) std::memcpy(text + (width - n) / 2, TextOf(w), static_cast<std::size_t>(n));
    if (w->clockShown && width >= CLOCK_WIDTH) text[width - CLOCK_WIDTH] = 0;
    UseStandardColors(w);
    PutClientLine(w, text, 0, 0);
}

}  // namespace

s16 StatusBarHandler(Window* w, u16 message, Param p1, Param p2) {
    switch (message) {
        case CREATED:
        case MOVE_TO: GrabClock(w); return CallBaseHandler(STATUSBAR, w, message, p1, p2);
        // The clock is given up while the window still exists, before the base handler closes it.
        case CLOSE: SendMessage(w, DROP_CLOCK, 0, 0); return CallBaseHandler(STATUSBAR, w, message, p1, p2);
        case PAINT_CLIENT:
            if (IsWindowVisible(w)) Paint(w);
            return TRUE;
        case PAINT_FRAME: return TRUE;
        case CLOCK_TICK:
            UseStandardColors(w);
            // Exactly eight bytes are copied, so the clock text must be at least that long.
            if (const char* clock = FromParam<const char>(p1); clock != nullptr && w->width >= CLOCK_WIDTH)
                PutClientLine(w, std::string(clock, CLOCK_WIDTH).c_str(), static_cast<s16>(w->width - CLOCK_WIDTH), 0);
            w->clockShown = TRUE;
            if (w->priorClockHolder != nullptr) SendMessage(w->priorClockHolder, CLOCK_TICK, p1, p2);
            return TRUE;
        case KEY_PRESS:
            if (p1 == KEY_CTRL_F4) return TRUE;
            return CallBaseHandler(STATUSBAR, w, message, p1, p2);
        default: return CallBaseHandler(STATUSBAR, w, message, p1, p2);
    }
}

}  // namespace textwin
