// Window creation, titles, colours, client-area output and the frame painters (title row,
// border, scroll bars, shadow). Frame rows of windows without the focus are overlap-tested.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "bios.h"
#include "message_system.h"
#include "normal.h"
#include "rect.h"
#include "state.h"
#include "video.h"
#include "window.h"

namespace textwin {

namespace {
// Creates window records, resolves their colours, and paints client text and frames. CreateWindow
// fills in a record before its handler sees the first message; the library state owns it until
// FreeWindowRecord. Painting works in window-relative coordinates, with the inset functions giving
// the distance from the frame to the client area. DrawBorder leads the frame painting and calls
// the title, top line and shadow painters for the parts a rectangle touches. Colours pass through
// the state's TextForeground and TextBackground, so the order of colour changes matters.
constexpr u8 SHADOW_FG = 8, SHADOW_BG = 0;

// Each class has eight bytes, four foreground and background pairs: class 2, index 1 reads bytes
// 18 and 19.
ColorPair TableColor(s16 classId, int index) {
    const ColorTable& t = Lib().Config.colorTable;
    return ColorPair{t[classId * 8 + index * 2], t[classId * 8 + index * 2 + 1]};
}

void SetColors(ColorPair p) {
    Lib().TextForeground = p.fg;
    Lib().TextBackground = p.bg;
}

bool HasTitleText(const Window* w) {
    return w->title.has_value();
}
}  // namespace

s16 SideInset(const Window* w) {
    return (w->attributes & WITH_BORDER) ? 1 : 0;
}

// A title or menu bar alone shares the border's top row; only both together need a second row.
s16 TopInset(const Window* w) {
    const u16 a = w->attributes;
    if ((a & WITH_TITLE) && (a & WITH_MENU_BAR)) return 2;
    return (a & (WITH_BORDER | WITH_TITLE | WITH_MENU_BAR)) ? 1 : 0;
}

// The status bar sits in the bottom border row, so the two together still take one row.
s16 BottomInset(const Window* w) {
    return (w->attributes & (WITH_STATUS_BAR | WITH_BORDER)) ? 1 : 0;
}

// A height or width of -1 means the full screen, a left or top of -1 means centred. An unknown
// class gives nullptr. Running out of memory closes the window and passes the exception on.
Window* CreateWindow(s16 classId, const char* title, s16 left, s16 top, s16 height, s16 width, void* extraData,
                     Window* parent, WindowHandler handler, u16 attributes) {
    LibraryState& s = Lib();
    if (classId < 0 || classId >= CLASS_COUNT) return nullptr;
    Window* w = s.liveWindows.emplace_back(std::make_unique<Window>()).get();
    ReadVideoState();

    const s16 screenW = bios::ScreenWidth(), screenH = bios::ScreenHeight();
    if (height == -1) height = screenH;
    if (width == -1) width = screenW;
    // The size must be settled before centring: width 40 on 80 columns gives left 20.
    if (left == -1) left = static_cast<s16>((screenW - width) / 2);
    if (top == -1) top = static_cast<s16>((screenH - height) / 2);

    w->attributes = attributes;
    if (title != nullptr) w->attributes |= WITH_TITLE;
    w->handler = handler ? handler : ClassTable[classId].handler;
    // Collects the attributes of the class and all its bases, up to a negative base. This comes
    // before the UNCLIPPED test below, because a class may bring that attribute.
    for (s16 c = classId; c >= 0; c = ClassTable[c].base) w->attributes |= ClassTable[c].attributes;

    if (parent == nullptr) {
        // Without a parent the main window is used and the position is not adjusted; while there
        // is no main window, the new window becomes a root.
        parent = s.MainWindow;
    } else if (!(w->attributes & UNCLIPPED)) {
        // Only the top left corner is pushed into the parent's client area; the size stays, so the
        // window may still reach past the right or bottom.
        left = std::max<s16>(left, parent->rect.left + SideInset(parent));
        top = std::max<s16>(top, parent->rect.top + TopInset(parent));
    }

    w->classId = classId;
    w->extraData = extraData;
    w->rect = Rect{left, top, static_cast<s16>(left + width - 1), static_cast<s16>(top + height - 1)};
    w->height = height;
    w->width = width;
    if (title != nullptr) CopyWindowTitle(w, title);
    w->parent = parent;
    w->sizeState = STATE_RESTORED;
    w->restoredRect = w->rect;
    // Needs classId and parent already set, since colours may come from the parent's class.
    LoadWindowColors(w);

    try {
        SendMessage(w, CREATED, 0, 0);
        if (IsWindowVisible(w)) SendMessage(w, SHOW, 0, 0);
    } catch (const std::bad_alloc&) {
        // Memory ran out while the window was made: it is not left half made.
        const bool live = std::any_of(s.liveWindows.begin(), s.liveWindows.end(),
                                      [w](const std::unique_ptr<Window>& p) { return p.get() == w; });
        // The handler may have freed the record already, so its address is looked up among the
        // live windows before w is used again.
        if (live) SendMessage(w, CLOSE, TRUE, 0);
        throw;
    }
    return w;
}

void FreeWindowRecord(Window* w) {
    LibraryState& s = Lib();
    // Has to run while the record still exists; the erase below destroys it and leaves the
    // caller's pointer dangling.
    ForgetWindow(w);
    std::erase_if(s.liveWindows, [w](const std::unique_ptr<Window>& live) { return live.get() == w; });
}

void CopyWindowTitle(Window* w, const char* title) {
    if (title == nullptr)
        w->title.reset();
    else
        w->title = std::string(title);
}

// A null title removes the text but leaves WITH_TITLE set; DrawTopLine then fills the top row
// instead of DrawTitleBar.
s16 SetWindowTitle(Window* w, const char* title) {
    CopyWindowTitle(w, title);
    return SendMessage(w, PAINT_FRAME, 0, 0);
}

void LoadWindowColors(Window* w) {
    s16 cls = w->classId;
    // 0xFF in the class's first colour byte means the parent's class supplies all four pairs. They
    // come from the table, not from the parent window's own colours, and only one level up is
    // tried.
    if (Lib().Config.colorTable[cls * 8] == 0xFF && w->parent != nullptr) cls = w->parent->classId;
    for (int i = 0; i < 4; ++i) w->colors[i] = TableColor(cls, i);
}

void UseStandardColors(const Window* w) {
    SetColors(w->colors[STANDARD_COLOR]);
}
void UseSelectedColors(const Window* w) {
    SetColors(w->colors[SELECTED_COLOR]);
}
void UseHighlightColors(const Window* w) {
    SetColors(w->colors[HIGHLIGHT_COLOR]);
}
void UseHighlightOnSelectedColors(const Window* w) {
    SetColors(ColorPair{w->colors[HIGHLIGHT_COLOR].fg, w->colors[SELECTED_COLOR].bg});
}

// A colour marker takes three bytes and a reset one, none of them shown: two letters, a colour
// marker, a letter and a reset are 7 bytes but 3 columns.
s16 VisibleLength(const char* text) {
    int n = static_cast<int>(std::strlen(text));
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == MARKUP_COLOR) n -= 3;
        if (*p == MARKUP_RESET) n -= 1;
    }
    return static_cast<s16>(n);
}

void WriteClientLine(Window* w, const char* text, s16 x, s16 y, s16 pad) {
    const int clientW = ClientWidth(w);
    std::string line;
    int visible = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    // Keep whole markup sequences and at most client-width characters.
    while (*p) {
        if (*p == MARKUP_COLOR) {
            // Stops at the terminator, so a marker cut short at the end of the text is never read
            // past it.
            int len = 1;
            while (len < 3 && p[len]) ++len;
            line.append(reinterpret_cast<const char*>(p), len);
            p += len;
            continue;
        }
        if (*p == MARKUP_RESET) {
            line.push_back(static_cast<char>(*p++));
            continue;
        }
        // Only shown characters count towards the width; markup is copied free of charge.
        if (visible >= clientW) break;
        line.push_back(static_cast<char>(*p++));
        ++visible;
    }
    // Blanks wipe what a longer earlier text left on the row: 3 characters at x 0 in a 20-column
    // client area get 17 blanks.
    if (pad)
        while (visible < clientW - x) {
            line.push_back(' ');
            ++visible;
        }
    WindowPutString(w, line.c_str(), x, y);
}

// Takes client coordinates; the insets turn them into the window coordinates WindowPutChar
// expects.
void PutClientChar(Window* w, char c, s16 x, s16 y) {
    if (x >= ClientWidth(w) || y >= w->height - TopInset(w) - BottomInset(w)) return;
    WindowPutChar(w, c, static_cast<s16>(x + SideInset(w)), static_cast<s16>(y + TopInset(w)));
}

void PutClientLine(Window* w, const char* text, s16 x, s16 y) {
    const int clientW = ClientWidth(w);
    if (x >= clientW || y >= w->height - TopInset(w) - BottomInset(w)) return;
    std::string line(text);
    // At x 15 in a 20-column client area, a 10-byte text keeps 5 bytes.
    if (static_cast<int>(line.size()) + x > clientW) line.resize(std::max(0, clientW - x));
    OverlapTestingScope overlap(true);
    WindowPutString(w, line.c_str(), static_cast<s16>(x + SideInset(w)), static_cast<s16>(y + TopInset(w)));
}

// The rectangle is window-relative and is cut to the client area. A hidden window returns 0; a
// rectangle with no columns left returns TRUE without drawing.
s16 FillClientArea(Window* w, const Rect* rect, char c) {
    if (!IsWindowVisible(w)) return 0;
    Rect r = rect ? *rect : Rect{0, 0, static_cast<s16>(w->width - 1), static_cast<s16>(w->height - 1)};
    const s16 b = SideInset(w);
    // Column 0 is the border when there is one, so the fill starts one column further in.
    if (r.left == 0) r.left = b;
    r.right = std::min<s16>(r.right, w->width - 1 - b);
    if (r.right < r.left) return TRUE;
    UseStandardColors(w);
    const std::string row(static_cast<std::size_t>(r.right - r.left + 1), c);
    const s16 first = std::max<s16>(r.top, TopInset(w));
    const s16 last = std::min<s16>(r.bottom, w->height - 1 - BottomInset(w));
    for (s16 y = first; y <= last; ++y) WindowPutString(w, row.c_str(), r.left, y);
    return TRUE;
}

// Shifts a window rectangle for the row painters. With a border, a rectangle starting at 0 loses a
// column on the right, any other moves its left edge back: for width 20, 0..19 becomes 0..18 and
// 5..10 becomes 4..10. Rows follow the same pattern, also for a title without a border.
Rect ClientRelativeRect(const Window* w, Rect r) {
    const s16 W = w->width, H = w->height;
    if (w->attributes & WITH_BORDER) {
        if (r.left == 0)
            --r.right;
        else if (r.left < r.right && r.left < W + 1)
            --r.left;
    }
    if (w->attributes & (WITH_BORDER | WITH_TITLE)) {
        if (r.top == 0)
            --r.bottom;
        else if (r.top < r.bottom && r.top < H + 1)
            --r.top;
    }
    r.right = std::max(r.left, std::min(W, r.right));
    r.bottom = std::max(r.top, std::min(H, r.bottom));
    return r;
}

// A shadow adds one column and one row, so a right edge equal to the width or a bottom equal to
// the height tells DrawBorder to paint it.
Rect PaintRectOf(const Window* w, const Rect* rect) {
    if (rect) return *rect;
    Rect r{0, 0, static_cast<s16>(w->width - 1), static_cast<s16>(w->height - 1)};
    if (w->attributes & SHADOWED) {
        ++r.right;
        ++r.bottom;
    }
    return r;
}

namespace {

// Writes LineBuffer[from, end) at window-relative (column, row); end is where the row ends.
void WriteRow(Window* w, const std::string& buffer, int from, int end, s16 column, s16 row, bool overlap) {
    end = std::min<int>(end, static_cast<int>(buffer.size()));
    // An empty range is dropped here, so callers can pass ends computed from a clipped rectangle.
    if (from < 0 || from >= end) return;
    OverlapTestingScope scope(overlap);
    WriteClientLine(w, buffer.substr(from, end - from).c_str(), column, row, FALSE);
}

bool ShadowShown(const Window* w) {
    return (w->attributes & SHADOWED) && Lib().Config.displayMode == DISPLAY_COLOR;
}

// The shadow painters run in the middle of DrawBorder; without restoring the colours, the next
// border cells would come out in shadow colours.
class SavedColors {
public:
    SavedColors() : fg_(Lib().TextForeground), bg_(Lib().TextBackground) {}
    ~SavedColors() {
        Lib().TextForeground = fg_;
        Lib().TextBackground = bg_;
    }

private:
    s16 fg_, bg_;
};

}  // namespace

void DrawTitleBar(Window* w, const Rect* rect) {
    if (!HasTitleText(w)) return;
    const s16 W = w->width, b = SideInset(w);
    const int L = std::min<int>(static_cast<int>(w->title->size()), std::max(0, W - 2));
    const Rect r = rect ? *rect : Rect{0, 0, static_cast<s16>(W - 1), static_cast<s16>(w->height - 1)};
    const Rect c = ClientRelativeRect(w, r);
    // The handler is asked first, and a result of 0 ends the painting here.
    if (SendMessage(w, PAINT_TITLE, ToParam(rect), 0) == 0) return;
    const bool focused = w == Lib().FocusWindow;
    SetColors(TableColor(TITLEBAR, focused ? HIGHLIGHT_COLOR : STANDARD_COLOR));
    std::string line(std::max<int>(W, 0), ' ');
    // Centres the title between the outer columns: width 20 and 5 characters start at index 6,
    // which is window column 7 with a border.
    if (L > 0) line.replace((W - 2 - L) / 2, L, w->title->substr(0, L));
    // Index 0 stands for window column b, so subtracting b keeps the control box in column 2 with
    // or without a border.
    if ((w->attributes & WITH_CONTROL_BOX) && 2 - b < W) line[2 - b] = static_cast<char>(0xF0);
    const int end = std::min<int>(W - b, c.right + 1);
    WriteRow(w, line, c.left, end, static_cast<s16>(b + c.left), 0, !focused);
}

// Leaves the row alone when a menu bar or a title text occupies it.
void DrawTopLine(Window* w, char glyph, Rect c) {
    if (w->attributes & WITH_MENU_BAR) return;
    if ((w->attributes & WITH_TITLE) && HasTitleText(w)) return;
    const s16 W = w->width, b = SideInset(w);
    // Back to window columns, which index the line here: for a bordered width of 20, 0..18 becomes
    // 1..19, and the exclusive end keeps the right corner untouched.
    if (c.left == 0) {
        c.left += b;
        c.right += b;
    }
    if (W - 1 > c.right) ++c.right;
    if (c.left >= c.right) return;
    std::string line(std::max<int>(W - 1, 0), glyph);
    if ((w->attributes & WITH_CONTROL_BOX) && W - 1 > 3) {
        line[1] = ' ';
        line[2] = static_cast<char>(0xF0);
        line[3] = ' ';
    }
    WriteRow(w, line, c.left, c.right, c.left, 0, false);
}

// Rewrites the character already on the screen in shadow colours, so the text beneath shows
// through. What lies below must therefore be painted first.
void DrawShadowCell(Window* w, s16 row) {
    if (!ShadowShown(w)) return;
    SavedColors keep;
    SetColors(ColorPair{SHADOW_FG, SHADOW_BG});
    const u16 cell = ReadScreenCell(static_cast<s16>(w->rect.left + w->width), static_cast<s16>(w->rect.top + row));
    WindowPutChar(w, static_cast<char>(cell & 0xFF), w->width, row);
}

void DrawShadowRow(Window* w, Rect r) {
    if (!ShadowShown(w)) return;
    SavedColors keep;
    SetColors(ColorPair{SHADOW_FG, SHADOW_BG});
    // Cell by cell: the screen's characters are data, never markup.
    const s16 W = w->width, y = static_cast<s16>(w->rect.bottom + 1);
    const s16 last = std::min<s16>(W, r.right);
    // Starting at column 1 sets the shadow one column to the right of the window.
    for (s16 i = std::max<s16>(r.left, 1); i <= last; ++i) {
        const u16 cell = ReadScreenCell(static_cast<s16>(w->rect.left + i), y);
        WindowPutChar(w, static_cast<char>(cell & 0xFF), i, w->height);
    }
}

void DrawShadow(Window* w) {
    // Row 0 gets no shadow cell, which sets the shadow one row down.
    for (s16 y = 1; y < w->height; ++y) DrawShadowCell(w, y);
    const Rect whole = PaintRectOf(w, nullptr);
    DrawShadowRow(w, whole);
}

// Paints only the frame parts the rectangle touches; a null rectangle means the whole window with
// its shadow.
void DrawBorder(Window* w, const Rect* rect) {
    if (!(w->attributes & WITH_BORDER)) return;
    const s16 W = w->width, H = w->height, b = SideInset(w);
    const Rect r = PaintRectOf(w, rect);
    const Rect c = ClientRelativeRect(w, r);
    // The focus selects the glyph set, so a window that gains or loses the focus needs its frame
    // painted again.
    const bool focused = w == Lib().FocusWindow;
    const unsigned char horizontal = focused ? 0xCD : 0xC4, vertical = focused ? 0xBA : 0xB3;
    const unsigned char topLeft = focused ? 0xC9 : 0xDA, topRight = focused ? 0xBB : 0xBF;
    const unsigned char bottomLeft = focused ? 0xC8 : 0xC0, bottomRight = focused ? 0xBC : 0xD9;

    if ((w->attributes & WITH_TITLE) && r.top == 0 && r.left < W - b) DrawTitleBar(w, &r);
    // Comes after DrawTitleBar, which leaves its own colours behind.
    SetColors(w->colors[FRAME_COLOR]);
    auto put = [&](unsigned char ch, s16 x, s16 y) { WindowPutChar(w, static_cast<char>(ch), x, y); };

    if (r.top == 0) {
        if (r.left == 0) put(topLeft, 0, 0);
        if (r.left < W) {
            if (r.right >= W - 1) put(topRight, W - 1, 0);
            DrawTopLine(w, static_cast<char>(horizontal), c);
        }
    }
    for (s16 y = std::max<s16>(r.top, 1); y <= r.bottom && y < H - 1; ++y) {
        if (r.left == 0) put(vertical, 0, y);
        // A rectangle starting at the width covers only the shadow column, so the right border is
        // skipped.
        if (r.left < W && r.right >= W - 1) {
            unsigned char ch = vertical;
            if (w->attributes & WITH_VSCROLL) {
                // The two end glyphs take precedence over the thumb: at height 10 they sit in rows
                // 1 and 8, and vThumb 1 to 6 shows in rows 2 to 7.
                if (y == 1)
                    ch = 0x1E;
                else if (y == H - 2)
                    ch = 0x1F;
                else if (y == w->vThumb + 1)
                    ch = 0xB2;
                else
                    ch = 0xB0;
            }
            put(ch, W - 1, y);
        }
        if (r.right == W) DrawShadowCell(w, y);
    }
    if (r.top <= H - 1 && H - 1 <= r.bottom) {
        if (r.left == 0) put(bottomLeft, 0, H - 1);
        if (r.left < W && r.right >= W - 1) put(bottomRight, W - 1, H - 1);
        // A status bar window fills the bottom row itself, so only the corners are drawn around
        // it.
        if (w->statusBarWindow == nullptr) {
            std::string line(std::max<int>(W - 1, 0), static_cast<char>(horizontal));
            if ((w->attributes & WITH_HSCROLL) && W >= 4) {
                // Index 0 is window column 1: for width 20 the end glyphs land in columns 1 and 18
                // with the track in 2 to 17.
                line[0] = 0x11;
                for (int i = 1; i <= W - 4; ++i) line[i] = static_cast<char>(0xB0);
                line[W - 3] = 0x10;
                if (w->hThumb >= 0 && w->hThumb < W - 1) line[w->hThumb] = static_cast<char>(0xB2);
            }
            // A one-column rectangle at either edge holds just a corner or a shadow cell, both
            // handled separately.
            const bool oneColumn = r.left == r.right && (r.left == 0 || r.left >= W - 1);
            if (!oneColumn) {
                SetColors(w->colors[FRAME_COLOR]);
                WriteRow(w, line, c.left, std::min<int>(r.right, W - 2), static_cast<s16>(c.left + 1),
                         static_cast<s16>(H - 1), !focused);
            }
        }
        if (r.right == W) DrawShadowCell(w, H - 1);
    }
    if (r.bottom == H) DrawShadowRow(w, r);
}

Window* FocusedWindow() {
    return Lib().FocusWindow;
}

Window* ApplicationWindow() {
    return Lib().MainWindow;
}

// Returns a copy of the list, so a caller can loop over it while windows are created or freed;
// pointers to windows freed meanwhile no longer hold.
std::vector<Window*> LiveWindows() {
    std::vector<Window*> windows;
    for (const auto& w : Lib().liveWindows) windows.push_back(w.get());
    return windows;
}

}  // namespace textwin
