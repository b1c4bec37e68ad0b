// The TEXTBOX class's text model (one buffer of lines and its line table), scrolling by keys and
// messages, the scroll bars and their thumbs, and the drawing of lines with a marked block.
#include "textbox.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "classes.h"
#include "keys.h"
#include "message_system.h"
#include "messages.h"
#include "normal.h"
#include "rect.h"
#include "state.h"
#include "video.h"

namespace textwin {

namespace {

// Keeps a window's text in one buffer, with '\n' between lines, and derives lineOffsets, lineCount
// and widestLine from it. Edits change the bytes and then rebuild that table, so an offset or view
// taken before an edit must not be used after it. Scrolling changes topLine and leftColumn, from
// which the thumbs are computed; dragging works the other way and sets them when the button is
// released. Painting runs from PaintClient through DrawTextLine to LineImage, which cuts a line to
// its visible cells.
constexpr u8 TRACK_GLYPH = 0xB0;
constexpr u8 THUMB_GLYPH = 0xB2;
constexpr std::size_t LINE_TABLE_STEP = 100;

bool HasBuffer(const Window* w) {
    return w->hasText && !w->textBuffer.empty();
}

// Makes the buffer hold at least `bytes` bytes, zero-filled beyond what it held.
void GrowBuffer(Window* w, std::size_t bytes) {
    if (w->textBuffer.size() < bytes) w->textBuffer.resize(bytes, '\0');
    w->hasText = true;
}

void Repaint(Window* w) {
    SendMessage(w, PAINT_CLIENT, 0, 0);
}

// One offset of 0 stays in the table although lineCount is 0, just as BuildLineTable leaves it for
// an empty text. Nothing is repainted here.
void ClearText(Window* w) {
    w->textBuffer.clear();
    w->textBuffer.shrink_to_fit();
    w->hasText = false;
    w->bufferSize = 0;
    w->lineCount = w->widestLine = w->leftColumn = w->topLine = 0;
    w->markBeginLine = w->markBeginColumn = w->markEndLine = w->markEndColumn = 0;
    w->lineOffsets.assign(1, 0);
}

void InsertLine(Window* w, std::string_view text, s16 n) {
    const u16 oldLength = TextLength(w);
    const s16 oldCount = w->lineCount;
    // A text that would pass the limit changes nothing at all.
    if (!AppendTextLine(w, text)) return;
    if (n >= oldCount) return;  // appended at the end already
    // Taken after the append, which may have moved the buffer.
    char* buffer = w->textBuffer.data();
    // The lines before the old end start where they did before the append.
    const std::size_t lineStart = w->lineOffsets[static_cast<std::size_t>(n)];
    const std::size_t moved = text.size() + 1;
    // The ranges can overlap, so memmove is needed, and it must run before the new text is written
    // over the old place.
    std::memmove(buffer + lineStart + moved, buffer + lineStart, oldLength - lineStart);
    std::memcpy(buffer + lineStart, text.data(), text.size());
    buffer[lineStart + text.size()] = '\n';
    BuildLineTable(w);
}

void RemoveLine(Window* w, s16 n) {
    if (!HasBuffer(w) || n < 0 || n >= w->lineCount) return;
    char* buffer = w->textBuffer.data();
    const std::size_t start = w->lineOffsets[static_cast<std::size_t>(n)];
    // The last line has no following offset to move from, so the text is cut at its start.
    if (n == w->lineCount - 1) {
        buffer[start] = '\0';
    } else {
        const std::size_t next = w->lineOffsets[static_cast<std::size_t>(n + 1)];
        const std::size_t length = TextLength(w);
        std::memmove(buffer + start, buffer + next, length - next + 1);
    }
    BuildLineTable(w);
}

void ReplaceText(Window* w, std::string_view text) {
    // Sent as a message so that a derived class resets its own state too; a list box drops its
    // selection. It frees the buffer, so text must not point into it.
    SendMessage(w, CLEAR_LINES, 0, 0);
    // A longer text is cut to the limit here, whereas AppendTextLine refuses it.
    const std::size_t length = std::min<std::size_t>(text.size(), TEXT_LIMIT_BYTES);
    w->bufferSize = static_cast<u16>(length + 1);
    w->textBuffer.assign(length + 3, '\0');
    w->hasText = true;
    std::memcpy(w->textBuffer.data(), text.data(), length);
    BuildLineTable(w);
}

// The vertical and horizontal figures for the thumbs.
struct Axis {
    // Track is the number of cells between the arrows, hidden the lines or columns that do not
    // fit, and offset the first one shown. Hidden is negative when everything fits with room to
    // spare.
    s16 track, hidden, offset;
    // Forces the thumb to the end of the track, which the whole-number division in OffsetToThumb
    // may miss.
    bool endInView;
};
Axis VerticalAxis(const Window* w) {
    const s16 client = ClientHeight(w);
    return {static_cast<s16>(client - 2), static_cast<s16>(w->lineCount - client), w->topLine,
            w->topLine + client >= w->lineCount};
}
Axis HorizontalAxis(const Window* w) {
    const s16 client = ClientWidth(w);
    return {static_cast<s16>(client - 2), static_cast<s16>(w->widestLine - client), w->leftColumn,
            w->leftColumn + client >= w->widestLine};
}
s16 ThumbOf(const Axis& a) {
    return OffsetToThumb(a.track, a.hidden, a.offset, a.endInView);
}

void UseFrameColors(const Window* w) {
    Lib().TextForeground = w->colors[FRAME_COLOR].fg;
    Lib().TextBackground = w->colors[FRAME_COLOR].bg;
}

// Thumb positions count from 1 and the arrow stands on row 1, so position 1 is drawn on row 2. The
// old cell is turned back into track before vThumb takes the new value.
void MoveVerticalThumb(Window* w, s16 to) {
    if (to == w->vThumb) return;
    UseFrameColors(w);
    WindowPutChar(w, static_cast<char>(TRACK_GLYPH), static_cast<s16>(w->width - 1), static_cast<s16>(w->vThumb + 1));
    WindowPutChar(w, static_cast<char>(THUMB_GLYPH), static_cast<s16>(w->width - 1), static_cast<s16>(to + 1));
    w->vThumb = to;
}

void MoveHorizontalThumb(Window* w, s16 to) {
    if (to == w->hThumb) return;
    UseFrameColors(w);
    WindowPutChar(w, static_cast<char>(TRACK_GLYPH), static_cast<s16>(w->hThumb + 1), static_cast<s16>(w->height - 1));
    WindowPutChar(w, static_cast<char>(THUMB_GLYPH), static_cast<s16>(to + 1), static_cast<s16>(w->height - 1));
    w->hThumb = to;
}

// Returns 0 when there is nothing further to scroll to, which lets the key go on to the base
// handler.
s16 ScrollLine(Window* w, bool down) {
    const s16 client = ClientHeight(w);
    if (down) {
        if (w->topLine + client >= w->lineCount) return 0;
        ++w->topLine;
    } else {
        if (w->topLine == 0) return 0;
        --w->topLine;
    }
    if (IsWindowVisible(w)) {
        const Rect clipped = ClipToAncestors(w, GetClientRect(w));
        // With the focus, the screen contents are shifted and only the uncovered line is drawn.
        // Otherwise the whole client area is repainted, as PaintClient can test for overlap.
        if (!IsEmptyRect(clipped) && w == Lib().FocusWindow) {
            ScrollScreenRect(w, clipped, down ? TRUE : FALSE);
            const s16 firstRow = static_cast<s16>(w->rect.top + TopInset(w));
            // Scrolling down uncovers the lowest visible row, which may lie above the window's own
            // bottom after clipping. With firstRow 3 and clipped.bottom 12 it shows line topLine +
            // 9.
            const s16 line = down ? static_cast<s16>(w->topLine + (clipped.bottom - firstRow)) : w->topLine;
            DrawTextLine(w, nullptr, line, FALSE);
        } else if (!IsEmptyRect(clipped)) {
            Repaint(w);
        }
    }
    if (w->attributes & WITH_VSCROLL) MoveVerticalThumb(w, ThumbOf(VerticalAxis(w)));
    return 1;
}

s16 ScrollColumn(Window* w, bool right) {
    if (right) {
        // One blank column past the widest line may come into view: with 20 columns and a widest
        // line of 30, leftColumn stops at 11.
        if (w->leftColumn + ClientWidth(w) - 1 >= w->widestLine) return 0;
        ++w->leftColumn;
    } else {
        if (w->leftColumn == 0) return 0;
        --w->leftColumn;
    }
    Repaint(w);
    return 1;
}

s16 ScrollPage(Window* w, bool down) {
    const s16 client = ClientHeight(w);
    if (down) {
        // The last page stays full: with 25 lines, a height of 10 and topLine 10 the result is
        // min(20, 15) = 15.
        if (w->topLine + client < w->lineCount)
            w->topLine = static_cast<s16>(std::min<int>(w->topLine + client, w->lineCount - client));
    } else if (w->topLine != 0) {
        w->topLine = static_cast<s16>(w->topLine - client);
    }
    // Paging up from less than a page down gives a negative value, which becomes 0.
    w->topLine = std::max<s16>(w->topLine, 0);
    Repaint(w);
    return 1;
}

s16 ScrollSidePage(Window* w, bool right) {
    const s16 client = ClientWidth(w);
    if (right)
        w->leftColumn = static_cast<s16>(std::min<int>(w->leftColumn + client, w->widestLine - client));
    else
        w->leftColumn = static_cast<s16>(w->leftColumn - client);
    // Also covers text narrower than the window, where widestLine - client is negative.
    w->leftColumn = std::max<s16>(w->leftColumn, 0);
    Repaint(w);
    return 1;
}

s16 ScrollEnds(Window* w, bool top) {
    const s16 client = ClientHeight(w);
    if (top) {
        w->topLine = w->leftColumn = 0;
    } else if (w->topLine + client < w->lineCount) {
        w->topLine = static_cast<s16>(w->lineCount - client);
        w->leftColumn = 0;
    }
    Repaint(w);
    return 1;
}

// Scrolls by message rather than by direct call, so that a derived class can add its part, as the
// list box does with its bar. -1 means the key does not scroll.
s16 ScrollKey(Window* w, Param key) {
    switch (key) {
        case KEY_UP: return SendMessage(w, SCROLL_LINE, FALSE, 0);
        case KEY_DOWN: return SendMessage(w, SCROLL_LINE, TRUE, 0);
        case KEY_LEFT: return SendMessage(w, SCROLL_COLUMN, FALSE, 0);
        case KEY_RIGHT: return SendMessage(w, SCROLL_COLUMN, TRUE, 0);
        case KEY_PGUP: return SendMessage(w, SCROLL_PAGE, FALSE, 0);
        case KEY_PGDN: return SendMessage(w, SCROLL_PAGE, TRUE, 0);
        case KEY_CTRL_PGUP: return SendMessage(w, SCROLL_SIDEPAGE, FALSE, 0);
        case KEY_CTRL_PGDN: return SendMessage(w, SCROLL_SIDEPAGE, TRUE, 0);
        case KEY_HOME: return SendMessage(w, SCROLL_ENDS, TRUE, 0);
        case KEY_END: return SendMessage(w, SCROLL_ENDS, FALSE, 0);
        default: return -1;
    }
}

// A click on a scroll bar: 1 when a part of it was hit, 0 for a corner, -1 elsewhere.
s16 ScrollBarClick(Window* w, s16 x, s16 y) {
    LibraryState& s = Lib();
    const s16 c = static_cast<s16>(x - w->rect.left), r = static_cast<s16>(y - w->rect.top);
    const s16 clientH = ClientHeight(w), clientW = ClientWidth(w);
    if ((w->attributes & WITH_VSCROLL) && c == w->width - 1) {
        if (r == 0 || r == clientH + 1) return 0;
        // The comma returns 1 whatever the scroll gave: the arrow was hit even if the text could
        // not move.
        if (r == 1) return SendMessage(w, SCROLL_LINE, FALSE, 0), 1;
        if (r == clientH) return SendMessage(w, SCROLL_LINE, TRUE, 0), 1;
        // Row r holds thumb position r - 1. The drag flag is tested so that repeated button
        // messages do not set the bounds again.
        if (r - 1 == w->vThumb) {
            if (!s.VThumbDragging) {
                s.VThumbDragging = TRUE;
                // Holds the mouse in the scroll bar's column between the two arrows, so DragThumb
                // needs no range test of its own.
                Rect bounds{w->rect.right, static_cast<s16>(w->rect.top + 2), w->rect.right,
                            static_cast<s16>(w->rect.bottom - 2)};
                SendMessage(nullptr, MOUSE_BOUNDS, ToParam(&bounds), 0);
            }
            return 1;
        }
        // A click on the track above the thumb pages up, one below it pages down.
        SendMessage(w, SCROLL_PAGE, r - 1 < w->vThumb ? FALSE : TRUE, 0);
        return 1;
    }
    if ((w->attributes & WITH_HSCROLL) && r == w->height - 1) {
        if (c == 0 || c == clientW + 1) return 0;
        if (c == 1) return SendMessage(w, SCROLL_COLUMN, FALSE, 0), 1;
        if (c == w->width - 2) return SendMessage(w, SCROLL_COLUMN, TRUE, 0), 1;
        if (c - 1 == w->hThumb) {
            if (!s.HThumbDragging) {
                s.HThumbDragging = TRUE;
                Rect bounds{static_cast<s16>(w->rect.left + 2), w->rect.bottom, static_cast<s16>(w->rect.right - 2),
                            w->rect.bottom};
                SendMessage(nullptr, MOUSE_BOUNDS, ToParam(&bounds), 0);
            }
            return 1;
        }
        SendMessage(w, SCROLL_SIDEPAGE, c - 1 < w->hThumb ? FALSE : TRUE, 0);
        return 1;
    }
    return -1;
}

// Moves only the thumb's glyph; the text stays put until EndThumbDrag turns the position into an
// offset.
void DragThumb(Window* w, s16 x, s16 y) {
    const LibraryState& s = Lib();
    const s16 c = static_cast<s16>(x - w->rect.left), r = static_cast<s16>(y - w->rect.top);
    if (s.VThumbDragging && r - 1 != w->vThumb) MoveVerticalThumb(w, static_cast<s16>(r - 1));
    if (s.HThumbDragging && c - 1 != w->hThumb) MoveHorizontalThumb(w, static_cast<s16>(c - 1));
}

void EndThumbDrag(Window* w) {
    LibraryState& s = Lib();
    // Lets the mouse leave the track again.
    SendMessage(nullptr, MOUSE_BOUNDS, 0, 0);
    if (s.VThumbDragging) {
        const Axis a = VerticalAxis(w);
        w->topLine = ThumbToOffset(a.track, a.hidden, w->vThumb, ClientHeight(w), w->lineCount);
    } else {
        const Axis a = HorizontalAxis(w);
        w->leftColumn = ThumbToOffset(a.track, a.hidden, w->hThumb, ClientWidth(w), w->widestLine);
    }
    // Painting works out the thumb anew from the rounded offset, so it may settle on another cell
    // than the one it was dropped on.
    Repaint(w);
    SendMessage(w, PLACE_CARET, 0, 0);
    s.VThumbDragging = s.HThumbDragging = FALSE;
}

void PaintClient(Window* w, const Rect* given, bool noOverlapTest) {
    Rect r = given ? *given : RelativeRect(w, w->rect);
    if (w->attributes & WITH_BORDER) {
        // The right border column belongs to the frame: an area lying wholly in it is not painted,
        // and one reaching it is cut short.
        if (r.right >= w->width - 1) {
            if (r.left >= w->width - 1) return;
            r.right = static_cast<s16>(w->width - 2);
        }
    }
    const Rect client = ClientRelativeRect(w, r);
    // True only for a window without the focus, unless the caller rules it out through p2 of
    // PAINT_CLIENT.
    OverlapTestingScope overlap(!noOverlapTest && w != Lib().FocusWindow);
    const s16 top = TopInset(w);
    const bool framed = (w->attributes & (WITH_BORDER | WITH_TITLE)) != 0;
    for (s16 row = r.top; row <= r.bottom; ++row) {
        // Title and border rows are left to the frame's own painting.
        if (framed && (row < top || row > w->height - 2)) continue;
        const s16 n = static_cast<s16>(w->topLine + (row - top));
        if (row - top < w->lineCount - w->topLine) {
            DrawTextLine(w, &r, n, FALSE);
        } else {
            // Rows below the last line are filled with blanks, or text drawn there earlier would
            // remain.
            UseStandardColors(w);
            const int width = std::max(0, client.right - client.left + 1);
            WriteClientLine(w, std::string(static_cast<std::size_t>(width), ' ').c_str(),
                            static_cast<s16>(client.left + SideInset(w)), row, FALSE);
        }
    }
    if (w->attributes & (WITH_VSCROLL | WITH_HSCROLL)) {
        const s16 v = ThumbOf(VerticalAxis(w)), h = ThumbOf(HorizontalAxis(w));
        // The frame is painted again only when a thumb has moved. Both positions are stored first,
        // so that it is drawn with the new ones.
        if (v != w->vThumb || h != w->hThumb) {
            w->vThumb = v;
            w->hThumb = h;
            SendMessage(w, PAINT_FRAME, given ? ToParam(const_cast<Rect*>(given)) : 0, 0);
        }
    }
}

// One line as drawn: the visible part from leftColumn on with the block's colour switches,
// cut and padded to `width` visible cells.
// A line with colour markup (labels, buttons): columns count visible characters only, the
// escape bytes before and inside the shown part are kept.
std::string MarkedUpImage(std::string_view text, std::size_t first, int width) {
    std::string out;
    std::size_t column = 0;
    int shown = 0;
    for (std::size_t i = 0; i < text.size() && shown < width; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == MARKUP_COLOR) {
            // A colour switch takes three bytes; the minimum covers one cut off by the end of the
            // text.
            const std::size_t n = std::min<std::size_t>(3, text.size() - i);
            out.append(text.substr(i, n));
            i += n - 1;
            continue;
        }
        if (c == MARKUP_RESET) {
            out.push_back(text[i]);
            continue;
        }
        if (column++ < first) continue;
        out.push_back(text[i]);
        ++shown;
    }
    if (shown < width) out.append(static_cast<std::size_t>(width - shown), ' ');
    return out;
}

// The columns a line takes on the screen: a line with colour markup is drawn without it (as
// LineImage draws it), any other line byte for byte.
std::size_t ShownWidth(std::string_view line) {
    if (line.find(static_cast<char>(MARKUP_COLOR)) == std::string_view::npos) return line.size();
    std::size_t columns = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        // Two bytes here and one from the loop step over the whole switch.
        if (c == MARKUP_COLOR)
            i += 2;
        else if (c != MARKUP_RESET)
            ++columns;
    }
    return columns;
}

std::string LineImage(const Window* w, s16 n, s16 skip, int width) {
    const std::string_view text = TextLine(w, n);
    if (text.find(static_cast<char>(MARKUP_COLOR)) != std::string_view::npos)
        return MarkedUpImage(
            text, static_cast<std::size_t>(std::max<s16>(w->leftColumn, 0)) + static_cast<std::size_t>(skip), width);
    std::string copy(text);
    std::size_t s = 0, e = 0;
    bool marked = false;
    // All four marks at zero mean that there is no block.
    if (w->markBeginLine || w->markBeginColumn || w->markEndLine || w->markEndColumn) {
        s16 bl = w->markBeginLine, bc = w->markBeginColumn, el = w->markEndLine, ec = w->markEndColumn;
        // A block marked backwards has its end before its beginning. Only these local copies are
        // swapped, the window keeps its marks.
        if (bl > el || (bl == el && bc > ec)) {
            std::swap(bl, el);
            std::swap(bc, ec);
        }
        if (n >= bl && n <= el) {
            s = n == bl ? static_cast<std::size_t>(std::max<s16>(bc, 0)) : 0;
            e = n == el ? static_cast<std::size_t>(std::max<s16>(ec, 0)) : copy.size();
            // An empty line inside the block gets one blank, so that the mark shows there.
            if (e == 0 && copy.empty()) {
                copy.assign(1, ' ');
                e = 1;
            }
            s = std::min(s, copy.size());
            e = std::min(e, copy.size());
            marked = s < e;
        }
    }
    if (marked) {
        const ColorPair sel = w->colors[SELECTED_COLOR];
        // The reset at the end goes in first; putting the three-byte switch in at s would move e.
        // The high bit in the colour bytes keeps colour 0 from becoming a NUL, as the image is
        // later passed on as a C string.
        copy.insert(e, 1, static_cast<char>(MARKUP_RESET));
        copy.insert(
            s, {static_cast<char>(MARKUP_COLOR), static_cast<char>(sel.fg | 0x80), static_cast<char>(sel.bg | 0x80)});
    }
    // Colour switches and resets, the text's own and the block's, take no column. Characters
    // left of the first shown column are passed over; a switch in force there is repeated in
    // front of the first one shown.
    std::size_t toSkip = static_cast<std::size_t>(std::max<s16>(w->leftColumn, 0)) + static_cast<std::size_t>(skip);
    std::string active;
    std::string out;
    int shown = 0;
    for (std::size_t i = 0; i < copy.size() && shown < width;) {
        const auto c = static_cast<u8>(copy[i]);
        if (c == MARKUP_COLOR) {
            const std::string sw = copy.substr(i, 3);
            i += sw.size();
            active = sw;
            if (toSkip == 0) out += sw;
            continue;
        }
        if (c == MARKUP_RESET) {
            ++i;
            active.clear();
            if (toSkip == 0) out += static_cast<char>(MARKUP_RESET);
            continue;
        }
        ++i;
        if (toSkip > 0) {
            // Once the last hidden character is passed, the switch in force is put out. With
            // leftColumn 4 and a block from column 2, the line's first visible cell is still drawn
            // as marked.
            if (--toSkip == 0) out += active;
            continue;
        }
        out += static_cast<char>(c);
        ++shown;
    }
    out.append(static_cast<std::size_t>(width - shown), ' ');
    return out;
}

}  // namespace

s16 ClientHeight(const Window* w) {
    return static_cast<s16>(w->height - TopInset(w) - BottomInset(w));
}

// Counts up to the first NUL, not to the buffer's end, since the buffer is kept larger than its
// text.
u16 TextLength(const Window* w) {
    if (!HasBuffer(w)) return 0;
    const char* text = w->textBuffer.data();
    const void* nul = std::memchr(text, '\0', w->textBuffer.size());
    return static_cast<u16>(nul ? static_cast<const char*>(nul) - text : w->textBuffer.size());
}

const char* TextOf(const Window* w) {
    return HasBuffer(w) ? w->textBuffer.data() : "";
}

// A line that does not exist gives an empty view, so callers need no range test. The view excludes
// the '\n' and holds only until the next edit.
std::string_view TextLine(const Window* w, s16 n) {
    if (!HasBuffer(w) || n < 0 || n >= w->lineCount || static_cast<std::size_t>(n) >= w->lineOffsets.size()) return {};
    const char* text = w->textBuffer.data();
    const u16 length = TextLength(w);
    const std::size_t start = w->lineOffsets[static_cast<std::size_t>(n)];
    std::size_t end = start;
    while (end < length && text[end] != '\n') ++end;
    return {text + start, end - start};
}

void BuildLineTable(Window* w) {
    w->lineCount = 0;
    w->widestLine = 0;
    w->lineOffsets.clear();
    const char* text = TextOf(w);
    const std::size_t length = TextLength(w);
    std::size_t at = 0;
    while (at < length) {
        if (w->lineOffsets.size() % LINE_TABLE_STEP == 0)
            w->lineOffsets.reserve(w->lineOffsets.size() + LINE_TABLE_STEP);
        w->lineOffsets.push_back(static_cast<u16>(at));
        ++w->lineCount;
        std::size_t end = at;
        while (end < length && text[end] != '\n') ++end;
        const std::size_t columns = ShownWidth(std::string_view(text + at, end - at));
        if (columns > static_cast<u16>(w->widestLine)) w->widestLine = static_cast<s16>(columns);
        // Steps over the '\n', so one at the very end starts no further line: "a\nb\n" gives
        // offsets 0 and 2 and a count of 2.
        at = end + 1;
    }
    if (w->lineOffsets.empty()) w->lineOffsets.push_back(0);
}

// Returns FALSE and leaves the text alone when the limit would be passed. Text that does not end
// in '\n' is continued: appending "c" to "ab" gives the single line "abc".
s16 AppendTextLine(Window* w, std::string_view text) {
    if (text.size() > TEXT_LIMIT_BYTES) return FALSE;
    const std::size_t present = TextLength(w);
    if (HasBuffer(w)) {
        const std::size_t total = present + text.size();
        if (total > TEXT_LIMIT_BYTES) return FALSE;
        if (w->bufferSize < total) {
            GrowBuffer(w, total + 3);
            w->bufferSize = static_cast<u16>(total + 1);
        }
    } else {
        w->textBuffer.assign(text.size() + 3, '\0');
        w->hasText = true;
        w->bufferSize = static_cast<u16>(text.size() + 1);
    }
    // Room for the text, its '\n' and the NUL, whatever bufferSize said.
    GrowBuffer(w, present + text.size() + 2);
    // The address is taken only after the last growth, as resizing can move the buffer.
    char* buffer = w->textBuffer.data();
    std::memcpy(buffer + present, text.data(), text.size());
    buffer[present + text.size()] = '\n';
    buffer[present + text.size() + 1] = '\0';
    BuildLineTable(w);
    return TRUE;
}

s16 LineOfPosition(const Window* w, const char* position) {
    if (!HasBuffer(w)) return 0;
    const std::ptrdiff_t offset = position - w->textBuffer.data();
    s16 line = 0;
    for (s16 n = 0; n < w->lineCount; ++n)
        if (static_cast<std::ptrdiff_t>(w->lineOffsets[static_cast<std::size_t>(n)]) <= offset) line = n;
    return line;
}

// Thumb positions run from 1 to track. With a track of 8 and 40 hidden lines each cell stands for
// 5, so offset 12 gives 12 / 5 + 1 = 3. When nothing is hidden the thumb stays at 1.
s16 OffsetToThumb(s16 track, s16 hidden, s16 offset, bool endInView) {
    if (hidden < 1 || track < 1) return 1;
    const s16 r = static_cast<s16>(std::max(track, hidden) / std::min(track, hidden));
    const s16 thumb = static_cast<s16>(offset / r + 1);
    if (thumb > track || endInView) return track;
    return thumb;
}

// Goes back from a thumb position to an offset, rounded down to a whole step: position 3 with 5
// lines a cell gives 10, although offset 12 led to it too. The last position gives hidden itself,
// so the end of the text can be reached in spite of the rounding.
s16 ThumbToOffset(s16 track, s16 hidden, s16 thumb, s16 clientSize, s16 total) {
    if (thumb == 0) return 0;
    if (thumb == track) return std::max<s16>(hidden, 0);
    const s16 r = (hidden <= 0 || track <= 0) ? 0 : static_cast<s16>(std::max(track, hidden) / std::min(track, hidden));
    s16 offset = static_cast<s16>((thumb - 1) * r);
    if (offset + clientSize > total) offset = hidden;
    return std::max<s16>(offset, 0);
}

void DrawTextLine(Window* w, const Rect* rect, s16 n, s16 reverse) {
    const s16 clientH = ClientHeight(w);
    // Lines scrolled out of view are dropped here, so callers may pass them.
    if (n < w->topLine || n >= w->topLine + clientH) return;
    Rect r;
    if (rect) {
        r = *rect;
    } else {
        r = RelativeRect(w, w->rect);
        if ((w->attributes & WITH_BORDER) && r.right >= w->width - 1) r.right = static_cast<s16>(w->width - 2);
    }
    if (r.left >= w->width - 1 || r.right == 0) return;
    const Rect c = ClientRelativeRect(w, r);
    const s16 clientRow = static_cast<s16>(n - w->topLine);
    if (clientRow < c.top || clientRow > c.bottom) return;
    const s16 left = std::max<s16>(c.left, 0);
    // The area is cut to the client columns: with 20 of them, c.left 3 and c.right 30 leave 19 - 3
    // + 1 = 17 cells.
    const int width = std::min<int>(c.right, ClientWidth(w) - 1) - left + 1;
    if (width <= 0) return;
    std::string image = LineImage(w, n, left, width);
    if (reverse) {
        UseSelectedColors(w);
        const ColorPair sel = w->colors[SELECTED_COLOR];
        std::string recoloured;
        for (std::size_t i = 0; i < image.size(); ++i) {
            // In a reversed line the text's own switches keep their foreground but take the bar's
            // background, so that the bar has no gaps. A switch at the very start is dropped, and
            // the line begins in the selected colours.
            if (static_cast<u8>(image[i]) == MARKUP_COLOR && i + 2 < image.size()) {
                if (i != 0) {
                    recoloured += image[i];
                    recoloured += image[i + 1];
                    recoloured += static_cast<char>(sel.bg | 0x80);
                }
                i += 2;
                continue;
            }
            recoloured += image[i];
        }
        image = recoloured;
    } else {
        UseStandardColors(w);
    }
    const s16 column = static_cast<s16>(left + SideInset(w));
    WriteClientLine(w, image.c_str(), column, static_cast<s16>(TopInset(w) + clientRow), FALSE);
}

s16 TextBoxHandler(Window* w, u16 message, Param p1, Param p2) {
    LibraryState& s = Lib();
    switch (message) {
        case CREATED:
            w->vThumb = w->hThumb = 1;
            w->lineOffsets.assign(1, 0);
            break;
        case CLOSE:
            // Comes before the table is released, because clearing puts one offset back into it.
            SendMessage(w, CLEAR_LINES, 0, 0);
            w->lineOffsets.clear();
            w->lineOffsets.shrink_to_fit();
            break;
        case PAINT_CLIENT:
            if (!IsWindowVisible(w)) break;
            PaintClient(w, FromParam<Rect>(p1), p2 != 0);
            return 0;
        case KEY_PRESS: {
            if (s.Moving || s.Sizing) break;
            // A key that scrolled nothing goes on, as other keys do.
            const s16 result = ScrollKey(w, p1);
            if (result > 0) return result;
            break;
        }
        case LEFT_DOWN: {
            if (s.Moving || s.Sizing) return 0;
            const s16 hit = ScrollBarClick(w, static_cast<s16>(p1), static_cast<s16>(p2));
            // Both a hit and a corner end the click here; only -1 lets it go on to the base
            // handler.
            if (hit >= 0) return hit == 0 ? 0 : 1;
            break;
        }
        case MOUSE_MOVE:
            if (s.VThumbDragging || s.HThumbDragging) {
                DragThumb(w, static_cast<s16>(p1), static_cast<s16>(p2));
                return 1;
            }
            break;
        case BUTTON_UP:
            if (s.VThumbDragging || s.HThumbDragging) EndThumbDrag(w);
            break;
        case APPEND_LINE: {
            const char* text = FromParam<const char>(p1);
            return AppendTextLine(w, text ? std::string_view(text) : std::string_view());
        }
        case INSERT_LINE: {
            const char* text = FromParam<const char>(p1);
            InsertLine(w, text ? std::string_view(text) : std::string_view(), static_cast<s16>(p2));
            return 1;
        }
        case REMOVE_LINE: RemoveLine(w, static_cast<s16>(p1)); return 1;
        case CLEAR_LINES: ClearText(w); break;
        case REPLACE_TEXT: {
            const char* text = FromParam<const char>(p1);
            ReplaceText(w, text ? std::string_view(text) : std::string_view());
            return 1;
        }
        case SCROLL_LINE: return ScrollLine(w, p1 != 0);
        case SCROLL_COLUMN: return ScrollColumn(w, p1 != 0);
        case SCROLL_PAGE: return ScrollPage(w, p1 != 0);
        case SCROLL_SIDEPAGE: return ScrollSidePage(w, p1 != 0);
        case SCROLL_ENDS: return ScrollEnds(w, p1 != 0);
        default: break;
    }
    return CallBaseHandler(TEXTBOX, w, message, p1, p2);
}

}  // namespace textwin
