// Draws the windows on the machine's text screen, back to front: frames and titles, menu
// bars, the built-in controls and the open pop-up menu. The cursor stays hidden.
#include <algorithm>
#include <sstream>
#include <utility>

#include "cell_buffer.h"
#include "machine.h"
#include "window_system.h"

namespace win {

using namespace detail;
using veskor::platform::CellBuffer;
using veskor::platform::MakeCell;

namespace {

// Repaints the whole text screen from the window records on each call. RenderScreen fills the
// desktop, then walks the z-order from back to front, so later windows overwrite earlier ones.
// Each window paints its background, frame and title, then its child controls, then its menu bar
// with any open pop-up. The menu highlight comes from the track record that the menu loop updates,
// and nothing is changed in the window records. The colour bytes hold the background in the high
// four bits and the foreground in the low four.
constexpr std::uint8_t kDesktop = 0x17;      // grey on blue
constexpr std::uint8_t kWhiteClient = 0xF0;  // black on bright white
constexpr std::uint8_t kGreyClient = 0x70;   // black on grey
constexpr std::uint8_t kFrame = 0x70;
constexpr std::uint8_t kActiveTitle = 0x1F;  // bright white on blue
constexpr std::uint8_t kMenuBar = 0x70;
constexpr std::uint8_t kMenuKey = 0x74;       // key letter: red on grey
constexpr std::uint8_t kMenuSelected = 0x0F;  // bright white on black
constexpr std::uint8_t kButton = 0x20;        // black on green
constexpr std::uint8_t kButtonFocus = 0x2F;
constexpr std::uint8_t kListSelected = 0x1F;

void Put(CellBuffer& v, int x, int y, char c, std::uint8_t attr) {
    // The cast keeps line-drawing characters intact where char is signed: '\xC4' would otherwise
    // be negative.
    v.Write(x, y, MakeCell(static_cast<std::uint8_t>(c), attr));
}

void Text(CellBuffer& v, int x, int y, const std::string& s, std::uint8_t attr, int maxWidth) {
    for (int i = 0; i < static_cast<int>(s.size()) && i < maxWidth; ++i) Put(v, x + i, y, s[i], attr);
}

// Right and bottom are exclusive, so a rectangle from y to y + 1 fills exactly one row.
void Fill(CellBuffer& v, const RECT& r, std::uint8_t attr) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) Put(v, x, y, ' ', attr);
}

void Frame(CellBuffer& v, const RECT& r, std::uint8_t attr) {
    // The last column and row inside the rectangle, as its right and bottom are exclusive. The
    // bytes written below are the single-line box characters of code page 437.
    const int right = r.right - 1, bottom = r.bottom - 1;
    for (int x = r.left + 1; x < right; ++x) {
        Put(v, x, r.top, '\xC4', attr);
        Put(v, x, bottom, '\xC4', attr);
    }
    for (int y = r.top + 1; y < bottom; ++y) {
        Put(v, r.left, y, '\xB3', attr);
        Put(v, right, y, '\xB3', attr);
    }
    Put(v, r.left, r.top, '\xDA', attr);
    Put(v, right, r.top, '\xBF', attr);
    Put(v, r.left, bottom, '\xC0', attr);
    Put(v, right, bottom, '\xD9', attr);
}

// A label with its key letter in another colour.
void Label(CellBuffer& v, int x, int y, const std::string& text, std::uint8_t attr, std::uint8_t keyAttr,
           int maxWidth) {
    int key = -1;
    const std::string label = MenuLabel(text, &key);
    Text(v, x, y, label, attr, maxWidth);
    // Drawn over the plain label, and only if the letter survived the cut to maxWidth: "E&xit"
    // becomes "Exit" with key 1, so the x is recoloured.
    if (key >= 0 && key < maxWidth) Put(v, x + key, y, label[key], keyAttr);
}

// Lines of text broken at spaces to fit the width.
std::vector<std::string> Wrap(const std::string& text, int width) {
    std::vector<std::string> lines;
    // Besides having no room for text, a width of 0 would keep the splitting loop below from ever
    // shortening a word.
    if (width <= 0) return lines;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        std::istringstream words(paragraph);
        std::string line, word;
        while (words >> word) {
            // A word wider than the line is cut into full-width pieces, after the line in progress
            // is flushed to keep the order. At width 4, "ab abcdefghij" gives "ab", "abcd", "efgh"
            // and "ij".
            while (static_cast<int>(word.size()) > width) {
                if (!line.empty()) lines.push_back(std::exchange(line, {}));
                lines.push_back(word.substr(0, width));
                word.erase(0, width);
            }
            if (line.empty())
                line = word;
            else if (static_cast<int>(line.size() + 1 + word.size()) <= width)
                line += " " + word;
            else
                lines.push_back(std::exchange(line, word));
        }
        // Pushed even when empty, so a blank line in the text keeps its row.
        lines.push_back(line);
    }
    return lines;
}

std::uint8_t ClientAttr(const WindowRecord& w) {
    return w.background == WHITE_BRUSH ? kWhiteClient : kGreyClient;
}

void DrawControl(CellBuffer& v, const WindowRecord& c, std::uint8_t parentAttr) {
    if (!c.visible) return;
    const RECT r = ScreenRect(c);
    const int width = r.right - r.left;
    const bool focused = GetFocus() == c.handle;
    const std::string cls = GetClassName(c.handle);
    if (cls == "BUTTON") {
        int key = -1;
        const std::string label = "[ " + MenuLabel(c.title, &key) + " ]";
        const std::uint8_t attr = focused ? kButtonFocus : kButton;
        // Centres the label: "[ OK ]" in 12 cells starts 3 cells in. One wider than the button
        // starts at its left edge and is cut at the right.
        const int x = r.left + std::max(0, (width - static_cast<int>(label.size())) / 2);
        Text(v, x, r.top, label, attr, width);
        // The 2 skips the "[ " before the label. Only the foreground changes, so 0x20 and 0x2F
        // both become 0x2E.
        if (key >= 0) Put(v, x + 2 + key, r.top, label[2 + key], static_cast<std::uint8_t>((attr & 0xF0) | 0x0E));
    } else if (cls == "LISTBOX") {
        Fill(v, r, parentAttr);
        const int rows = r.bottom - r.top;
        // Scrolls just far enough to put the selection on the last row: selection 9 in 4 rows
        // shows items 6 to 9. With no selection (-1) the list starts at item 0.
        const int first = std::max(0, c.selection - rows + 1);
        for (int i = 0; i < rows && first + i < static_cast<int>(c.items.size()); ++i) {
            const int item = first + i;
            // Without the focus the selected line takes the button colour, so it still stands out.
            const std::uint8_t attr = item == c.selection ? (focused ? kListSelected : kButton) : parentAttr;
            RECT line{r.left, r.top + i, r.right, r.top + i + 1};
            Fill(v, line, attr);
            Text(v, r.left + 1, r.top + i, c.items[item], attr, width - 2);
        }
    } else {  // STATIC and anything else: its text
        const auto lines = Wrap(MenuLabel(c.title, nullptr), width);
        for (int i = 0; i < static_cast<int>(lines.size()) && r.top + i < r.bottom; ++i)
            Text(v, r.left, r.top + i, lines[i], parentAttr, width);
    }
}

void DrawMenuBar(CellBuffer& v, const WindowRecord& w) {
    const RECT client = ClientOnScreen(w);
    const int y = client.top - 1;
    Fill(v, {client.left, y, client.right, y + 1}, kMenuBar);
    auto it = System().menus.find(w.menu);
    if (it == System().menus.end()) return;
    const MenuTrack& t = System().track;
    // This start, and the step of label length plus 2 at the end of the loop, must match
    // MenuBarItemX; otherwise clicks and pop-ups would no longer line up with the drawn labels.
    int x = client.left + 1;
    for (int i = 0; i < static_cast<int>(it->second.items.size()); ++i) {
        const MenuItem& item = it->second.items[i];
        int key = -1;
        const std::string label = MenuLabel(item.text, &key);
        const bool selected = t.window == w.handle && t.top == i;
        const std::uint8_t attr = selected ? kMenuSelected : kMenuBar;
        Put(v, x, y, ' ', attr);
        Label(v, x + 1, y, item.text, attr, selected ? kMenuSelected : kMenuKey, client.right - x - 1);
        Put(v, x + 1 + static_cast<int>(label.size()), y, ' ', attr);
        if (selected && t.open && item.popup) {
            auto popup = System().menus.find(item.popup);
            if (popup == System().menus.end()) break;
            const int height = static_cast<int>(popup->second.items.size());
            const RECT box = PopupRect(w, i);
            // Undoes the 4 cells that PopupRect adds for the frame and blanks, leaving the widest
            // label.
            const int widest = box.right - box.left - 4;
            Fill(v, box, kMenuBar);
            Frame(v, box, kMenuBar);
            for (int j = 0; j < height; ++j) {
                const MenuItem& p = popup->second.items[j];
                // The box's top frame is on y + 1, so entry 0 goes on y + 2, the same row the menu
                // loop assigns to it for clicks.
                const int py = y + 2 + j;
                if (p.flags & MF_SEPARATOR) {
                    for (int k = box.left + 1; k < box.right - 1; ++k) Put(v, k, py, '\xC4', kMenuBar);
                    continue;
                }
                const bool sel = t.item == j;
                const std::uint8_t pa = sel ? kMenuSelected : kMenuBar;
                // Fills the row from frame to frame, so the highlight bar is equally wide for
                // short and long labels.
                Fill(v, {box.left + 1, py, box.right - 1, py + 1}, pa);
                Label(v, box.left + 2, py, p.text, pa, sel ? kMenuSelected : kMenuKey, widest);
            }
        }
        x += static_cast<int>(label.size()) + 2;
    }
}

void DrawWindow(CellBuffer& v, const WindowRecord& w) {
    const RECT r = ScreenRect(w);
    const std::uint8_t attr = ClientAttr(w);
    Fill(v, r, attr);
    if (w.style & (WS_BORDER | WS_CAPTION)) {
        Frame(v, r, kFrame);
        // WS_CAPTION includes the WS_BORDER bit, so the whole mask must match: a window with
        // WS_BORDER alone gives 0x00800000, not 0x00C00000, and gets a frame but no title.
        if (!w.title.empty() && (w.style & WS_CAPTION) == WS_CAPTION) {
            const std::string title = " " + w.title + " ";
            const int width = r.right - r.left - 2;
            const bool active = GetActiveWindow() == w.handle;
            // Centres the title between the two corners; one too long starts beside the left
            // corner and is cut before the right one.
            const int x = r.left + 1 + std::max(0, (width - static_cast<int>(title.size())) / 2);
            Text(v, x, r.top, title, active ? kActiveTitle : kFrame, width);
        }
    }
    std::vector<const WindowRecord*> children;
    // Picks out direct children only. The map is sorted by handle, so where controls overlap, the
    // one with the higher handle is drawn on top.
    for (auto& [handle, c] : System().windows)
        if ((c.style & WS_CHILD) && c.parent == w.handle) children.push_back(&c);
    // The window's colour is passed on so that list boxes and static text blend into its
    // background.
    for (const WindowRecord* c : children) DrawControl(v, *c, attr);
    // The menu bar last, so that its pop-up lies over the controls.
    if (w.menu) DrawMenuBar(v, w);
}

}  // namespace

void RenderScreen() {
    WindowSystem& s = System();
    // Until a machine is attached there is no screen to draw on, and the call does nothing.
    if (!s.machine) return;
    CellBuffer& v = s.machine->Video();
    v.Fill(MakeCell(' ', kDesktop));
    for (HWND handle : s.zorder) {
        const WindowRecord* w = Find(handle);
        if (w && w->visible) DrawWindow(v, *w);
    }
    s.machine->SetCursorShape(0x2000);
}

}  // namespace win
