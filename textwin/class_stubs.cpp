// Handlers of the classes not built yet: each passes every message to its base class.
// A class's real handler replaces its line here.
#include "classes.h"

namespace textwin {

#define TEXTWIN_PASS_TO_BASE(Name, Class) \
    s16 Name(Window* w, u16 m, Param p1, Param p2) { return CallBaseHandler(Class, w, m, p1, p2); }

TEXTWIN_PASS_TO_BASE(HelpBoxHandler, HELPBOX)

#undef TEXTWIN_PASS_TO_BASE

}  // namespace textwin
