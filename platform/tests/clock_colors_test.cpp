// The timer tick arithmetic and the mapping of PC colour attributes to terminal colour pairs.
#include <gtest/gtest.h>

#include <set>

#include "clock.h"
#include "terminal_colors.h"

namespace veskor::platform {
namespace {

using namespace std::chrono_literals;

TEST(Clock, TicksAtAboutEighteenPerSecond) {
    EXPECT_EQ(TicksAt(0ns), 0u);
    // A tick lasts between 54.925 and 54.926 ms, so these two times bracket the first boundary; a
    // started tick is not counted until it ends.
    EXPECT_EQ(TicksAt(54'925'000ns), 0u);
    EXPECT_EQ(TicksAt(54'926'000ns), 1u);
    EXPECT_EQ(TicksAt(1s), 18u);
    EXPECT_EQ(TicksAt(3600s), 65543u);
    // Long spans expose a rounded tick length: a flat 54.925 ms would give 1573054 here.
    EXPECT_EQ(TicksAt(86400s), 1573042u);
    // A time before the start must clamp to 0, because the count is unsigned and would otherwise
    // wrap.
    EXPECT_EQ(TicksAt(-5ns), 0u);
}

TEST(Clock, TickStartAndTimeToNextTickAgree) {
    for (std::uint32_t n : {0u, 1u, 2u, 17u, 18u, 19u, 1000u, 1573040u}) {
        EXPECT_EQ(TicksAt(TickStart(n)), n);
        // Tick 0 needs its own case, as n - 1 would wrap to 4294967295.
        EXPECT_EQ(TicksAt(TickStart(n) - 1ns), n == 0 ? 0u : n - 1);
    }
    for (std::chrono::nanoseconds t : {0ns, 1ns, 54'925'000ns, 54'926'000ns, 1'000'000'000ns, 1'000'000'001ns}) {
        const auto wait = TimeToNextTick(t);
        // Even exactly on a boundary the wait must be positive, or a caller sleeping for it would
        // not advance.
        EXPECT_GT(wait, 0ns);
        EXPECT_LE(wait, 54'926'000ns);
        EXPECT_EQ(TicksAt(t + wait), TicksAt(t) + 1);
    }
}

TEST(Colors, DepthFollowsWhatTheTerminalHas) {
    EXPECT_EQ(ChooseColorDepth(256, 65536), ColorDepth::Sixteen);
    EXPECT_EQ(ChooseColorDepth(16, 256), ColorDepth::Sixteen);
    // Both counts must suffice: sixteen colours need 16 x 16 = 256 pairs, so 64 pairs allow only
    // eight.
    EXPECT_EQ(ChooseColorDepth(256, 64), ColorDepth::Eight);
    EXPECT_EQ(ChooseColorDepth(8, 64), ColorDepth::Eight);
    EXPECT_EQ(ChooseColorDepth(8, 32), ColorDepth::None);
    EXPECT_EQ(ChooseColorDepth(0, 0), ColorDepth::None);
}

TEST(Colors, PcOrderBecomesAnsiOrder) {
    // black blue green cyan red magenta brown grey, then the bright ones
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    // The low three bits go through the table and the bright bit is added back: 14 becomes 3 + 8 =
    // 11.
    for (int c = 0; c < 16; ++c) EXPECT_EQ(AnsiColorOf(c), expected[c]) << c;
}

TEST(Colors, EveryAttributeHasItsOwnPairWithinTheLimit) {
    for (auto [depth, colors, limit] :
         {std::tuple{ColorDepth::Sixteen, 16, 256}, std::tuple{ColorDepth::Eight, 8, 64}}) {
        std::set<int> pairs;
        for (int bg = 0; bg < colors; ++bg)
            for (int fg = 0; fg < colors; ++fg) {
                const int p = PairOf(fg, bg, depth);
                EXPECT_GE(p, 0);
                EXPECT_LT(p, limit);
                pairs.insert(p);
            }
        // The set drops duplicates, so a full count proves that no two combinations share a pair.
        EXPECT_EQ(pairs.size(), static_cast<std::size_t>(colors * colors));
        EXPECT_EQ(PairOf(7, 0, depth), 0);  // the terminal's own pair 0
    }
}

TEST(Colors, FewerColoursFallBackToBoldAndReverse) {
    // Yellow on blue with 8 colours: brown on blue, bold; bright background 0xE0 loses brightness.
    const TerminalLook yellowOnBlue = LookOf(0x1E, ColorDepth::Eight);
    // Foreground 14 loses its bright bit and becomes 6, giving pair 1 * 8 + (6 ^ 7) = 9.
    EXPECT_EQ(yellowOnBlue.pair, PairOf(6, 1, ColorDepth::Eight));
    EXPECT_TRUE(yellowOnBlue.bold);
    EXPECT_EQ(LookOf(0xE0, ColorDepth::Eight).pair, PairOf(0, 6, ColorDepth::Eight));
    EXPECT_FALSE(LookOf(0x1E, ColorDepth::Sixteen).bold);
    // Sixteen colours keep the bright background: 14 * 16 + (0 ^ 7) = 231.
    EXPECT_EQ(LookOf(0xE0, ColorDepth::Sixteen).pair, PairOf(0, 14, ColorDepth::Sixteen));
    // No colours: a background shows as reverse video.
    EXPECT_TRUE(LookOf(0x70, ColorDepth::None).reverse);
    EXPECT_FALSE(LookOf(0x07, ColorDepth::None).reverse);
    EXPECT_EQ(LookOf(0x1E, ColorDepth::None).pair, 0);
}

}  // namespace
}  // namespace veskor::platform
