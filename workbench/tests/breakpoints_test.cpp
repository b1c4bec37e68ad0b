// The breakpoint table: toggling, the 25-slot limit, and breakpoints following their lines.
#include <gtest/gtest.h>

#include <vector>

#include "breakpoints.h"

namespace veskor::workbench {
namespace {

using Lines = std::vector<std::int16_t>;

// Checks the breakpoint table through its public calls: setting and clearing, its limit of 25, and
// how entries move when lines are inserted or deleted. With builds a filled table, and the shift
// cases run from a list of before and after lines. Repaint requests are caught by a callback that
// records each reported line, so their order is checked too.
BreakpointTable With(const Lines& lines) {
    BreakpointTable t;
    for (const std::int16_t line : lines) EXPECT_TRUE(t.Set(line));
    return t;
}

TEST(Breakpoints, ToggleSetsAndClearsAndReportsEachChangedLine) {
    BreakpointTable t;
    Lines painted;
    t.OnLineChanged([&](std::int16_t line) { painted.push_back(line); });
    EXPECT_TRUE(t.Toggle(7));
    EXPECT_TRUE(t.IsBreakpoint(7));
    EXPECT_EQ(t.Count(), 1);
    EXPECT_TRUE(t.Toggle(7));
    EXPECT_FALSE(t.IsBreakpoint(7));
    EXPECT_EQ(t.Count(), 0);
    // Setting and clearing each report the line once, hence 7 twice.
    EXPECT_EQ(painted, (Lines{7, 7}));
    EXPECT_FALSE(t.IsBreakpoint(0));
}

TEST(Breakpoints, ATwentySixthIsRefusedAndTheTableStaysAsItWas) {
    BreakpointTable t;
    for (std::int16_t line = 1; line <= 25; ++line) ASSERT_TRUE(t.Set(static_cast<std::int16_t>(line * 2)));
    EXPECT_FALSE(t.Toggle(99));
    EXPECT_FALSE(t.IsBreakpoint(99));
    EXPECT_EQ(t.Count(), 25);
    EXPECT_EQ(kTooManyBreakpoints, "Too many breakpoints");
    // A line that has one is not set twice; a freed slot takes the next.
    EXPECT_TRUE(t.Set(2));
    t.Clear(10);
    EXPECT_TRUE(t.Set(99));
    EXPECT_EQ(t.Count(), 25);
    t.DeleteAll();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_TRUE(t.Lines().empty());
}

// One edit: down picks ShiftDown (lines inserted) or ShiftUp (lines deleted), and first and count
// are passed to it.
struct ShiftCase {
    const char* what;
    Lines before;
    bool down;
    std::int16_t first, count;
    Lines after;
};

TEST(Breakpoints, ShiftsFollowTheLines) {
    const std::vector<ShiftCase> cases = {
        {"Enter at the start of line 5", {3, 5, 9}, true, 5, 1, {3, 6, 10}},
        {"a paste of three lines at line 1", {1, 2}, true, 1, 3, {4, 5}},
        {"a marked block from line 4 to 7 deleted", {5, 12}, false, 4, 3, {9}},
        {"Del at the end of line 5 joins line 6", {6}, false, 6, 1, {}},
        {"lines above the change stay", {2, 3, 4}, false, 4, 1, {2, 3}},
        {"a full table moves whole",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25},
         true,
         1,
         100,
         {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113,
          114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125}},
    };
    for (const ShiftCase& c : cases) {
        BreakpointTable t = With(c.before);
        if (c.down)
            t.ShiftDown(c.first, c.count);
        else
            t.ShiftUp(c.first, c.count);
        EXPECT_EQ(t.Lines(), c.after) << c.what;
        EXPECT_EQ(t.Count(), static_cast<std::int16_t>(c.after.size())) << c.what;
    }
}

TEST(Breakpoints, AMovedBreakpointRepaintsItsOldAndNewLine) {
    BreakpointTable t = With({4});
    Lines painted;
    t.OnLineChanged([&](std::int16_t line) { painted.push_back(line); });
    t.ShiftDown(2, 3);
    // Three lines inserted at 2 move 4 to 7; the old line is reported before the new one.
    EXPECT_EQ(painted, (Lines{4, 7}));
}

}  // namespace
}  // namespace veskor::workbench
