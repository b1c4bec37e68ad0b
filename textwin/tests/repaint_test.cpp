// The screen after focus changes, moves, resizes and closes equals a fresh drawing of the same
// window stack: windows with and without a saved screen, with and without shadows, over the
// desktop. Random operation sequences (fixed seeds) and the cases that once left stale cells.
#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cell_buffer.h"
#include "classes.h"
#include "fixture.h"
#include "keys.h"
#include "rect.h"
#include "state.h"

namespace textwin::testing {
namespace {

// Panels draw rows of their title's first letter, each row shifted, so that every window's
// client area differs from every other's and from the desktop.
s16 PanelHandler(Window* w, u16 message, Param p1, Param p2) {
    const s16 result = CallClassHandler(w, message, p1, p2);
    if (message == PAINT_CLIENT && IsWindowVisible(w) && w->title) {
        UseStandardColors(w);
        const s16 rows = w->height - TopInset(w) - BottomInset(w);
        for (s16 row = 0; row < rows; ++row) {
            std::string line;
            for (int i = 0; i < ClientWidth(w); ++i) line.push_back((i + row) % 3 ? (*w->title)[0] : '.');
            WriteClientLine(w, line.c_str(), SideInset(w), static_cast<s16>(TopInset(w) + row), FALSE);
        }
    }
    return result;
}

struct PanelRecord {
    std::string title;
    Rect rect;
    u16 attributes;
    std::vector<PanelRecord> children;  // bottom to top
};

constexpr u16 kPanelBase = WITH_BORDER | DRAGGABLE | RESIZABLE | WITH_CONTROL_BOX | VISIBLE;
constexpr u16 kPanelKinds[] = {
    kPanelBase | SHADOWED | SAVES_UNDER,
    kPanelBase | SAVES_UNDER,
    kPanelBase | SHADOWED,
    kPanelBase,
};

class RepaintTest : public LibraryTest {
protected:
    Window* MakeApp() { return CreateWindow(APPLICATION, "Desktop", 0, 0, -1, -1, nullptr, nullptr, nullptr, 0); }
    Window* MakePanel(const std::string& title, Rect r, u16 attributes, Window* parent = nullptr) {
        return CreateWindow(NORMAL, title.c_str(), r.left, r.top, static_cast<s16>(r.bottom - r.top + 1),
                            static_cast<s16>(r.right - r.left + 1), nullptr, parent, PanelHandler, attributes);
    }

    static std::vector<PanelRecord> Children(const Window* w) {
        std::vector<PanelRecord> out;
        for (const Window* c = w->firstChild; c != nullptr; c = c->nextSibling)
            out.push_back({*c->title, c->rect, static_cast<u16>(c->attributes & ~WITH_TITLE), Children(c)});
        return out;
    }

    // The panels from the bottom of the stack to the top, and the focused one's title.
    std::vector<PanelRecord> Stack(std::string& focused) {
        focused = Lib().FocusWindow && Lib().FocusWindow->title ? *Lib().FocusWindow->title : "";
        return Children(Lib().MainWindow);
    }

    void Remake(const std::vector<PanelRecord>& records, Window* parent, const std::string& focused, Window*& focus) {
        for (const PanelRecord& p : records) {
            Window* w = MakePanel(p.title, p.rect, p.attributes, parent);
            if (p.title == focused) focus = w;
            Remake(p.children, w, focused, focus);
        }
    }

    // The same stack drawn on a blank screen by a fresh library, each window made over the
    // ones below it.
    veskor::platform::CellBuffer FreshDrawing(const std::vector<PanelRecord>& stack, const std::string& focused) {
        Restart();
        machine_.Video().Fill(veskor::platform::kBlankCell);
        Window* app = MakeApp();
        Window* focus = app;
        Remake(stack, app, focused, focus);
        SendMessage(focus, FOCUS, TRUE, 0);
        return machine_.Video();
    }

    // Cells that differ, as "x,y live/fresh" for the failure message.
    static std::string Differences(const veskor::platform::CellBuffer& a, const veskor::platform::CellBuffer& b) {
        std::string out;
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.Read(x, y) != b.Read(x, y) && n++ < 12) {
                    char cell[48];
                    std::snprintf(cell, sizeof cell, "%d,%d %04x/%04x ", x, y, a.Read(x, y), b.Read(x, y));
                    out += cell;
                }
        return n == 0 ? "" : std::to_string(n) + " cells: " + out;
    }

    void ExpectMatchesFreshDrawing(const std::string& what) {
        std::string focused;
        const std::vector<PanelRecord> stack = Stack(focused);
        const veskor::platform::CellBuffer live = machine_.Video();
        const veskor::platform::CellBuffer fresh = FreshDrawing(stack, focused);
        EXPECT_EQ(Differences(live, fresh), "") << what;
    }
};

TEST_F(RepaintTest, AWindowBroughtToTheFrontShowsItsOwnContentsAndLeavesNoHoleWhenMoved) {
    Window* app = MakeApp();
    (void)app;
    Window* one = MakePanel("One", {5, 3, 34, 12}, kPanelKinds[0]);
    Window* two = MakePanel("Two", {20, 6, 49, 15}, kPanelKinds[0]);
    SendMessage(two, FOCUS, TRUE, 0);
    SendMessage(one, FOCUS, TRUE, 0);  // One comes to the front over Two
    EXPECT_EQ(Char(25, 8), 'O') << "One's client area shows One";
    SendMessage(one, MOVE_TO, 40, 14);
    EXPECT_EQ(Char(25, 8), 'T') << "Two shows where One was";
    ExpectMatchesFreshDrawing("after the raise and the move");
}

TEST_F(RepaintTest, RandomFocusMovesResizesAndClosesMatchAFreshDrawing) {
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Restart();
        std::mt19937 random(seed);
        auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        MakeApp();
        const int panels = pick(2, 6);
        for (int i = 0; i < panels; ++i) {
            const s16 width = static_cast<s16>(pick(12, 40)), height = static_cast<s16>(pick(4, 14));
            const s16 left = static_cast<s16>(pick(0, 79 - width)), top = static_cast<s16>(pick(1, 24 - height));
            Window* panel =
                MakePanel(std::string(1, static_cast<char>('A' + i)),
                          {left, top, static_cast<s16>(left + width - 1), static_cast<s16>(top + height - 1)},
                          kPanelKinds[pick(0, 3)]);
            // Some panels hold smaller framed windows of their own. (Not shadowed: a frame drawn
            // under a later sibling's shadow is skipped, so a shadow between siblings shows what
            // the parent drew there.)
            for (int k = pick(0, 2) == 0 ? pick(1, 2) : 0; k > 0; --k) {
                const s16 cw = static_cast<s16>(pick(5, std::max(5, width - 4))), ch = static_cast<s16>(pick(3, 5));
                const s16 cl = static_cast<s16>(left + pick(1, std::max(1, width - cw - 1)));
                const s16 ct = static_cast<s16>(top + pick(1, std::max(1, height - ch - 1)));
                MakePanel(std::string(1, static_cast<char>('a' + i)) + std::to_string(k),
                          {cl, ct, static_cast<s16>(cl + cw - 1), static_cast<s16>(ct + ch - 1)},
                          static_cast<u16>(WITH_BORDER | VISIBLE), panel);
            }
        }
        SendMessage(Lib().MainWindow->lastChild, FOCUS, TRUE, 0);
        std::string log;
        for (int step = 0; step < 30 && Lib().MainWindow->firstChild != nullptr; ++step) {
            Window* f = TopLevelWindow(Lib().FocusWindow);  // what F7, F8 and Ctrl+F4 act on
            switch (pick(0, 9)) {
                case 0:
                case 1:  // Tab
                    FocusNextWindow();
                    log += "tab ";
                    break;
                case 2:
                case 3: {  // a click on some window, or on a window inside it
                    int n = pick(0, 5);
                    Window* c = Lib().MainWindow->firstChild;
                    while (n-- > 0 && c->nextSibling != nullptr) c = c->nextSibling;
                    if (c->firstChild != nullptr && pick(0, 2) == 0) c = pick(0, 1) ? c->firstChild : c->lastChild;
                    SendMessage(c, FOCUS, TRUE, 0);
                    log += "focus " + *c->title + " ";
                    break;
                }
                case 4:
                case 5:
                case 6:  // a move of the focused window
                    if (f != Lib().MainWindow) {
                        const s16 left = static_cast<s16>(pick(0, 70)), top = static_cast<s16>(pick(1, 22));
                        SendMessage(f, MOVE_TO, left, top);
                        log += "move " + std::to_string(left) + "," + std::to_string(top) + " ";
                    }
                    break;
                case 7:
                case 8:  // a resize of the focused window
                    if (f != Lib().MainWindow) {
                        const s16 right = static_cast<s16>(std::min(79, f->rect.left + pick(10, 40)));
                        const s16 bottom = static_cast<s16>(std::min(24, f->rect.top + pick(3, 12)));
                        SendMessage(f, RESIZE, right, bottom);
                        log += "size " + std::to_string(right) + "," + std::to_string(bottom) + " ";
                    }
                    break;
                default:  // Ctrl+F4; a window without a saved screen leaves its image when it closes
                    if (f != Lib().MainWindow && (f->attributes & SAVES_UNDER) &&
                        Lib().MainWindow->firstChild != Lib().MainWindow->lastChild) {
                        SendMessage(f, CLOSE, 0, 0);
                        FocusOffBars();
                        log += "close ";
                    }
                    break;
            }
        }
        SCOPED_TRACE(log);
        ExpectMatchesFreshDrawing("after the sequence");
    }
}

TEST_F(RepaintTest, TheWindowsFollowTheScreenWhenItGrowsAndShrinks) {
    Window* app = MakeApp();
    Window* right = MakePanel("Right", {50, 10, 79, 20}, kPanelKinds[0]);
    Window* left = MakePanel("Left", {2, 3, 31, 12}, kPanelKinds[2]);
    SendMessage(left, FOCUS, TRUE, 0);
    const struct {
        int width, height;
        Rect app;
    } steps[] = {
        {120, 40, {0, 0, 119, 39}},
        {100, 30, {0, 0, 99, 29}},
        {60, 20, {0, 0, 79, 24}},  // the screen stays 80 x 25
        {132, 50, {0, 0, 131, 49}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.width) + " x " + std::to_string(step.height));
        if (step.width == 100) SendMessage(right, MOVE_TO, 85, 25);  // in the area that goes
        backend_.Resize({step.width, step.height});
        Drain();
        EXPECT_EQ(app->rect, step.app) << "the full-screen window takes the new size";
        EXPECT_EQ(app->restoredRect, step.app);
        const Rect screen = ScreenRect();
        for (Window* w : {right, left}) {
            EXPECT_GE(w->rect.left, 0);
            EXPECT_LE(w->rect.right, screen.right) << *w->title << " stays inside";
            EXPECT_LE(w->rect.bottom, screen.bottom) << *w->title << " stays inside";
        }
        const bool cornerCovered = std::ranges::any_of(std::array<Window*, 2>{right, left}, [&](Window* w) {
            return InsideRect(screen.right, screen.bottom, ScreenUnderRect(w));
        });
        if (!cornerCovered) {
            EXPECT_EQ(Char(screen.right, screen.bottom), 0xB0) << "the new area shows the desktop";
        }
        std::string focused;
        const auto stack = Stack(focused);
        const veskor::platform::CellBuffer live = machine_.Video();
        EXPECT_EQ(Differences(live, FreshDrawing(stack, focused)), "") << "no frame of the old layout stays";
        // The fresh library takes the place of the one followed: carry on with it.
        app = Lib().MainWindow;
        right = app->firstChild->title == std::string("Right") ? app->firstChild : app->lastChild;
        left = right == app->firstChild ? app->lastChild : app->firstChild;
    }
}

}  // namespace
}  // namespace textwin::testing
