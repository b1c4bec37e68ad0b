// The repaint of a screen region: a painter's pass over the window tree with the writes of
// the screen output cut to the region, so that saved cells that no longer match the stack
// (a window raised, moved or resized since they were saved) are replaced by what is there now.
#include "repaint.h"

#include <algorithm>

#include "bios.h"
#include "messages.h"
#include "message_system.h"
#include "normal.h"
#include "rect.h"
#include "state.h"

namespace textwin {

namespace {

class RepaintScope {
public:
    explicit RepaintScope(Rect area) {
        LibraryState& s = Lib();
        wasRepainting_ = s.Repainting;
        previousArea_ = s.RepaintArea;
        overlap_ = s.OverlapTesting;
        foreground_ = s.TextForeground;
        background_ = s.TextBackground;
        s.Repainting = true;
        s.RepaintArea = area;
        s.OverlapTesting = 0;
    }
    ~RepaintScope() {
        LibraryState& s = Lib();
        s.Repainting = wasRepainting_;
        s.RepaintArea = previousArea_;
        s.OverlapTesting = overlap_;
        s.TextForeground = foreground_;
        s.TextBackground = background_;
    }
    RepaintScope(const RepaintScope&) = delete;
    RepaintScope& operator=(const RepaintScope&) = delete;

private:
    bool wasRepainting_;
    Rect previousArea_;
    s16 overlap_, foreground_, background_;
};

void PaintSubtree(Window* w, Rect area) {
    if (!(w->attributes & VISIBLE)) return;
    const std::optional<Rect> extent = StackExtent(w);
    if (!extent || !RectsShareCell(*extent, area)) return;
    SendMessage(w, PAINT_CLIENT, 0, TRUE);
    SendMessage(w, PAINT_FRAME, 0, 0);
    for (Window* c = w->firstChild; c != nullptr;) {
        Window* next = c->nextSibling;
        PaintSubtree(c, area);
        c = next;
    }
}

void Include(std::optional<Rect>& into, Rect r) {
    if (IsEmptyRect(r) || r.right < r.left || r.bottom < r.top) return;
    if (!into) {
        into = r;
        return;
    }
    into->left = std::min(into->left, r.left);
    into->top = std::min(into->top, r.top);
    into->right = std::max(into->right, r.right);
    into->bottom = std::max(into->bottom, r.bottom);
}

void CollectExtent(const Window* w, std::optional<Rect>& into) {
    if (!(w->attributes & VISIBLE)) return;
    Include(into, ScreenUnderRect(w));
    for (const Window* c = w->firstChild; c != nullptr; c = c->nextSibling) CollectExtent(c, into);
}

}  // namespace

bool RectsShareCell(Rect a, Rect b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom && a.left <= a.right &&
           a.top <= a.bottom && b.left <= b.right && b.top <= b.bottom;
}

std::optional<Rect> StackExtent(const Window* w) {
    if (!IsWindowVisible(w)) return std::nullopt;
    std::optional<Rect> extent;
    CollectExtent(w, extent);
    return extent;
}

void RepaintRegion(Rect area) {
    const Rect screen = ScreenRect();
    area.left = std::max(area.left, screen.left);
    area.top = std::max(area.top, screen.top);
    area.right = std::min(area.right, screen.right);
    area.bottom = std::min(area.bottom, screen.bottom);
    if (area.left > area.right || area.top > area.bottom) return;
    LibraryState& s = Lib();
    // The roots in the order they were made, the main window first: the stack has no other
    // order for windows without a parent.
    std::vector<Window*> roots;
    if (s.MainWindow != nullptr && s.MainWindow->parent == nullptr) roots.push_back(s.MainWindow);
    for (const auto& live : s.liveWindows)
        if (live->parent == nullptr && live.get() != s.MainWindow && live->sizeState != STATE_CLOSING)
            roots.push_back(live.get());
    RepaintScope scope(area);
    for (Window* root : roots) PaintSubtree(root, area);
}

}  // namespace textwin
