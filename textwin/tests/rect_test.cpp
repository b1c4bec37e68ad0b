// Rectangle arithmetic, clipping to ancestors, the stacking order and focus cycling.
#include "fixture.h"
#include "rect.h"
#include "state.h"

namespace textwin::testing {
namespace {

// Checks rectangle arithmetic on plain values, then clipping, focus cycling and stacking on real
// windows. The sibling list is also the stacking order, with lastChild on top, so focusing or
// raising a window reorders the list that the cycling tests depend on.
class RectTest : public LibraryTest {};

// Edges are inclusive, so rectangles ending at column 4 and starting at column 5 are neighbours
// that share nothing. Several pairs appear in both orders, as the result must not depend on which
// comes first.
TEST(RectArithmetic, IntersectRect) {
    const struct {
        Rect a, b, expected;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}},
        {{0, 0, 4, 4}, {5, 0, 9, 4}, {0, 0, 0, 0}},
        {{2, 2, 8, 8}, {0, 0, 10, 10}, {2, 2, 8, 8}},
        {{0, 0, 10, 10}, {2, 2, 8, 8}, {2, 2, 8, 8}},
        {{5, 5, 20, 20}, {0, 0, 10, 10}, {5, 5, 10, 10}},
        {{0, 0, 3, 3}, {-5, -5, 0, 0}, {0, 0, 0, 0}},  // one shared cell at 0, 0 reads as empty
        {{0, 0, 10, 2}, {0, 3, 10, 5}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Rect r = IntersectRect(c.a, c.b);
        EXPECT_EQ(r, c.expected) << c.a.left << "," << c.a.top << " x " << c.b.left << "," << c.b.top;
    }
    // All zeros means empty, so an overlap of just the cell at 0, 0 cannot be told from none.
    EXPECT_TRUE(IsEmptyRect(IntersectRect({0, 0, 3, 3}, {-5, -5, 0, 0})));
}

// Spans 0 to 4 and 6 to 9 do not meet. The result is -1 in both ends, since 0 is a valid position.
TEST(RectArithmetic, SpanOverlapWithoutMeetingGivesMinusOne) {
    s16 low = 0, high = 0;
    SpanOverlap(&low, &high, 0, 4, 6, 9);
    EXPECT_EQ(low, -1);
    EXPECT_EQ(high, -1);
    SpanOverlap(&low, &high, 3, 9, 1, 5);
    EXPECT_EQ(low, 3);
    EXPECT_EQ(high, 5);
}

TEST_F(RectTest, ClipToAncestorsCutsToTheScreenEvenWhenUnclipped) {
    Window* parent = MakeWindow(10, 5, 10, 30);
    Window* free = CreateWindow(NORMAL, nullptr, 70, 20, 10, 20, nullptr, parent, nullptr, UNCLIPPED);
    // UNCLIPPED frees the window from its parent but not from the screen: {70, 20, 89, 29} is cut
    // to 79, 24.
    EXPECT_EQ(ClipToAncestors(free, free->rect), (Rect{70, 20, 79, 24}));
    Window* inner = CreateWindow(NORMAL, nullptr, 30, 10, 10, 20, nullptr, parent, nullptr, 0);
    // The parent covers {10, 5, 39, 14}, and the child {30, 10, 49, 19} is cut to its client area,
    // which ends at 38, 13.
    EXPECT_EQ(ClipToAncestors(inner, inner->rect), (Rect{30, 10, 38, 13}));
    EXPECT_EQ(GetClientRect(parent), (Rect{11, 6, 38, 13}));
}

TEST_F(RectTest, TabOrderCyclesThroughVisibleSiblingsAndSkipsBars) {
    Window* main = MakeMainWindow();
    Window* a = MakeWindow(2, 2, 5, 10);
    Window* bar = CreateWindow(MENUBAR, nullptr, 0, 0, 1, 80, nullptr, nullptr, nullptr, VISIBLE);
    Window* b = MakeWindow(20, 2, 5, 10);
    Window* hidden = CreateWindow(NORMAL, nullptr, 40, 2, 5, 10, nullptr, nullptr, nullptr, WITH_BORDER);
    Window* c = MakeWindow(60, 2, 5, 10);
    (void)bar;
    (void)hidden;
    // Focusing a puts it last among its siblings, so the cycle goes on with b, then c, then back
    // to a.
    SendMessage(a, FOCUS, TRUE, 0);
    std::vector<Window*> order;
    for (int i = 0; i < 6; ++i) {
        FocusNextWindow();
        order.push_back(Lib().FocusWindow);
    }
    EXPECT_EQ(order, (std::vector<Window*>{b, c, a, b, c, a}));
    EXPECT_EQ(main->lastChild, a);  // the focused window is raised to the top
}

TEST_F(RectTest, ASingleWindowKeepsTheFocusAndOnlyTheMenuBarLeftKeepsIt) {
    MakeMainWindow();
    Window* bar = CreateWindow(MENUBAR, nullptr, 0, 0, 1, 80, nullptr, nullptr, nullptr, VISIBLE);
    Window* a = MakeWindow(2, 2, 5, 10);
    SendMessage(a, FOCUS, TRUE, 0);
    FocusNextWindow();
    EXPECT_EQ(Lib().FocusWindow, a);
    SendMessage(a, CLOSE, 0, 0);
    EXPECT_EQ(Lib().FocusWindow, bar);  // the previous window may be the menu bar
    // No other window can take the focus, so it stays on the bar instead of becoming null.
    FocusOffBars();
    EXPECT_EQ(Lib().FocusWindow, bar);
}

TEST_F(RectTest, RaiseWindowChainPutsEveryAncestorOnTop) {
    Window* main = MakeMainWindow();
    Window* a = MakeWindow(2, 2, 10, 30);
    Window* a1 = MakeWindow(3, 3, 3, 5, a);
    Window* a2 = MakeWindow(10, 3, 3, 5, a);
    Window* b = MakeWindow(40, 2, 5, 10);
    // Raising a1 reorders two lists: a1 goes above a2 within a, and a goes above b within main.
    // The checks follow the links in both directions, since a relinked list can be right one way
    // and broken the other.
    RaiseWindowChain(a1);
    EXPECT_EQ(a->lastChild, a1);
    EXPECT_EQ(a->firstChild, a2);
    EXPECT_EQ(a1->prevSibling, a2);
    EXPECT_EQ(a2->nextSibling, a1);
    EXPECT_EQ(main->lastChild, a);
    EXPECT_EQ(main->firstChild, b);
    EXPECT_EQ(b->nextSibling, a);
    EXPECT_EQ(a->nextSibling, nullptr);
}

}  // namespace
}  // namespace textwin::testing
