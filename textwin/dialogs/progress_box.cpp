// The progress box built per use from the SliderBoxDB template, its bar and the question
// that ends the work.
#include "progress_box.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "classes.h"
#include "config.h"
#include "message_box.h"
#include "message_system.h"
#include "messages.h"
#include "state.h"
#include "video.h"

namespace textwin {

namespace {

// The progress bar is a line of text with colour codes in it, shown in a modeless box that the
// working code keeps up to date. OpenProgressBox resets the shared length and percentage, fits a
// copy of the template and returns the bar's window, which the caller passes to ReportProgress.
// Each accepted report redraws the bar and dispatches queued events, which lets Cancel act between
// two steps of the work. The shared Continue flag carries the answer back as the result of the
// report.
DialogTemplate MakeSliderBox() {
    DialogTemplate t;
    t.helpName = "SliderBoxDB";
    t.height = 9;
    t.controls[0] = MakeSlot(TEXT, 0, 1, 1, 0, 0, "0");
    t.controls[1] = MakeSlot(TEXT, 0, 3, 1, 0, 0, "0");
    t.controls[2] = MakeSlot(BUTTON, 0, 5, 1, 8, ID_CANCEL, "ID_CANCEL", " Cancel ", 1);
    return t;
}

s16 Length(const char* s) {
    return s ? static_cast<s16>(std::strlen(s)) : 0;
}

// Rebuilds the bar into its slot and its control's one line.
void ShowBar(Window* bar) {
    DialogState& d = Lib().dialogs;
    ControlSlot* slot = bar->controlSlot;
    if (slot == nullptr) return;
    // The slot owns the string, so the pointer sent below stays valid after this function returns.
    slot->heldText = BuildProgressBar(d.BarLength, d.Percent);
    SendMessage(bar, CLEAR_LINES, 0, 0);
    SendMessage(bar, APPEND_LINE, ToParam(slot->heldText->c_str()), 0);
}

}  // namespace

const DialogTemplate& SliderBoxTemplate() {
    static const DialogTemplate t = MakeSliderBox();
    return t;
}

std::string BuildProgressBar(s16 barLength, s16 percent) {
    const int length = std::max<int>(barLength, 0);
    // The two colour bytes are used in one order for the done part and swapped for the rest, which
    // makes the boundary visible.
    const u8 a = ColorScheme[DIALOG * 8 + SELECTED_COLOR * 2];
    const u8 b = ColorScheme[DIALOG * 8 + SELECTED_COLOR * 2 + 1];
    std::string cells(static_cast<std::size_t>(length), ' ');
    char figure[16];
    std::snprintf(figure, sizeof figure, "%d%%", static_cast<int>(percent));
    // The figure starts just left of the middle: in 20 cells "50%" takes cells 9 to 11. A bar too
    // short for it cuts it off.
    const int at = std::max(length / 2 - 1, 0);
    for (int i = 0; figure[i] != '\0' && at + i < length; ++i) cells[static_cast<std::size_t>(at + i)] = figure[i];
    // Only the filled part is clamped to 0 to 100, not the figure: 120 fills the bar and reads
    // "120%". With 20 cells, 33 percent fills 660 / 100 = 6.
    const int done = std::clamp(length * std::clamp<int>(percent, 0, 100) / 100, 0, length);
    std::string bar;
    bar += static_cast<char>(MARKUP_COLOR);
    // The high bit keeps a colour of 0 from becoming a NUL, which would end the string that
    // ShowBar sends through c_str.
    bar += static_cast<char>(a | 0x80);
    bar += static_cast<char>(b | 0x80);
    bar += cells.substr(0, static_cast<std::size_t>(done));
    bar += static_cast<char>(MARKUP_RESET);
    bar += static_cast<char>(MARKUP_COLOR);
    bar += static_cast<char>(b | 0x80);
    bar += static_cast<char>(a | 0x80);
    bar += cells.substr(static_cast<std::size_t>(done));
    bar += static_cast<char>(MARKUP_RESET);
    return bar;
}

Window* OpenProgressBox(s16 barLength, const char* title, const char* caption) {
    DialogState& d = Lib().dialogs;
    d.BarLength = std::max<s16>(barLength, 0);
    d.Percent = 0;
    DialogTemplate t = SliderBoxTemplate();
    t.title = title;
    t.width = static_cast<s16>(std::max({Length(caption), d.BarLength, Length(title)}) + 4);
    ControlSlot& captionSlot = t.controls[0];
    captionSlot.text = caption;
    captionSlot.width = Length(caption);
    captionSlot.left = static_cast<s16>((t.width - captionSlot.width - 1) / 2);
    ControlSlot& barSlot = t.controls[1];
    barSlot.heldText = BuildProgressBar(d.BarLength, 0);
    barSlot.width = d.BarLength;
    barSlot.left = static_cast<s16>((t.width - d.BarLength - 1) / 2);
    t.controls[2].left = static_cast<s16>((t.width - 10) / 2);
    Window* box = nullptr;
    // The run is not modal, so the box comes back through the last argument; null there means
    // there is no bar to return.
    RunDialogCopy(nullptr, t, FALSE, ProgressBoxHandler, &box);
    if (box == nullptr) return nullptr;
    return TemplateOf(box)->controls[1].window;
}

s16 ProgressBoxHandler(Window* w, u16 message, Param p1, Param p2) {
    DialogState& d = Lib().dialogs;
    switch (message) {
        case CREATED: {
            w->attributes |= SAVES_UNDER;
            const s16 result = DialogHandler(w, message, p1, p2);
            if (Window* bar = TemplateOf(w)->controls[1].window) {
                // The old handler is saved before it is replaced, because ProgressBarHandler
                // passes each message on to it.
                d.barPreviousHandler = bar->handler;
                bar->handler = ProgressBarHandler;
            }
            d.Continue = TRUE;
            SendMessage(w, GRAB_MOUSE, 0, 0);
            SendMessage(w, GRAB_KEYBOARD, 0, 0);
            return result;
        }
        case COMMAND:
            if (p1 == ID_CANCEL && p2 == 0) {
                // Below 100 percent the user must confirm, and No swallows the command, so the
                // work goes on. At 100 nothing is asked, which lets ReportProgress close the
                // finished box with the same command.
                if (d.Percent < 100 && !AskYesNo("Terminate process?")) return TRUE;
                d.Continue = FALSE;
            }
            return DialogHandler(w, message, p1, p2);
        case CLOSE:
            // A close from outside only asks; the grabs go with the box itself.
            if (p1) {
                SendMessage(w, DROP_MOUSE, 0, 0);
                SendMessage(w, DROP_KEYBOARD, 0, 0);
            }
            return DialogHandler(w, message, p1, p2);
        default: return DialogHandler(w, message, p1, p2);
    }
}

s16 ProgressBarHandler(Window* w, u16 message, Param p1, Param p2) {
    WindowHandler previous = Lib().dialogs.barPreviousHandler ? Lib().dialogs.barPreviousHandler : DialogControlHandler;
    return previous(w, message, p1, p2);
}

s16 ReportProgress(Window* bar, s16 percent) {
    DialogState& d = Lib().dialogs;
    // An earlier event may have closed the box, so the bar is checked before use. The handler
    // comparison turns away live windows that are not progress bars.
    if (!IsLiveWindow(bar) || bar->handler != ProgressBarHandler) return FALSE;
    // Read now, since the command or the events below can close the box and take the bar with it.
    Window* box = bar->parent;
    d.Percent = percent;
    ShowBar(bar);
    SendMessage(bar, PAINT_CLIENT, 0, 0);
    if (d.Percent >= 100) SendMessage(box, COMMAND, ID_CANCEL, 0);
    if (!DispatchQueuedEvents()) PostMessage(IsLiveWindow(box) ? box : nullptr, DIALOG_DONE, 0, 0);
    return d.Continue;
}

}  // namespace textwin
