// Fuzz target: random sequences of window operations (create, close, focus, captures, posted
// messages, moves, resizes, keys and mouse reports) on a headless machine. After every step
// no capture, queued message, focus or link may name a window that no longer exists.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "config.h"
#include "headless.h"
#include "keys.h"
#include "machine.h"
#include "menus.h"
#include "message_system.h"
#include "normal.h"
#include "rect.h"
#include "state.h"
#include "window.h"

namespace {

using namespace textwin;

// Plays the input as a script of four-byte steps against a freshly reset library: the first byte
// chooses the operation, the other three supply the window and its arguments. Steps send messages
// at once, post them, or push keys and mouse reports into the backend for a later dispatch step.
// After each step every window pointer the library holds is looked up in its list of live windows,
// and one that is missing there aborts the run. The lookup compares addresses without following
// them, so it works on a dangling pointer too, and null passes.
bool Live(const Window* w) {
    if (w == nullptr) return true;
    const auto& live = Lib().liveWindows;
    return std::any_of(live.begin(), live.end(), [w](const auto& l) { return l.get() == w; });
}

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

void CheckInvariants() {
    LibraryState& s = Lib();
    Require(Live(s.FocusWindow), "focus");
    Require(Live(s.MainWindow), "main window");
    // DummyWindow may hold a capture although it is not in liveWindows, so it is allowed by
    // address.
    Require(Live(s.MouseCaptureWindow) || s.MouseCaptureWindow == &s.DummyWindow, "mouse capture");
    Require(Live(s.KeyboardCaptureWindow) || s.KeyboardCaptureWindow == &s.DummyWindow, "keyboard capture");
    Require(Live(s.ClockWindow), "clock");
    // MoveSizeWindow counts only while a move or resize is running; at other times its value is
    // not checked.
    Require(!(s.Moving || s.Sizing) || Live(s.MoveSizeWindow), "the window being moved");
    Require(Live(s.DummyWindow.priorMouseHolder) && Live(s.DummyWindow.priorKeyboardHolder), "outline holders");
    // Walks just the queued entries, from readIndex on, and wraps from the last slot to slot 0.
    for (int i = 0, at = s.messages.readIndex; i < s.messages.count; ++i, at = (at + 1) % MESSAGE_RING_SIZE)
        Require(Live(s.messages.entries[at].window), "queued message");
    for (const auto& live : s.liveWindows) {
        const Window* w = live.get();
        Require(Live(w->parent) && Live(w->firstChild) && Live(w->lastChild), "tree links");
        Require(Live(w->nextSibling) && Live(w->prevSibling) && Live(w->focusChild), "sibling links");
        Require(Live(w->priorMouseHolder) && Live(w->priorKeyboardHolder) && Live(w->priorClockHolder), "holders");
        int n = 0;
        // The bound on n ends the walk even if the sibling links form a ring.
        for (const Window* c = w->firstChild; c != nullptr && n <= 64; c = c->nextSibling, ++n)
            Require(c->parent == w, "child's parent");
    }
}

// The remainder makes any byte a valid index: with 3 live windows, 7 picks index 1. Null comes
// back when none are left, so callers test for it.
Window* Pick(std::uint8_t b) {
    const auto& live = Lib().liveWindows;
    return live.empty() ? nullptr : live[b % live.size()].get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    veskor::platform::HeadlessBackend backend({80, 25}, true);
    veskor::platform::Machine machine(backend);
    veskor::platform::MachineInstallation installed(machine);
    // The library state outlives a call, so it is reset here to keep one input from affecting the
    // next.
    ResetLibrary();
    Lib().Config.colorTable = ColorScheme;
    // A fixed time of day keeps runs repeatable.
    Lib().timeOfDay = [](int& h, int& m) { h = 9, m = 30; };
    StartMessaging();
    CreateWindow(APPLICATION, "App", 0, 0, -1, -1, nullptr, nullptr, nullptr, 0);

    constexpr u16 kinds[] = {WITH_BORDER, WITH_BORDER | SHADOWED | SAVES_UNDER, DRAGGABLE | RESIZABLE | WITH_BORDER,
                             UNCLIPPED | WITH_BORDER | WITH_CONTROL_BOX, 0};
    // A tail shorter than four bytes is dropped, and at most 200 steps run: 10 bytes give two
    // steps.
    for (std::size_t i = 0; i + 3 < size && i < 4 * 200; i += 4) {
        const std::uint8_t op = data[i], a = data[i + 1], b = data[i + 2], c = data[i + 3];
        Window* w = Pick(a);
        switch (op % 16) {
            case 0:
            case 1:
                // Stops creating at 12 live windows, which keeps the checks after each step cheap.
                if (Lib().liveWindows.size() < 12)
                    CreateWindow(NORMAL, (b & 1) ? "T" : nullptr, static_cast<s16>(b % 70), static_cast<s16>(c % 20),
                                 static_cast<s16>(3 + c % 8), static_cast<s16>(5 + b % 30), nullptr,
                                 (a & 1) ? Pick(b) : nullptr, nullptr,
                                 static_cast<u16>(kinds[c % 5] | (a & 2 ? VISIBLE : 0)));
                break;
            case 2:
                // The main window is spared only from this direct close; the posted CLOSE below
                // can still name it.
                if (w != nullptr && w != Lib().MainWindow) SendMessage(w, CLOSE, 0, 0);
                break;
            case 3: {
                // The command interpreter and the settings file reach outside the library.
                const s16 id = static_cast<s16>(b % 40);
                if (w != nullptr && id != ID_DOS && id != ID_SAVESETTINGS)
                    PostMessage(w, (b & 1) ? CLOSE : COMMAND, id, 0);
                break;
            }
            case 4:
                if (w != nullptr) SendMessage(w, FOCUS, b & 1, 0);
                break;
            case 5: {
                static constexpr u16 grabs[] = {GRAB_MOUSE,    DROP_MOUSE, GRAB_KEYBOARD,
                                                DROP_KEYBOARD, GRAB_CLOCK, DROP_CLOCK};
                if (w != nullptr) SendMessage(w, grabs[b % 6], c & 1, (c & 2) ? ToParam(Pick(c)) : 0);
                break;
            }
            case 6:
                if (w != nullptr) SendMessage(w, MOVE_TO, b % 80, c % 25);
                break;
            case 7:
                // The new corner is given as a position, counted from the window's own left and
                // top, so it never lies before them.
                if (w != nullptr) SendMessage(w, RESIZE, w->rect.left + b % 40, w->rect.top + c % 15);
                break;
            case 8: {
                static constexpr u16 keys[] = {KEY_TAB,   KEY_ENTER,   KEY_ESC, KEY_UP, KEY_DOWN, KEY_LEFT,
                                               KEY_RIGHT, KEY_CTRL_F4, KEY_F1,  ' ',    'a',      KEY_ALT_F4};
                backend.PushKey(keys[b % 12], c & 0x0F);
                break;
            }
            case 9: {
                using K = veskor::platform::MouseEvent::Kind;
                // c serves twice: for 200, the remainder by 3 gives kind 2 and the top two bits
                // give 3.
                backend.PushMouse({static_cast<K>(c % 3), static_cast<s16>(a % 80), static_cast<s16>(b % 25),
                                   static_cast<std::uint8_t>(c >> 6), 0});
                break;
            }
            case 10:
                if (w != nullptr) SendMessage(w, COMMAND, (b & 1) ? ID_SYSMOVE : ID_SYSSIZE, 0);
                break;
            case 11: FocusNextWindow(); break;
            case 12:
                FocusPreviousWindow();
                FocusOffBars();
                break;
            case 13: backend.AdvanceTicks(b % 10); break;
            case 14:
                if (w != nullptr) SendMessage(w, (b & 1) ? HIDE : SHOW, 0, 0);
                break;
            default:
                // Reached for remainder 15 only. If dispatching has ended the session, messaging
                // starts again so that the remaining steps still have a running library.
                if (DispatchEvents() == FALSE && !Lib().Started) StartMessaging();
                break;
        }
        CheckInvariants();
    }
    for (int i = 0; i < 5; ++i) DispatchEvents();
    CheckInvariants();
    // Runs while the machine is still installed; the locals above are destroyed only after the
    // return.
    ResetLibrary();
    return 0;
}
