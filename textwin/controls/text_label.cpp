// The TEXT class: a label of one or more lines built from its slot's text, with the shortcut
// letter marked; it never takes the focus and ignores clicks.
#include <algorithm>
#include <cstring>
#include <string>

#include "classes.h"
#include "dialog.h"
#include "message_system.h"
#include "messages.h"
#include "shortcut_text.h"

namespace textwin {

namespace {

void BuildLabelLines(Window* w) {
    const char* text = SlotText(*w->controlSlot);
    if (text == nullptr) return;
    const int rows = std::max<int>(w->controlSlot->height, 0);
    const char* p = text;
    for (int n = 0; n < rows; ++n) {
        std::string line;
        AppendLabelText(line, p, false, w->colors[STANDARD_COLOR].bg);
        SendMessage(w, APPEND_LINE, ToParam(line.c_str()), 0);
        const char* end = std::strchr(p, '\n');
        if (end == nullptr) break;
        p = end + 1;
        if (*p == '\0') break;
    }
}

}  // namespace

s16 TextHandler(Window* w, u16 message, Param p1, Param p2) {
    if (w->controlSlot == nullptr) return CallBaseHandler(TEXT, w, message, p1, p2);
    switch (message) {
        case FOCUS:
        case LEFT_DOWN: return TRUE;
        case PAINT_CLIENT:
            if (w->lineCount == 0) BuildLabelLines(w);
            break;
        default: break;
    }
    return CallBaseHandler(TEXT, w, message, p1, p2);
}

}  // namespace textwin
