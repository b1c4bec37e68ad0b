// Label texts with a marked shortcut letter.
#include "shortcut_text.h"

#include "state.h"
#include "video.h"

namespace textwin {

namespace {
// The shortcut colour: the background of the pop-down class's highlight pair.
u8 ShortcutColor() {
    return Lib().Config.colorTable[POPDOWNMENU * 8 + HIGHLIGHT_COLOR * 2 + 1];
}
}  // namespace

void AppendLabelText(std::string& dst, const char* src, bool plain, u8 background) {
    if (src == nullptr) return;
    for (const char* p = src; *p != '\0' && *p != '\n'; ++p) {
        if (*p != '~') {
            dst.push_back(*p);
            continue;
        }
        if (p[1] == '\0' || p[1] == '\n') break;
        ++p;
        if (plain) {
            dst.push_back(*p);
            continue;
        }
        dst.push_back(static_cast<char>(MARKUP_COLOR));
        dst.push_back(static_cast<char>((ShortcutColor() & 0x7F) | 0x80));
        dst.push_back(static_cast<char>((background & 0x7F) | 0x80));
        dst.push_back(*p);
        dst.push_back(static_cast<char>(MARKUP_RESET));
    }
}

}  // namespace textwin
