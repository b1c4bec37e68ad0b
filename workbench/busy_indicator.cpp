// The busy indicator: a small box with a turning corner at the mouse pointer while a file
// is read or a program prepared. It holds mouse, keyboard and clock while it stands, and
// passes every tick on to the clock's earlier holder.
#include "busy_indicator.h"

#include <exception>
#include <new>

#include "message_system.h"
#include "messages.h"

namespace veskor::workbench {

using namespace textwin;

s16 BusyIndicatorHandler(Window* w, u16 message, Param p1, Param p2) {
    switch (message) {
        case CREATED: {
            Wb().busyCorner = 0;
            const s16 result = CallClassHandler(w, message, p1, p2);
            for (u16 grab : {GRAB_MOUSE, HIDE_POINTER, GRAB_KEYBOARD, GRAB_CLOCK}) SendMessage(w, grab, 0, 0);
            return result;
        }
        case CLOSE: {
            // The indicator goes even when memory runs out on the way; the shortage is passed on.
            std::exception_ptr shortage;
            for (u16 drop : {DROP_CLOCK, DROP_MOUSE, DROP_KEYBOARD, SHOW_POINTER}) {
                try {
                    SendMessage(w, drop, 0, 0);
                } catch (const std::bad_alloc&) {
                    if (!shortage) shortage = std::current_exception();
                }
            }
            const s16 result = CallClassHandler(w, message, p1, p2);
            if (shortage) std::rethrow_exception(shortage);
            return result;
        }
        case CLOCK_TICK:
            Wb().busyCorner = static_cast<s16>((Wb().busyCorner + 1) % 4);
            if (w->priorClockHolder != nullptr) SendMessage(w->priorClockHolder, CLOCK_TICK, p1, p2);
            [[fallthrough]];
        case PAINT_CLIENT:
            UseStandardColors(w);
            WriteClientLine(w, kCornerText[static_cast<std::size_t>(Wb().busyCorner & 3)], 1, 1, FALSE);
            return TRUE;
        case PAINT_FRAME: {
            const s16 result = CallClassHandler(w, message, p1, p2);
            WriteClientLine(w, "\xCD", 2, 0, FALSE);
            return result;
        }
        case MOUSE_MOVE:
            SendMessage(w, HIDE, 0, 0);
            SendMessage(w, MOVE_TO, p1, p2);
            SendMessage(w, SHOW, 0, 0);
            return TRUE;
        default: break;
    }
    return CallClassHandler(w, message, p1, p2);
}

Window* OpenBusyIndicator() {
    s16 x = -1, y = -1;
    SendMessage(nullptr, QUERY_POINTER, ToParam(&x), ToParam(&y));
    return CreateWindow(BOX, nullptr, x, y, 3, 5, nullptr, nullptr, BusyIndicatorHandler,
                        WITH_BORDER | SAVES_UNDER | VISIBLE | SHADOWED);
}

}  // namespace veskor::workbench
