// The Display dialog's template, its fitting to the adapter, and the settings it reads and
// commits.
#include "display_dialog.h"

#include <algorithm>

#include "classes.h"
#include "config.h"
#include "messages.h"
#include "state.h"

namespace textwin {

namespace {

DialogTemplate MakeDisplay() {
    DialogTemplate t;
    t.helpName = "Display";
    t.title = "Display";
    t.height = 12;
    t.width = 35;
    const ControlSlot slots[] = {
        MakeSlot(BOX, 1, 1, 5, 15, 0, "0", "Colors"),
        MakeSlot(RADIOBUTTON, 3, 2, 1, 3, ID_COLOR, "ID_COLOR"),
        MakeSlot(TEXT, 7, 2, 1, 5, ID_COLOR, "ID_COLOR", "Co~lor"),
        MakeSlot(RADIOBUTTON, 3, 3, 1, 3, ID_MONO, "ID_MONO"),
        MakeSlot(TEXT, 7, 3, 1, 4, ID_MONO, "ID_MONO", "~Mono"),
        MakeSlot(RADIOBUTTON, 3, 4, 1, 3, ID_REVERSE, "ID_REVERSE"),
        MakeSlot(TEXT, 7, 4, 1, 7, ID_REVERSE, "ID_REVERSE", "~Reverse"),
        MakeSlot(BOX, 17, 1, 5, 15, 0, "0", "Lines"),
        MakeSlot(RADIOBUTTON, 19, 2, 1, 3, ID_25LINES, "ID_25LINES"),
        MakeSlot(TEXT, 23, 2, 1, 2, ID_25LINES, "ID_25LINES", "~25"),
        MakeSlot(RADIOBUTTON, 19, 3, 1, 3, ID_43LINES, "ID_43LINES"),
        MakeSlot(TEXT, 23, 3, 1, 2, ID_43LINES, "ID_43LINES", "~43"),
        MakeSlot(RADIOBUTTON, 19, 4, 1, 3, ID_50LINES, "ID_50LINES"),
        MakeSlot(TEXT, 23, 4, 1, 2, ID_50LINES, "ID_50LINES", "~50"),
        MakeSlot(CHECKBOX, 1, 6, 1, 3, ID_SCROLLBARS, "ID_SCROLLBARS"),
        MakeSlot(TEXT, 5, 6, 1, 11, ID_SCROLLBARS, "ID_SCROLLBARS", "Scroll ~bars"),
        MakeSlot(CHECKBOX, 17, 6, 1, 3, ID_SNOWY, "ID_SNOWY"),
        MakeSlot(TEXT, 20, 6, 1, 7, ID_SNOWY, "ID_SNOWY", "S~nowy"),
        MakeSlot(BUTTON, 2, 8, 1, 8, ID_OK, "ID_OK", "   ~OK   ", 1),
        MakeSlot(BUTTON, 12, 8, 1, 8, ID_CANCEL, "ID_CANCEL", " ~Cancel ", 1),
        MakeSlot(BUTTON, 22, 8, 1, 8, ID_HELP, "ID_HELP", "  ~Help  ", 1),
    };
    std::copy(std::begin(slots), std::end(slots), t.controls.begin());
    return t;
}

// Removes the slots of a class and id, the slots behind closing up.
void RemoveSlots(DialogTemplate& t, s16 id) {
    auto end = std::remove_if(t.controls.begin(), t.controls.end() - 1,
                              [id](const ControlSlot& s) { return s.classId != 0 && s.commandId == id; });
    std::fill(end, t.controls.end(), ControlSlot{});
}

void SetFromConfig(DialogTemplate& t) {
    const LibraryState& s = Lib();
    const u8 mode = s.Config.displayMode;
    SelectRadioButton(&t, mode == DISPLAY_MONO ? ID_MONO : mode == DISPLAY_REVERSE ? ID_REVERSE : ID_COLOR);
    switch (s.Config.screenLines) {
        case 25: SelectRadioButton(&t, ID_25LINES); break;
        case 43: SelectRadioButton(&t, ID_43LINES); break;
        case 50: SelectRadioButton(&t, ID_50LINES); break;
        default: break;
    }
    if (s.Config.snowy) SetControlSetting(&t, ID_SNOWY, CHECKBOX, 1);
    SetControlSetting(&t, ID_SCROLLBARS, CHECKBOX, s.Options.ScrollBars ? 1 : 0);
}

}  // namespace

DialogTemplate& DisplayTemplate() {
    DialogState& d = Lib().dialogs;
    if (!d.displayTemplate) {
        d.displayTemplate = std::make_shared<DialogTemplate>(MakeDisplay());
        // The stand-in adapter is a VGA: no snow to avoid.
        RemoveSlots(*d.displayTemplate, ID_SNOWY);
        SetFromConfig(*d.displayTemplate);
    }
    return *d.displayTemplate;
}

s16 RunDisplayDialog(Window* parent) {
    DialogTemplate& t = DisplayTemplate();
    if (!RunDialog(parent, &t, TRUE, nullptr)) return FALSE;
    LibraryState& s = Lib();
    s.Config.displayMode = IsRadioButtonOn(&t, ID_MONO)      ? DISPLAY_MONO
                           : IsRadioButtonOn(&t, ID_REVERSE) ? DISPLAY_REVERSE
                                                             : DISPLAY_COLOR;
    if (IsRadioButtonOn(&t, ID_25LINES)) s.Config.screenLines = 25;
    if (IsRadioButtonOn(&t, ID_43LINES)) s.Config.screenLines = 43;
    if (IsRadioButtonOn(&t, ID_50LINES)) s.Config.screenLines = 50;
    s.Config.snowy = IsCheckBoxOn(&t, ID_SNOWY);
    s.Options.ScrollBars = IsCheckBoxOn(&t, ID_SCROLLBARS) ? 1 : 0;
    return TRUE;
}

}  // namespace textwin
