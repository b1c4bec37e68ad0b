// Rectangles, child links and focus cycling. An all-zero rectangle is empty by convention,
// so the one-cell rectangle at column 0, row 0 reads as empty too.
#include "rect.h"

#include <algorithm>

#include "bios.h"
#include "messages.h"
#include "message_system.h"
#include "normal.h"
#include "state.h"

namespace textwin {

namespace {
// Clips rectangles to ancestors and screen, maintains the child links and moves the focus.
// Rectangle edges are inclusive. Sibling order is also stacking order: AppendChildWindow puts a
// window last, which is on top, and RaiseWindowChain relies on that. The focus functions walk the
// same links from the library state's FocusWindow and pass the focus on with a FOCUS message.
bool Within(s16 v, s16 a, s16 b) {
    return v >= a && v <= b;
}
}  // namespace

// Both ends become -1 when the spans are disjoint. Spans 2..8 and 5..12 give 5..8: 5 lies in the
// first span, 12 does not, so the first span's end closes the result.
void SpanOverlap(s16* low, s16* high, s16 a1, s16 b1, s16 a2, s16 b2) {
    if (Within(a2, a1, b1)) {
        *low = a2;
        *high = Within(b2, a1, b1) ? b2 : b1;
    } else if (Within(b2, a1, b1)) {
        *high = b2;
        *low = a1;
    } else if (Within(a1, a2, b2)) {
        *low = a1;
        *high = Within(b1, a2, b2) ? b1 : b2;
    } else if (Within(b1, a2, b2)) {
        *high = b1;
        *low = a2;
    } else {
        *low = *high = -1;
    }
}

Rect IntersectRect(Rect r1, Rect r2) {
    Rect out;
    SpanOverlap(&out.left, &out.right, r1.left, r1.right, r2.left, r2.right);
    SpanOverlap(&out.top, &out.bottom, r1.top, r1.bottom, r2.top, r2.bottom);
    // SpanOverlap sets both ends of a disjoint axis to -1, so testing one end per axis is enough.
    if (out.right == -1 || out.top == -1) return Rect{};
    return out;
}

Rect GetClientRect(const Window* w) {
    return Rect{static_cast<s16>(w->rect.left + SideInset(w)), static_cast<s16>(w->rect.top + TopInset(w)),
                static_cast<s16>(w->rect.right - SideInset(w)), static_cast<s16>(w->rect.bottom - BottomInset(w))};
}

Rect RelativeRect(const Window* w, Rect r) {
    return Rect{static_cast<s16>(r.left - w->rect.left), static_cast<s16>(r.top - w->rect.top),
                static_cast<s16>(r.right - w->rect.left), static_cast<s16>(r.bottom - w->rect.top)};
}

Rect ScreenRect() {
    return Rect{0, 0, static_cast<s16>(bios::ScreenWidth() - 1), static_cast<s16>(bios::ScreenHeight() - 1)};
}

// UNCLIPPED lifts only the ancestors' limits; the screen still cuts the result.
Rect ClipToAncestors(const Window* w, Rect r) {
    if (!(w->attributes & UNCLIPPED))
        for (const Window* a = w->parent; a != nullptr; a = a->parent) r = IntersectRect(r, GetClientRect(a));
    return IntersectRect(r, ScreenRect());
}

void AppendChildWindow(Window* w) {
    if (w == nullptr) return;
    Window* p = w->parent;
    if (p != nullptr) {
        if (p->firstChild == nullptr) p->firstChild = w;
        if (p->lastChild != nullptr) p->lastChild->nextSibling = w;
        // Must read lastChild before the next line overwrites it, or w would become its own
        // predecessor.
        w->prevSibling = p->lastChild;
        p->lastChild = w;
    }
    w->nextSibling = nullptr;
}

// Leaves w's own links and parent as they were; only the neighbours and the parent let go of it.
void UnlinkChildWindow(Window* w) {
    if (w == nullptr) return;
    if (w->prevSibling != nullptr) w->prevSibling->nextSibling = w->nextSibling;
    if (w->nextSibling != nullptr) w->nextSibling->prevSibling = w->prevSibling;
    if (Window* p = w->parent) {
        if (p->firstChild == w) p->firstChild = w->nextSibling;
        if (p->lastChild == w) p->lastChild = w->prevSibling;
    }
}

// Raises w among its siblings, then each ancestor among its own, so the whole branch comes to the
// top. A root has no sibling list and ends the loop.
void RaiseWindowChain(Window* w) {
    for (; w != nullptr && w->parent != nullptr; w = w->parent) {
        UnlinkChildWindow(w);
        w->prevSibling = nullptr;
        AppendChildWindow(w);
    }
}

namespace {

// Steps through the siblings of the focus window, wrapping around; returns the first window
// that is not skipped, or nullptr when the walk comes back to the start.
template <typename Step, typename Skip>
Window* StepSiblings(Window* start, Step step, Skip skip) {
    Window* w = start;
    for (;;) {
        w = step(w);
        // A lone window steps to itself, so this also ends the walk for a window without parent or
        // siblings.
        if (w == nullptr || w == start) return nullptr;
        if (!skip(w)) return w;
    }
}

// Goes down the focusChild links, so the focus lands on the innermost window of the branch. A
// closing window is not sent FOCUS.
void FocusAlongChain(Window* candidate) {
    if (candidate == nullptr) return;
    while (candidate->focusChild != nullptr) candidate = candidate->focusChild;
    if (candidate->sizeState != STATE_CLOSING) SendMessage(candidate, FOCUS, TRUE, 0);
}

}  // namespace

void FocusNextWindow() {
    Window* f = Lib().FocusWindow;
    if (f == nullptr) return;
    Window* c = StepSiblings(
        f,
        [](Window* w) {
            if (w->nextSibling) return w->nextSibling;
            return w->parent ? w->parent->firstChild : w;
        },
        [](Window* w) { return w->classId == STATUSBAR || w->classId == MENUBAR || !IsWindowVisible(w); });
    // With no sibling to take the focus, the parent's chain is tried; its focusChild may lead
    // straight back to f.
    FocusAlongChain(c ? c : f->parent);
}

void FocusPreviousWindow() {
    Window* f = Lib().FocusWindow;
    if (f == nullptr) return;
    Window* c = StepSiblings(
        f,
        [](Window* w) {
            if (w->prevSibling) return w->prevSibling;
            return w->parent ? w->parent->lastChild : w;
        },
        [](Window* w) { return w->classId == STATUSBAR || !IsWindowVisible(w); });
    // Menu bars are not skipped in this direction, which is why FocusOffBars has to count them.
    FocusAlongChain(c ? c : f->parent);
}

void FocusOffBars() {
    int menuBarSeen = 0;
    for (;;) {
        Window* f = Lib().FocusWindow;
        if (f == nullptr || (f->classId != MENUBAR && f->classId != STATUSBAR)) return;
        // Meeting a menu bar a second time means the walk has come round without finding another
        // window; going on could loop forever.
        if (f->classId == MENUBAR && ++menuBarSeen == 2) return;
        FocusPreviousWindow();
        if (Lib().FocusWindow == f && f->classId == STATUSBAR) return;  // nothing else to take it
    }
}

}  // namespace textwin
