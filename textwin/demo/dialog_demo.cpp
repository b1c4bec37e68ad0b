// The demonstration's dialogs, each ending in a notice that tells what the user chose.
#include "dialog_demo.h"

#include <chrono>
#include <string>
#include <thread>

#include "file_dialog.h"
#include "keys.h"
#include "menus.h"
#include "message_system.h"
#include "messages.h"
#include "message_box.h"
#include "progress_box.h"

namespace {

using namespace textwin;

void Question() {
    const s16 yes = AskYesNo("Do you like dialog boxes?");
    ShowNotice("Answer", yes ? "You answered Yes" : "You answered No");
}

void Work() {
    Window* bar = OpenProgressBox(30, "Working", "Counting to one hundred");
    // The work is a pause of a clock tick a step, three steps a percent: about 16 seconds in
    // all. Each report handles the keys typed meanwhile.
    s16 percent = 0;
    for (int step = 0; bar != nullptr && percent < 100; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(55));
        percent = static_cast<s16>(step / 3);
        if (!ReportProgress(bar, percent)) break;
    }
    ShowNotice("Work", percent >= 100 ? "The work is done" : ("Stopped at " + std::to_string(percent) + "%").c_str());
}

void OpenFile() {
    std::string chosen;
    if (AskOpenFileName("*.*", chosen)) ShowNotice("Open File", ("Chosen: " + chosen).c_str());
}

}  // namespace

bool DialogDemoKey(Window* app, u16 key) {
    switch (key) {
        case KEY_F2: Question(); return true;
        case KEY_F3: Work(); return true;
        case KEY_F4: OpenFile(); return true;
        case KEY_F5: SendMessage(app, COMMAND, ID_DISPLAY, 0); return true;
        default: return false;
    }
}
