// The fixed table of the 22 window classes and the inheritance calls along it.
#include "classes.h"
#include "window.h"

namespace textwin {

const ClassEntry ClassTable[CLASS_COUNT] = {
    /* NORMAL */ {-1, NormalHandler, 0},
    /* APPLICATION */ {NORMAL, ApplicationHandler, WITH_CONTROL_BOX | SAVES_UNDER | VISIBLE},
    /* TEXTBOX */ {NORMAL, TextBoxHandler, 0},
    /* LISTBOX */ {TEXTBOX, ListBoxHandler, 0},
    /* EDITBOX */ {TEXTBOX, EditBoxHandler, 0},
    /* MENUBAR */ {NORMAL, MenuBarHandler, UNCLIPPED},
    /* POPDOWNMENU */ {LISTBOX, PopDownMenuHandler, WITH_BORDER | UNCLIPPED | SAVES_UNDER},
    /* DIALOG */ {NORMAL, DialogHandler, WITH_BORDER | UNCLIPPED | WITH_CONTROL_BOX | DRAGGABLE | SHADOWED},
    /* BOX */ {NORMAL, BoxHandler, WITH_BORDER},
    /* BUTTON */ {TEXTBOX, ButtonHandler, SHADOWED},
    /* COMBOBOX */ {EDITBOX, ComboBoxHandler, 0},
    /* TEXT */ {TEXTBOX, TextHandler, 0},
    /* RADIOBUTTON */ {TEXTBOX, RadioButtonHandler, 0},
    /* CHECKBOX */ {TEXTBOX, CheckBoxHandler, 0},
    /* SPINBUTTON */ {LISTBOX, SpinButtonHandler, 0},
    /* ERRORBOX */ {DIALOG, nullptr, WITH_BORDER | SHADOWED},
    /* MESSAGEBOX */ {DIALOG, nullptr, WITH_BORDER | SHADOWED},
    /* HELPBOX */ {DIALOG, HelpBoxHandler, WITH_BORDER | UNCLIPPED | WITH_CONTROL_BOX | SAVES_UNDER | DRAGGABLE},
    /* STATUSBAR */ {TEXTBOX, StatusBarHandler, UNCLIPPED},
    /* EDITOR */ {EDITBOX, EditorHandler, 0},
    /* TITLEBAR */ {-1, nullptr, 0},
    /* DUMMY */ {-1, nullptr, WITH_BORDER},
};

const char* const ClassNames[CLASS_COUNT] = {
    "NORMAL",     "APPLICATION", "TEXTBOX",   "LISTBOX", "EDITBOX",     "MENUBAR",  "POPDOWNMENU", "DIALOG",
    "BOX",        "BUTTON",      "COMBOBOX",  "TEXT",    "RADIOBUTTON", "CHECKBOX", "SPINBUTTON",  "ERRORBOX",
    "MESSAGEBOX", "HELPBOX",     "STATUSBAR", "EDITOR",  "TITLEBAR",    "DUMMY",
};

namespace {
// The first handler at or above `classId` in its chain; NormalHandler when none.
WindowHandler HandlerFrom(s16 classId) {
    for (s16 c = classId; c >= 0 && c < CLASS_COUNT; c = ClassTable[c].base)
        if (ClassTable[c].handler != nullptr) return ClassTable[c].handler;
    return NormalHandler;
}
}  // namespace

s16 CallBaseHandler(s16 classId, Window* w, u16 message, Param p1, Param p2) {
    if (classId < 0 || classId >= CLASS_COUNT || ClassTable[classId].base < 0) return TRUE;
    return HandlerFrom(ClassTable[classId].base)(w, message, p1, p2);
}

s16 CallClassHandler(Window* w, u16 message, Param p1, Param p2) {
    return HandlerFrom(w->classId)(w, message, p1, p2);
}

}  // namespace textwin
