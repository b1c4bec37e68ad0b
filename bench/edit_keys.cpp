// Keystrokes at the end of a 20,000-line text in a full-screen editor window: insert, delete,
// cursor moves and page moves, each handled and drawn into the screen and presented, timed over
// many repetitions. Prints the mean and the slowest time per key. Not a test.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "editor.h"
#include "headless.h"
#include "keys.h"
#include "machine.h"
#include "message_system.h"
#include "messages.h"
#include "textbox.h"

namespace {

using namespace textwin;
using Clock = std::chrono::steady_clock;

struct Figures {
    double mean = 0, worst = 0;
};

// Runs `keys` (cycled) `count` times and times each keystroke.
template <typename Keys>
Figures Time(veskor::platform::Machine& machine, Window* w, const Keys& keys, int count) {
    double total = 0, worst = 0;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        SendMessage(w, KEY_PRESS, keys[static_cast<std::size_t>(i) % std::size(keys)], 0);
        machine.Present();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        total += us;
        worst = std::max(worst, us);
    }
    return {total / count, worst};
}

}  // namespace

int main() {
    veskor::platform::HeadlessBackend backend({80, 25}, true);
    veskor::platform::Machine machine(backend);
    veskor::platform::MachineInstallation installed(machine);
    StartMessaging();
    Window* w = CreateWindow(EDITOR, " bench ", 0, 0, 25, 80, nullptr, nullptr, nullptr,
                             WITH_BORDER | VISIBLE | MULTI_LINE | WITH_VSCROLL | WITH_HSCROLL);
    SendMessage(w, FOCUS, TRUE, 0);
    std::string text;
    for (int i = 0; i < 20000; ++i) text += (i % 20 == 0 ? "\tx\n" : "ab\n");
    if (!SetTextWithTabFill(w, text)) {
        std::fprintf(stderr, "textwin_edit_bench: the text was refused\n");
        return 1;
    }
    SendMessage(w, KEY_PRESS, KEY_CTRL_END, SHIFT_CTRL);
    std::printf("text: %u bytes, %d lines; cursor on line %d\n", TextLength(w), w->lineCount, w->cursorLine + 1);

    const int count = 2000;
    struct Row {
        const char* name;
        Figures figures;
    };
    const u16 insert[] = {'x'};
    const u16 backspace[] = {KEY_BACKSPACE};
    const u16 moves[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN};
    const u16 pages[] = {KEY_PGUP, KEY_PGDN};
    Row rows[] = {
        {"insert a character", Time(machine, w, insert, count)},
        {"backspace", Time(machine, w, backspace, count)},
        {"cursor left/right/up/down", Time(machine, w, moves, count)},
        {"page up/down", Time(machine, w, pages, count)},
    };
    std::printf("%-28s %10s %10s\n", "keystroke", "mean us", "worst us");
    bool fast = true;
    for (const Row& r : rows) {
        std::printf("%-28s %10.1f %10.1f\n", r.name, r.figures.mean, r.figures.worst);
        fast = fast && r.figures.mean < 1000.0;
    }
    std::printf("%s\n", fast ? "every mean is under 1 ms" : "a mean is 1 ms or more");
    StopMessaging();
    return fast ? 0 : 1;
}
