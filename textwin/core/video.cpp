// Screen output into the cell buffer. Outside overlap-testing mode a window writes anywhere
// its ancestors show it; in overlap-testing mode every cell is tested against later siblings.
// While a region is repainted from the window stack, every write is cut to that region.
#include "video.h"

#include <algorithm>

#include "bios.h"
#include "mouse.h"
#include "normal.h"
#include "rect.h"
#include "state.h"

namespace textwin {

// Moves characters and attributes between windows and the screen cells, deciding on the way which
// cells a window may touch. Single characters go through IsCellVisible; strings are first built as
// a run of cells, then cut to one visible stretch and written at once. Colours, the repaint area
// and the overlap counter come from the library state, so callers set them before writing. Screen
// access is bracketed by hiding and showing the mouse pointer.
void ReadVideoState() {
    LibraryState& s = Lib();
    s.VideoMode = 3;
    s.VideoPage = 0;
    s.VideoSegment = 0xB800;
    s.SnowWait = FALSE;  // the stand-in is a VGA: never snowy
}

// Stores the cells row by row, so the buffer needs width times height entries; 0..3 by 0..1 takes
// 8. The pointer is hidden to keep it out of the saved cells.
void ReadScreenRect(Rect r, u16* cells) {
    HideMousePointer();
    for (s16 y = r.top; y <= r.bottom; ++y)
        for (s16 x = r.left; x <= r.right; ++x) *cells++ = bios::ReadCell(x, y);
    ShowMousePointer();
}

// Expects the row order ReadScreenRect stores and makes no visibility test.
void WriteScreenRect(Rect r, const u16* cells) {
    HideMousePointer();
    for (s16 y = r.top; y <= r.bottom; ++y)
        for (s16 x = r.left; x <= r.right; ++x) bios::WriteCell(x, y, *cells++);
    ShowMousePointer();
}

u16 ReadScreenCell(s16 x, s16 y) {
    return bios::ReadCell(x, y);
}

void WriteScreenCell(s16 x, s16 y, u16 cell) {
    if (x >= bios::ScreenWidth() || y >= bios::ScreenHeight()) return;
    HideMousePointer();
    bios::WriteCell(x, y, cell);
    ShowMousePointer();
}

namespace {

Rect ClipByAllAncestors(const Window* w, Rect r) {
    for (const Window* a = w->parent; a != nullptr && !IsEmptyRect(r); a = a->parent)
        r = IntersectRect(r, GetClientRect(a));
    return r;
}

}  // namespace

// Takes window-relative coordinates; x equal to the width is the shadow column. Hidden ancestors
// hide the cell too, unless w is UNCLIPPED.
s16 IsCellVisible(const Window* w, s16 x, s16 y) {
    const s16 sx = w->rect.left + x, sy = w->rect.top + y;
    if (!(w->attributes & VISIBLE)) return FALSE;
    if (!(w->attributes & UNCLIPPED))
        for (const Window* a = w->parent; a != nullptr; a = a->parent)
            if (!(a->attributes & VISIBLE) || !InsideRect(sx, sy, GetClientRect(a))) return FALSE;
    const LibraryState& state = Lib();
    if (state.Repainting) {
        // Windows above paint later in the same pass: only the area being repainted counts.
        return (InsideRect(sx, sy, state.RepaintArea) && sx < bios::ScreenWidth() && sy < bios::ScreenHeight()) ? TRUE
                                                                                                                : FALSE;
    }
    // Later siblings lie above w, so one that covers the cell hides it.
    for (const Window* s = w->nextSibling; s != nullptr; s = s->nextSibling) {
        if (!(s->attributes & VISIBLE)) continue;
        Rect r = s->rect;
        // A shadow covers one more column and row, and those cells belong to the sibling as well.
        if (s->attributes & SHADOWED) {
            ++r.right;
            ++r.bottom;
        }
        // A sibling hides only what its own ancestors let it show.
        if (!(s->attributes & UNCLIPPED)) r = ClipByAllAncestors(s, r);
        if (!IsEmptyRect(r) && InsideRect(sx, sy, r)) return FALSE;
    }
    return (sx < bios::ScreenWidth() && sy < bios::ScreenHeight()) ? TRUE : FALSE;
}

void WindowPutChar(Window* w, char c, s16 x, s16 y) {
    if (!IsCellVisible(w, x, y)) return;
    const LibraryState& s = Lib();
    WriteScreenCell(
        w->rect.left + x, w->rect.top + y,
        static_cast<u16>(MakeAttribute(s.TextForeground, s.TextBackground) << 8 | static_cast<unsigned char>(c)));
}

void WindowPutString(Window* w, const char* text, s16 x, s16 y) {
    LibraryState& s = Lib();
    const s16 sx = w->rect.left + x, sy = w->rect.top + y;
    const s16 screenW = bios::ScreenWidth();
    if (sx >= screenW || sy >= bios::ScreenHeight() || !IsWindowVisible(w)) return;

    const s16 fg0 = s.TextForeground, bg0 = s.TextBackground;
    s16 fg = fg0, bg = bg0;
    std::vector<u16> run;
    s16 column = x;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == MARKUP_COLOR) {
            // A marker cut short by the string's end changes nothing.
            if (p[1] == 0 || p[2] == 0) break;
            fg = p[1] & 0x7F;
            bg = p[2] & 0x7F;
            p += 2;
            continue;
        }
        if (*p == MARKUP_RESET) {
            fg = fg0;
            bg = bg0;
            continue;
        }
        const unsigned char ch = (*p == TAB_BYTE || *p == TAB_FILL) ? ' ' : *p;
        u16 cell = static_cast<u16>(MakeAttribute(fg, bg) << 8 | ch);
        // A covered cell takes what the screen already shows there, so the run can be written in
        // one piece without damaging the window above.
        if (s.OverlapTesting && !IsCellVisible(w, column, y)) cell = bios::ReadCell(w->rect.left + column, sy);
        run.push_back(cell);
        ++column;
    }
    s.TextForeground = fg0;
    s.TextBackground = bg0;

    int first = 0, last = static_cast<int>(run.size()) - 1;  // run indexes, screen column sx + i
    // With sx 70, 15 cells and an 80-column screen, last drops from 14 to 9, which is column 79.
    if (sx + last >= screenW) last = screenW - 1 - sx;
    // In overlap mode IsCellVisible has already checked the ancestors for each cell; here one
    // rectangle does it for the whole run.
    if (!s.OverlapTesting && !(w->attributes & UNCLIPPED)) {
        Rect clip = w->rect;
        for (const Window* a = w->parent; a != nullptr; a = a->parent) {
            if (!(a->attributes & VISIBLE)) {
                // An end of -1 lies before any possible first, so nothing is written.
                last = -1;
                break;
            }
            clip = IntersectRect(clip, GetClientRect(a));
        }
        if (IsEmptyRect(clip) || sy < clip.top || sy > clip.bottom) last = -1;
        first = std::max(first, clip.left - sx);
        last = std::min(last, clip.right - sx);
    }
    // Applies in both modes, and to UNCLIPPED windows too.
    if (s.Repainting) {
        const Rect& area = s.RepaintArea;
        if (sy < area.top || sy > area.bottom) return;
        first = std::max(first, area.left - sx);
        last = std::min(last, area.right - sx);
    }
    // For a window partly off the left edge: sx -3 skips three cells and starts at column 0.
    first = std::max(first, -static_cast<int>(sx));
    if (first > last) return;
    HideMousePointer();
    bios::WriteRun(static_cast<s16>(sx + first), sy, run.data() + first, last - first + 1);
    ShowMousePointer();
}

void ScrollScreenRect(Window* w, Rect r, s16 up) {
    // A single row has nothing to scroll and is left as it is.
    if (r.top == r.bottom) return;
    HideMousePointer();
    bios::ScrollRect(r, up != 0,
                     static_cast<u8>(MakeAttribute(w->colors[STANDARD_COLOR].fg, w->colors[STANDARD_COLOR].bg)));
    ShowMousePointer();
}

// A counter rather than a flag, so scopes can nest; a scope made with false changes nothing.
OverlapTestingScope::OverlapTestingScope(bool on) : on_(on) {
    if (on_) ++Lib().OverlapTesting;
}
OverlapTestingScope::~OverlapTestingScope() {
    // The counter may have been zeroed by ResetLibrary while the scope was open; it must not go
    // below zero.
    if (on_ && Lib().OverlapTesting > 0) --Lib().OverlapTesting;
}

}  // namespace textwin
