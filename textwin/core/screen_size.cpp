// The screen-size follower: the video buffer already has the new size when this runs; the
// windows are fitted to it in stacking order and everything is repainted, so that no frame of
// the old layout stays behind and the new area is drawn.
#include "screen_size.h"

#include <algorithm>
#include <vector>

#include "bios.h"
#include "messages.h"
#include "message_system.h"
#include "normal.h"
#include "rect.h"
#include "repaint.h"
#include "state.h"

namespace textwin {

namespace {

// Moves w inside `bounds` where it fits, and cuts it to them where it does not.
void KeepInside(Window* w, Rect bounds) {
    if (bounds.right < bounds.left || bounds.bottom < bounds.top) return;
    const s16 left = std::clamp<s16>(w->rect.left, bounds.left,
                                     std::max<s16>(bounds.left, static_cast<s16>(bounds.right - w->width + 1)));
    const s16 top = std::clamp<s16>(w->rect.top, bounds.top,
                                    std::max<s16>(bounds.top, static_cast<s16>(bounds.bottom - w->height + 1)));
    if (left != w->rect.left || top != w->rect.top) SendMessage(w, MOVE_TO, left, top);
    if (w->rect.right > bounds.right || w->rect.bottom > bounds.bottom)
        SendMessage(w, RESIZE, std::min(w->rect.right, bounds.right), std::min(w->rect.bottom, bounds.bottom));
}

}  // namespace

void NoteScreenSize() {
    LibraryState& s = Lib();
    s.KnownScreenWidth = bios::ScreenWidth();
    s.KnownScreenHeight = bios::ScreenHeight();
}

void FollowScreenSize() {
    LibraryState& s = Lib();
    const Rect before{0, 0, static_cast<s16>(s.KnownScreenWidth - 1), static_cast<s16>(s.KnownScreenHeight - 1)};
    NoteScreenSize();
    const Rect screen = ScreenRect();
    if (screen == before) return;

    std::vector<Window*> roots;
    if (s.MainWindow != nullptr && s.MainWindow->parent == nullptr) roots.push_back(s.MainWindow);
    for (const auto& live : s.liveWindows)
        if (live->parent == nullptr && live.get() != s.MainWindow && live->sizeState != STATE_CLOSING)
            roots.push_back(live.get());
    for (Window* w : roots) {
        if (w->rect == before) {
            SendMessage(w, RESIZE, screen.right, screen.bottom);
        } else {
            KeepInside(w, screen);
        }
    }
    if (Window* main = s.MainWindow) {
        std::vector<Window*> children;
        for (Window* c = main->firstChild; c != nullptr; c = c->nextSibling) children.push_back(c);
        for (Window* c : children) {
            if (c->sizeState == STATE_CLOSING) continue;
            KeepInside(c, (c->attributes & UNCLIPPED) ? screen : IntersectRect(GetClientRect(main), screen));
        }
    }
    RepaintRegion(screen);
}

}  // namespace textwin
