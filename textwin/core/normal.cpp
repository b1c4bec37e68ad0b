// NormalHandler, the base of every class: showing, hiding, closing, focus, save-under, the
// outline that moves and resizes a window, and the keys and clicks common to all windows.
#include "normal.h"

#include <algorithm>
#include <exception>
#include <new>

#include "bios.h"
#include "keys.h"
#include "message_system.h"
#include "messages.h"
#include "rect.h"
#include "repaint.h"
#include "state.h"
#include "video.h"

namespace textwin {

// One hidden ancestor hides the whole branch, whatever the window's own VISIBLE bit says. A null
// window gives TRUE, because the loop never runs.
s16 IsWindowVisible(const Window* w) {
    for (; w != nullptr; w = w->parent)
        if (!(w->attributes & VISIBLE)) return FALSE;
    return TRUE;
}

// The walk starts at w itself, so a window counts as its own ancestor; ChangeFocus relies on this.
// A null `other` gives FALSE.
s16 HasAncestor(const Window* w, const Window* other) {
    for (; w != nullptr; w = w->parent)
        if (w == other) return TRUE;
    return FALSE;
}

// Stops at the window directly below an APPLICATION window, or at the root when there is none.
// Null gives null.
Window* TopLevelWindow(Window* w) {
    while (w != nullptr && w->parent != nullptr && w->parent->classId != APPLICATION) w = w->parent;
    return w;
}

// Follows the base indexes in ClassTable until one falls outside the table; a class derives from
// itself.
s16 ClassDerivesFrom(const Window* w, s16 classId) {
    for (s16 c = w->classId; c >= 0 && c < CLASS_COUNT; c = ClassTable[c].base)
        if (c == classId) return TRUE;
    return FALSE;
}

// The shadow adds one column on the right and one row below. Save and restore both take their area
// from here, so the rectangle must not change between them.
Rect ScreenUnderRect(const Window* w) {
    Rect r = w->rect;
    if (w->attributes & SHADOWED) {
        ++r.right;
        ++r.bottom;
    }
    return ClipToAncestors(w, r);
}

namespace {
// Corners are inclusive: columns 2 to 5 and rows 1 to 3 make 4 * 3 = 12 cells. The order of the
// corners is checked first, as a negative difference would turn into a huge size_t.
size_t CellCount(Rect r) {
    if (IsEmptyRect(r) || r.right < r.left || r.bottom < r.top) return 0;
    return static_cast<size_t>(r.right - r.left + 1) * static_cast<size_t>(r.bottom - r.top + 1);
}
}  // namespace

void SaveScreenUnder(Window* w) {
    const Rect r = ScreenUnderRect(w);
    ReadVideoState();
    w->savedScreen.assign(CellCount(r), 0);
    // Set even when clipping leaves no cells, so that a repeated SHOW does not save again and the
    // restore still clears the state.
    w->hasSavedScreen = true;
    if (!w->savedScreen.empty()) ReadScreenRect(r, w->savedScreen.data());
}

void RestoreScreenUnder(Window* w) {
    if (!w->hasSavedScreen) return;
    const Rect r = ScreenUnderRect(w);
    // A window whose clipped area changed since the save cannot put the cells back in place.
    if (!w->savedScreen.empty() && CellCount(r) == w->savedScreen.size()) WriteScreenRect(r, w->savedScreen.data());
    w->savedScreen.clear();
    w->savedScreen.shrink_to_fit();
    w->hasSavedScreen = false;
    // The saved cells are what lay under the window when it was shown; windows raised, moved
    // or resized since then are drawn again over them, so that the area shows the stack as
    // it is now. Cells that no window covers keep the saved ones.
    if (CellCount(r) > 0) RepaintRegion(r);
}

// ---- the outline shown while a window moves or resizes

void SaveOutline(Rect r) {
    LibraryState& s = Lib();
    s.outlineSave.clear();
    for (s16 x = r.left; x <= r.right; ++x) s.outlineSave.push_back(ReadScreenCell(x, r.top));
    for (s16 x = r.left; x <= r.right; ++x) s.outlineSave.push_back(ReadScreenCell(x, r.bottom));
    for (s16 y = r.top + 1; y < r.bottom; ++y) {
        s.outlineSave.push_back(ReadScreenCell(r.left, y));
        s.outlineSave.push_back(ReadScreenCell(r.right, y));
    }
    s.outlineSaved = true;
}

// Does nothing when no outline is saved, so callers may call it freely. The place comes from
// DummyWindow.rect, which must still be the rectangle that was saved: change it only after this
// call.
void RestoreOutline() {
    LibraryState& s = Lib();
    if (!s.outlineSaved) return;
    const Rect r = s.DummyWindow.rect;
    size_t i = 0;
    auto put = [&](s16 x, s16 y) {
        if (i < s.outlineSave.size() && x >= 0 && y >= 0) WriteScreenCell(x, y, s.outlineSave[i]);
        // The index advances even for a cell that is skipped, or all later cells would land one
        // place off.
        ++i;
    };
    for (s16 x = r.left; x <= r.right; ++x) put(x, r.top);
    for (s16 x = r.left; x <= r.right; ++x) put(x, r.bottom);
    for (s16 y = r.top + 1; y < r.bottom; ++y) {
        put(r.left, y);
        put(r.right, y);
    }
    s.outlineSave.clear();
    s.outlineSaved = false;
}

namespace {
// The cells must be saved before the border is drawn, or the outline itself would be saved and put
// back later.
void DrawOutline() {
    LibraryState& s = Lib();
    SaveOutline(s.DummyWindow.rect);
    DrawBorder(&s.DummyWindow, nullptr);
}
}  // namespace

// Puts the outline at a new top-left cell with the size of w. MoveOutline calls it again for each
// step, so the old outline is taken off first, while DummyWindow still has its old rectangle. The
// window itself does not move until the button is released.
void StartMoveSize(Window* w, s16 left, s16 top) {
    LibraryState& s = Lib();
    RestoreOutline();
    s.MoveSizeWindow = w;
    Window& d = s.DummyWindow;
    d.rect = Rect{left, top, static_cast<s16>(left + w->width - 1), static_cast<s16>(top + w->height - 1)};
    d.height = w->height;
    d.width = w->width;
    d.parent = w->parent;
    d.attributes = WITH_BORDER | UNCLIPPED | VISIBLE;
    LoadWindowColors(&d);
    DrawOutline();
}

// Moves the bottom-right corner of the outline and leaves the top-left one alone. The limits are
// the screen and, if there is a parent, the inside of its frame.
void SizeOutline(Window* w, s16 x, s16 y) {
    LibraryState& s = Lib();
    s16 maxX = bios::ScreenWidth() - 1, maxY = bios::ScreenHeight() - 1;
    if (Window* p = w->parent) {
        maxX = std::min<s16>(maxX, p->rect.right - SideInset(p));
        maxY = std::min<s16>(maxY, p->rect.bottom - BottomInset(p));
    }
    x = std::min(x, maxX);
    y = std::min(y, maxY);
    // The minimum is applied last, so it wins over the parent's limits. With the window's left at
    // 5, x is at least 15, which makes 11 columns; the row limit makes at least 4 rows.
    x = std::max<s16>(x, w->rect.left + 10);
    y = std::max<s16>(y, w->rect.top + 3);
    // The pointer follows the limited corner, so it does not drift away from the outline.
    SendMessage(nullptr, PLACE_POINTER, x, y);
    if (x == s.LastOutlineX && y == s.LastOutlineY) return;
    RestoreOutline();
    Window& d = s.DummyWindow;
    d.rect.right = x;
    d.rect.bottom = y;
    d.width = d.rect.right - d.rect.left + 1;
    d.height = d.rect.bottom - d.rect.top + 1;
    s.LastOutlineX = x;
    s.LastOutlineY = y;
    DrawOutline();
}

// Ends a move or resize without applying it; BUTTON_UP posts the new place itself before calling
// this. Both grabs are dropped here, also after a mouse drag, which took only the mouse.
void EndMoveSize() {
    LibraryState& s = Lib();
    s.LastOutlineX = s.LastOutlineY = -1;
    s.GrabOffset = 0;
    SendMessage(&s.DummyWindow, DROP_MOUSE, TRUE, 0);
    SendMessage(&s.DummyWindow, DROP_KEYBOARD, TRUE, 0);
    RestoreOutline();
    s.Moving = s.Sizing = FALSE;
    s.MoveSizeWindow = nullptr;
}

namespace {

bool MoveOrSizeRunning() {
    return Lib().Moving || Lib().Sizing;
}

// Takes a pointer position and works out the window's new left column and top row. GrabOffset is
// how far into the title row the drag began: grabbed at column 7, a pointer at x = 30 puts the
// left edge at 23.
void MoveOutline(Window* w, s16 x, s16 y) {
    LibraryState& s = Lib();
    s16 minL = 0, maxL = bios::ScreenWidth() - 2, minT = 0, maxT = bios::ScreenHeight() - 2;
    if (Window* p = w->parent; p != nullptr && !(w->attributes & UNCLIPPED)) {
        minL = p->rect.left + SideInset(p);
        maxL = p->rect.right - SideInset(p);
        minT = p->rect.top + TopInset(p);
        maxT = p->rect.bottom - BottomInset(p);
    }
    s16 left = x - s.GrabOffset, top = y;
    if (left < minL || left > maxL || top < minT || top > maxT) {
        // std::clamp requires that the upper limit is not below the lower one; the std::max keeps
        // that true in a parent too small for its own insets.
        left = std::clamp(left, minL, std::max(minL, maxL));
        top = std::clamp(top, minT, std::max(minT, maxT));
        // GrabOffset is added back so that the pointer stays on the title cell where it took hold.
        SendMessage(nullptr, PLACE_POINTER, left + s.GrabOffset, top);
    }
    if (left == s.LastOutlineX && top == s.LastOutlineY) return;
    s.LastOutlineX = left;
    s.LastOutlineY = top;
    StartMoveSize(w, left, top);
}

void BeginMouseMoveSize(Window* w) {
    SendMessage(w, GRAB_MOUSE, TRUE, ToParam(&Lib().DummyWindow));
    StartMoveSize(w, w->rect.left, w->rect.top);
}

// The pointer goes to the corner that the arrow keys will push: bottom right for sizing, top left
// for moving. EndMoveSize leaves GrabOffset at 0, so in a keyboard move the pointer column is the
// left edge itself.
void BeginKeyboardMoveSize(Window* w, bool sizing) {
    LibraryState& s = Lib();
    SendMessage(w, GRAB_MOUSE, TRUE, ToParam(&s.DummyWindow));
    SendMessage(w, GRAB_KEYBOARD, TRUE, ToParam(&s.DummyWindow));
    if (sizing) {
        SendMessage(nullptr, PLACE_POINTER, w->rect.right, w->rect.bottom);
        s.Sizing = TRUE;
    } else {
        SendMessage(nullptr, PLACE_POINTER, w->rect.left, w->rect.top);
        s.Moving = TRUE;
    }
    StartMoveSize(w, w->rect.left, w->rect.top);
}

void OpenSystemMenu(Window* w) {
    if (Lib().hooks.openSystemMenu) Lib().hooks.openSystemMenu(w);
}

// Returns true when the key is used up; on false NormalHandler passes it to the parent. During a
// move or resize every key is used up, so none reaches the parent.
bool NormalKey(Window* w, u16 key, s16 shift) {
    LibraryState& s = Lib();
    if (MoveOrSizeRunning()) {
        const Rect o = s.DummyWindow.rect;
        s16 x = s.Moving ? o.left : o.right, y = s.Moving ? o.top : o.bottom;
        switch (key) {
            // Enter takes the same path as a released mouse button, which posts the new place. Esc
            // ends without posting, so the window stays as it was.
            case KEY_ENTER: SendMessage(w, BUTTON_UP, x, y); return true;
            case KEY_ESC: EndMoveSize(); return true;
            case KEY_UP:
                if (y > 0) --y;
                break;
            case KEY_DOWN:
                if (y < bios::ScreenHeight() - 1) ++y;
                break;
            case KEY_LEFT:
                if (x > 0) --x;
                break;
            case KEY_RIGHT:
                if (x < bios::ScreenWidth() - 1) ++x;
                break;
            default: return true;
        }
        SendMessage(nullptr, PLACE_POINTER, x, y);
        // Arrow keys act as mouse moves, so the limits in MoveOutline and SizeOutline hold for
        // them too.
        SendMessage(w, MOUSE_MOVE, x, y);
        return true;
    }
    switch (key) {
        case ' ':
            if ((shift & SHIFT_ALT) && (w->attributes & WITH_TITLE) && (w->attributes & WITH_CONTROL_BOX))
                OpenSystemMenu(w);
            return true;
        case KEY_F1: SendMessage(w, COMMAND, ID_HELP, 0); return true;
        case KEY_CTRL_F4:
            if (!(w->attributes & WITH_CONTROL_BOX)) return false;
            // w may be gone after CLOSE, so nothing here touches it again. Returning true also
            // keeps NormalHandler from reading w->parent.
            SendMessage(w, CLOSE, 0, 0);
            FocusOffBars();
            return true;
        default: return false;
    }
}

void NormalCommand(Window* w, Param id) {
    switch (id) {
        case ID_SYSMOVE: BeginKeyboardMoveSize(w, false); break;
        case ID_SYSSIZE: BeginKeyboardMoveSize(w, true); break;
        case ID_SYSCLOSE:
            SendMessage(w, CLOSE, 0, 0);
            FocusOffBars();
            break;
        case ID_HELP:
            if (Lib().hooks.showHelpTopic) Lib().hooks.showHelpTopic(w, ClassNames[w->classId]);
            break;
        default: break;
    }
}

// Works in cells relative to the window's corner. In a window 20 wide, column 2 of the top row is
// the control box, column 18 the size box, and column 19 of the bottom row the corner for
// resizing. The control box and size box are tested before dragging, since they lie in the same
// row.
void NormalLeftDown(Window* w, s16 x, s16 y) {
    LibraryState& s = Lib();
    if (MoveOrSizeRunning()) return;
    const s16 dx = x - w->rect.left, dy = y - w->rect.top;
    if (dx == 2 && dy == 0 && (w->attributes & WITH_CONTROL_BOX)) {
        OpenSystemMenu(w);
        return;
    }
    if (dy == 0 && dx >= 0 && dx < w->width) {
        if ((w->attributes & WITH_SIZE_BOX) && (w->attributes & WITH_TITLE) && dx == w->width - 2) {
            if (w->sizeState != STATE_RESTORED) SendMessage(w, RESTORE_SIZE, 0, 0);
            return;
        }
        if (w->attributes & DRAGGABLE) {
            s.Moving = TRUE;
            s.LastOutlineX = dx;
            s.LastOutlineY = 0;
            // The column inside the title row is kept for MoveOutline, so that the window does not
            // jump its left edge to the pointer.
            s.GrabOffset = dx;
            BeginMouseMoveSize(w);
        }
        return;
    }
    if (dx == w->width - 1 && dy == w->height - 1 && (w->attributes & RESIZABLE)) {
        s.Sizing = TRUE;
        BeginMouseMoveSize(w);
    }
}

// Under a hidden parent nothing happens, and VISIBLE is not set either. Otherwise the window is
// painted before its children, so that they end up on top of it.
void NormalShow(Window* w, Param p1, Param p2) {
    if (w->parent != nullptr && !IsWindowVisible(w->parent)) return;
    // Must run before painting, while the screen still shows what lies beneath. A window that is
    // already shown can get SHOW again from ChangeFocus; hasSavedScreen then keeps its own image
    // from replacing the saved cells.
    if ((w->attributes & SAVES_UNDER) && !w->hasSavedScreen) SaveScreenUnder(w);
    w->attributes |= VISIBLE;
    SendMessage(w, PAINT_CLIENT, 0, TRUE);
    SendMessage(w, PAINT_FRAME, 0, 0);
    for (Window* c = w->firstChild; c != nullptr;) {
        // The next sibling is read first, in case handling SHOW changes the child's links.
        Window* next = c->nextSibling;
        if (c->sizeState != STATE_CLOSING) SendMessage(c, SHOW, p1, p2);
        c = next;
    }
}

// Children keep their VISIBLE bits; they count as hidden through IsWindowVisible. The bit is
// cleared before the restore, because that also repaints the region and this window must not count
// as visible then.
void NormalHide(Window* w) {
    if (!IsWindowVisible(w)) return;
    w->attributes &= ~VISIBLE;
    if (w->attributes & SAVES_UNDER) RestoreScreenUnder(w);
}

// A window without a saved screen leaves its image when hidden; one that moves or changes
// size has the place it left drawn again from the windows under it.
void RepaintPlaceLeft(const Window* w, const std::optional<Rect>& left) {
    if (left && !(w->attributes & SAVES_UNDER)) RepaintRegion(*left);
}

// Hides, changes the rectangles, repaints the place left, then shows. HIDE must come before the
// change, because RestoreScreenUnder finds its area from the current rectangle.
void NormalMoveTo(Window* w, s16 left, s16 top) {
    if (w->rect.left == left && w->rect.top == top) return;
    const bool wasVisible = IsWindowVisible(w);
    const std::optional<Rect> before = StackExtent(w);
    if (wasVisible) SendMessage(w, HIDE, 0, 0);
    const s16 dx = left - w->rect.left, dy = top - w->rect.top;
    w->rect = Rect{left, top, static_cast<s16>(left + w->width - 1), static_cast<s16>(top + w->height - 1)};
    // Only a window in the restored state updates restoredRect, so in other states the place to
    // return to is kept.
    if (w->sizeState == STATE_RESTORED) w->restoredRect = w->rect;
    // Children move by the same distance: if the parent goes from column 10 to 13, a child at 12
    // goes to 15. A visible parent is hidden by now, so the children do not repaint one by one;
    // the SHOW below draws them all.
    for (Window* c = w->firstChild; c != nullptr; c = c->nextSibling)
        SendMessage(c, MOVE_TO, c->rect.left + dx, c->rect.top + dy);
    if (wasVisible) {
        RepaintPlaceLeft(w, before);
        SendMessage(w, SHOW, 0, 0);
    }
}

// Same order of steps as NormalMoveTo, but the top-left cell stays and children are not moved.
void NormalResize(Window* w, s16 right, s16 bottom) {
    if (w->rect.right == right && w->rect.bottom == bottom) return;
    // A request that reaches the window after it moved may name a corner above or left of
    // its top-left cell; a window of no cells is refused.
    if (right < w->rect.left || bottom < w->rect.top) return;
    const bool wasVisible = IsWindowVisible(w);
    const std::optional<Rect> before = StackExtent(w);
    if (wasVisible) SendMessage(w, HIDE, 0, 0);
    w->rect.right = right;
    w->rect.bottom = bottom;
    // Corners are inclusive, so the size is the difference plus one: left 10 and right 19 make 10
    // columns.
    w->height = bottom - w->rect.top + 1;
    w->width = right - w->rect.left + 1;
    if (w->sizeState == STATE_RESTORED) w->restoredRect = w->rect;
    if (wasVisible) {
        RepaintPlaceLeft(w, before);
        SendMessage(w, SHOW, 0, 0);
    }
}

// A clipped window can be hit only where it lies inside the client area of every ancestor; an
// UNCLIPPED one anywhere in its own rectangle.
s16 NormalHitTest(const Window* w, s16 x, s16 y) {
    Rect r = w->rect;
    if (!(w->attributes & UNCLIPPED))
        for (const Window* a = w->parent; a != nullptr; a = a->parent) r = IntersectRect(r, GetClientRect(a));
    return (!IsEmptyRect(r) && InsideRect(x, y, r)) ? TRUE : FALSE;
}

// The child of `ancestor` on the path down to `w` (w itself when ancestor is its parent).
Window* ChildOnPath(Window* ancestor, Window* w) {
    Window* c = w;
    while (c != nullptr && c->parent != ancestor) c = c->parent;
    return c;
}

Window* TreeRoot(Window* w) {
    while (w->parent != nullptr) w = w->parent;
    return w;
}

// Finds the nearest one, which may be a or b itself. Null when the two are in different trees.
Window* CommonAncestor(Window* a, Window* b) {
    for (Window* x = a; x != nullptr; x = x->parent)
        if (HasAncestor(b, x)) return x;
    return nullptr;
}

bool RectsMeet(Rect a, Rect b) {
    return !IsEmptyRect(IntersectRect(a, b));
}

}  // namespace

// Gives or takes the focus, raises the chain of w and redraws as little as it can. The steps are:
// record the focus path, choose what may need drawing, tell the old holder, raise, draw. Giving
// focus to null or to the present holder does nothing; a window that does not have the focus
// cannot drop it.
void ChangeFocus(Window* w, s16 take) {
    LibraryState& s = Lib();
    if (!take) {
        if (w != nullptr && w == s.FocusWindow) {
            // Cleared before the message, so that the frame is painted while the window no longer
            // has the focus.
            s.FocusWindow = nullptr;
            SendMessage(w, PAINT_FRAME, 0, 0);
        }
        return;
    }
    if (w == nullptr || w == s.FocusWindow) return;

    // Each ancestor remembers the child that leads to w. The loop after it clears the old path
    // from w downward, so the recorded path ends at w.
    for (Window* c = w; c->parent != nullptr; c = c->parent) c->parent->focusChild = c;
    for (Window* c = w; c != nullptr;) {
        Window* next = c->focusChild;
        c->focusChild = nullptr;
        c = next;
    }

    // f is the present holder, a the top of the branch to draw and x the branch that loses the
    // focus. If f lies in child A and w in child B of the same parent, a is B and x is A.
    Window* f = s.FocusWindow;
    Window* a = nullptr;
    Window* x = nullptr;
    if (f == nullptr) {
        a = w;
    } else if (HasAncestor(w, f)) {
        a = ChildOnPath(f, w);
        x = f;
    } else if (HasAncestor(f, w)) {
        a = TreeRoot(w);
        x = ChildOnPath(w, f);
    } else {
        Window* l = CommonAncestor(f, w);
        a = l ? ChildOnPath(l, w) : TreeRoot(w);
        x = l ? ChildOnPath(l, f) : TreeRoot(f);
    }
    // With x null the test for separate rectangles further down is skipped, so a stays chosen.
    if (x != nullptr && (x->attributes & SAVES_UNDER)) x = nullptr;
    // A window on the chain that holds the mouse or keyboard becomes the branch to draw. The walk
    // stops at f when f is above w, as the old holder's part of the chain does not count.
    const bool focusAbove = f != nullptr && HasAncestor(w, f);
    for (Window* c = w; c != nullptr && !(focusAbove && c == f); c = c->parent) {
        if (c == s.MouseCaptureWindow || c == s.KeyboardCaptureWindow) {
            a = c;
            x = nullptr;
            break;
        }
    }

    // The highest window on the chain that a later sibling overlaps: raising it uncovers it,
    // so it must be drawn again even when it saves the screen under it.
    Window* covered = nullptr;
    // Must run before RaiseWindowChain, which changes the sibling order tested here. The walk goes
    // upward and later finds replace earlier ones, so the highest window remains; the break leaves
    // only the sibling loop.
    for (Window* c = w; c->parent != nullptr; c = c->parent) {
        const std::optional<Rect> extent = StackExtent(c);
        if (!extent) continue;
        for (const Window* above = c->nextSibling; above != nullptr; above = above->nextSibling) {
            const std::optional<Rect> other = StackExtent(above);
            if (other && RectsShareCell(*extent, *other)) {
                covered = c;
                break;
            }
        }
    }

    // Sent while f is still FocusWindow. After the next line its FALSE branch would find that f
    // has no focus and would not repaint the frame.
    if (f != nullptr) SendMessage(f, FOCUS, FALSE, 0);
    s.FocusWindow = w;

    // When the two branches do not touch, w needs a full redraw only if some other child of the
    // main window meets it. If none does, a is dropped.
    if (x != nullptr && IsWindowVisible(w) && a != nullptr && !RectsMeet(a->rect, x->rect)) {
        bool found = false;
        if (s.MainWindow != nullptr)
            for (Window* c = s.MainWindow->firstChild; c != nullptr && !found; c = c->nextSibling)
                if (!HasAncestor(w, c) && RectsMeet(c->rect, w->rect)) found = true;
        if (!found) a = nullptr;
    }

    RaiseWindowChain(w);

    // A visible window that saves the screen under it is not shown again for the focus alone. A
    // covered window replaces the choice when it is the same window or higher up, since SHOW goes
    // down to the children. With nothing chosen, only the frame of w is painted.
    Window* shown = (a != nullptr && (!IsWindowVisible(a) || !(a->attributes & SAVES_UNDER))) ? a : nullptr;
    if (covered != nullptr && (shown == nullptr || HasAncestor(shown, covered))) shown = covered;
    if (shown != nullptr)
        SendMessage(shown, SHOW, 0, 0);
    else
        SendMessage(w, PAINT_FRAME, 0, 0);
}

// Closes the children first, then gives up grabs and focus, unlinks the window and frees its
// record. w must not be used after this returns or throws.
void NormalClose(Window* w) {
    LibraryState& s = Lib();
    // A close runs to its end: memory that runs out on the way (a repaint) is passed on after
    // the window is gone, not left half closed.
    std::exception_ptr shortage;
    // Runs one step and keeps the first bad_alloc for the end; any other exception passes straight
    // through.
    auto step = [&shortage](auto&& f) {
        try {
            f();
        } catch (const std::bad_alloc&) {
            if (!shortage) shortage = std::current_exception();
        }
    };
    w->sizeState = STATE_CLOSING;
    // Hiding the parent first makes all its children count as hidden, so closing them does not
    // repaint each one.
    step([&] { SendMessage(w, HIDE, 0, 0); });
    while (Window* c = w->lastChild) {
        // The focus is handed to the parent directly, without messages, so that the closing child
        // does not go looking for another window to take it.
        if (c == s.FocusWindow) s.FocusWindow = w;
        // c may be freed by this call, so afterwards its address is only compared. If it is still
        // the last child, it is closed directly, which unlinks it and lets the loop end.
        step([&] { SendMessage(c, CLOSE, 0, 0); });
        // A child whose handler refused to close is closed all the same: the parent goes.
        if (w->lastChild == c) step([&] { NormalClose(c); });
    }
    if (w->priorClockHolder != nullptr) step([&] { SendMessage(w, DROP_CLOCK, 0, 0); });
    if (w->priorMouseHolder != nullptr) step([&] { SendMessage(w, DROP_MOUSE, 0, 0); });
    if (w->priorKeyboardHolder != nullptr) step([&] { SendMessage(w, DROP_KEYBOARD, 0, 0); });
    // Runs while w is still linked in the tree. If no other window took the focus, it is cleared
    // after unlinking, so that FocusWindow never points to a freed record.
    if (w == s.FocusWindow) step([] { FocusPreviousWindow(); });
    UnlinkChildWindow(w);
    if (w == s.FocusWindow) s.FocusWindow = nullptr;
    FreeWindowRecord(w);
    if (shortage) std::rethrow_exception(shortage);
}

// Messages it does not know return TRUE and have no effect.
s16 NormalHandler(Window* w, u16 message, Param p1, Param p2) {
    LibraryState& s = Lib();
    switch (message) {
        case COMMAND: NormalCommand(w, p1); return TRUE;
        case CREATED:
            AppendChildWindow(w);
            // Without a mouse the scroll bars are taken off.
            if (!SendMessage(nullptr, MOUSE_PRESENT, 0, 0)) w->attributes &= ~(WITH_VSCROLL | WITH_HSCROLL);
            // A window created visible saves the screen now, before its first painting; the later
            // SHOW finds hasSavedScreen set and does not save again.
            if ((w->attributes & SAVES_UNDER) && IsWindowVisible(w)) SaveScreenUnder(w);
            return TRUE;
        case SHOW: NormalShow(w, p1, p2); return TRUE;
        case HIDE: NormalHide(w); return TRUE;
        case CLOSE: NormalClose(w); return TRUE;
        case FOCUS: ChangeFocus(w, static_cast<s16>(p1)); return TRUE;
        case PAINT_CLIENT:
            if (IsWindowVisible(w)) FillClientArea(w, FromParam<Rect>(p1), ' ');
            return TRUE;
        case PAINT_FRAME:
            if (IsWindowVisible(w)) {
                if (w->attributes & WITH_BORDER)
                    DrawBorder(w, FromParam<Rect>(p1));
                else if (w->attributes & WITH_TITLE)
                    DrawTitleBar(w, FromParam<Rect>(p1));
            }
            return TRUE;
        case MOVE_TO: NormalMoveTo(w, static_cast<s16>(p1), static_cast<s16>(p2)); return TRUE;
        case RESIZE: NormalResize(w, static_cast<s16>(p1), static_cast<s16>(p2)); return TRUE;
        case HIT_TEST: return NormalHitTest(w, static_cast<s16>(p1), static_cast<s16>(p2));
        case KEY_PRESS:
            // Unused keys go up one parent at a time and end at the root.
            if (!NormalKey(w, static_cast<u16>(p1), static_cast<s16>(p2)) && w->parent != nullptr)
                PostMessage(w->parent, KEY_PRESS, p1, p2);
            return TRUE;
        case SHIFT_STATE:
        case STATUS_TEXT:
            if (w->parent != nullptr) PostMessage(w->parent, message, p1, p2);
            return TRUE;
        case LEFT_DOWN: NormalLeftDown(w, static_cast<s16>(p1), static_cast<s16>(p2)); return TRUE;
        case LEFT_DOUBLE:
            if (!MoveOrSizeRunning() && (w->attributes & WITH_CONTROL_BOX) && p1 - w->rect.left == 2 &&
                p2 == w->rect.top) {
                // Posted rather than sent, so the window is not closed in the middle of handling
                // its own click.
                PostMessage(w, CLOSE, 0, 0);
                FocusOffBars();
            }
            return TRUE;
        case MOUSE_MOVE:
            if (s.Moving)
                MoveOutline(w, static_cast<s16>(p1), static_cast<s16>(p2));
            else if (s.Sizing)
                SizeOutline(w, static_cast<s16>(p1), static_cast<s16>(p2));
            return TRUE;
        case BUTTON_UP:
            if (MoveOrSizeRunning()) {
                // The flags tell which corner to post, so they must be read before EndMoveSize
                // clears them. The posted message is handled after the outline has been taken off
                // the screen.
                const Rect o = s.DummyWindow.rect;
                if (s.Moving)
                    PostMessage(w, MOVE_TO, o.left, o.top);
                else
                    PostMessage(w, RESIZE, o.right, o.bottom);
                EndMoveSize();
            }
            return TRUE;
        case SHOW_HELP: return s.hooks.showHelpTopic ? s.hooks.showHelpTopic(w, FromParam<const char>(p1)) : TRUE;
        default: return TRUE;
    }
}

bool MovingOrSizing() {
    return Lib().Moving || Lib().Sizing;
}

}  // namespace textwin
