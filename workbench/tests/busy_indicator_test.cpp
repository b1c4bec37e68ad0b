// The busy indicator: where it stands with and without a mouse, its turning corner and
// frame, the ticks passed on to the clock's earlier holder, following the pointer, and the
// captures given back when it closes.
#include <gtest/gtest.h>

#include <vector>

#include "busy_indicator.h"
#include "classes.h"
#include "message_system.h"
#include "messages.h"
#include "mouse.h"
#include "tools_fixture.h"

namespace veskor::workbench {
namespace {

using namespace textwin;

// Ticks and their first parameter as the clock's earlier holder received them.
struct TickLog {
    std::vector<Param> texts;
};
TickLog ticks;

s16 TickRecorder(Window* w, u16 message, Param p1, Param p2) {
    if (message == CLOCK_TICK) ticks.texts.push_back(p1);
    return CallClassHandler(w, message, p1, p2);
}

class BusyIndicatorTest : public testing::ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        ticks = TickLog{};
    }
    unsigned char CharAt(const Window* w, int x, int y) {
        return static_cast<unsigned char>(Row(w->rect.top + y, w->rect.left + x, w->rect.left + x)[0]);
    }
    // One clock message as the machine delivers it (the library's clock runs once in 19
    // timer ticks); one pass of the loop, so that no idle wait brings another.
    void Tick() {
        backend_.AdvanceTicks(19);
        DispatchEvents();
    }
};

TEST_F(BusyIndicatorTest, StandsAtThePointerOrWithoutAMouseInTheMiddle) {
    SetMousePosition(10, 5);
    Window* busy = OpenBusyIndicator();
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->rect, (Rect{10, 5, 14, 7}));
    EXPECT_EQ(busy->classId, BOX);
    EXPECT_FALSE(busy->title.has_value());
    SendMessage(busy, CLOSE, 0, 0);

    backend_.SetMouse(false);
    busy = OpenBusyIndicator();
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->rect.right - busy->rect.left + 1, 5);
    EXPECT_EQ(busy->rect.bottom - busy->rect.top + 1, 3);
    EXPECT_EQ(busy->rect.left, (80 - 5) / 2);
    EXPECT_EQ(busy->rect.top, (25 - 3) / 2);
    SendMessage(busy, CLOSE, 0, 0);
}

TEST_F(BusyIndicatorTest, EachTickTurnsTheCornerAndReachesTheEarlierClockHolder) {
    Window* clock = CreateWindow(NORMAL, nullptr, 0, 24, 1, 10, nullptr, nullptr, TickRecorder, VISIBLE);
    SendMessage(clock, GRAB_CLOCK, 0, 0);
    SetMousePosition(30, 10);
    Window* busy = OpenBusyIndicator();
    EXPECT_EQ(ClockHolder(), busy);
    EXPECT_EQ(CharAt(busy, 2, 0), 0xCD);  // the middle of the top edge
    EXPECT_EQ(CharAt(busy, 0, 0), 0xDA);
    const unsigned char corners[] = {0xC0, 0xDA, 0xBF, 0xD9, 0xC0};
    EXPECT_EQ(CharAt(busy, 2, 1), corners[0]);
    EXPECT_EQ(CharAt(busy, 1, 1), ' ');
    EXPECT_EQ(CharAt(busy, 3, 1), ' ');
    for (int n = 1; n <= 4; ++n) {
        ticks.texts.clear();
        Tick();
        EXPECT_EQ(CharAt(busy, 2, 1), corners[n]) << n << " ticks";
        ASSERT_EQ(ticks.texts.size(), 1u) << n << " ticks";
        EXPECT_EQ(ticks.texts[0], ToParam(CurrentClockText()));  // passed on as it came
        EXPECT_EQ(CharAt(busy, 2, 0), 0xCD);
    }
    SendMessage(busy, CLOSE, 0, 0);
    EXPECT_EQ(ClockHolder(), clock);
    ticks.texts.clear();
    Tick();
    EXPECT_EQ(ticks.texts.size(), 1u);
}

TEST_F(BusyIndicatorTest, FollowsThePointer) {
    SetMousePosition(10, 5);
    Window* busy = OpenBusyIndicator();
    Drain();
    using veskor::platform::MouseEvent;
    backend_.PushMouse(MouseEvent{MouseEvent::Kind::Move, 40, 12, 0, 0});
    Drain();
    EXPECT_EQ(busy->rect, (Rect{40, 12, 44, 14}));
    EXPECT_EQ(CharAt(busy, 2, 0), 0xCD);
    SendMessage(busy, CLOSE, 0, 0);
}

TEST_F(BusyIndicatorTest, HoldsInputWhileItStandsAndGivesItBackWhenClosed) {
    Window* holder = CreateWindow(NORMAL, nullptr, 0, 0, 5, 20, nullptr, nullptr, nullptr, VISIBLE);
    SendMessage(holder, GRAB_MOUSE, 0, 0);
    SendMessage(holder, GRAB_KEYBOARD, 0, 0);
    SendMessage(holder, GRAB_CLOCK, 0, 0);
    const bool pointerBefore = machine_.PointerShown();
    const std::vector<u16> before = [&] {
        std::vector<u16> cells;
        for (int y = 3; y < 12; ++y)
            for (int x = 8; x < 20; ++x) cells.push_back(machine_.Video().Read(x, y));
        return cells;
    }();
    SetMousePosition(10, 5);
    Window* busy = OpenBusyIndicator();
    Drain();
    EXPECT_EQ(MouseCaptureHolder(), busy);
    EXPECT_EQ(KeyboardCaptureHolder(), busy);
    EXPECT_EQ(ClockHolder(), busy);
    EXPECT_FALSE(machine_.PointerShown());
    SendMessage(busy, CLOSE, 0, 0);
    EXPECT_EQ(MouseCaptureHolder(), holder);
    EXPECT_EQ(KeyboardCaptureHolder(), holder);
    EXPECT_EQ(ClockHolder(), holder);
    EXPECT_EQ(machine_.PointerShown(), pointerBefore);
    std::vector<u16> after;
    for (int y = 3; y < 12; ++y)
        for (int x = 8; x < 20; ++x) after.push_back(machine_.Video().Read(x, y));
    EXPECT_EQ(after, before);  // the screen under it is back
    // A new indicator starts at the first corner.
    Wb().busyCorner = 2;
    busy = OpenBusyIndicator();
    EXPECT_EQ(Wb().busyCorner, 0);
    SendMessage(busy, CLOSE, 0, 0);
}

}  // namespace
}  // namespace veskor::workbench
