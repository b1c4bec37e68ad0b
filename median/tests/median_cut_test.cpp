// The median cut on hand-made histograms: one box per colour when there is room, the
// axis and box choices, the split at half the pixels, the weighted palette.
#include "median_cut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace median {
namespace {

std::uint16_t Colour5(int r, int g, int b) {
    return static_cast<std::uint16_t>(b << 10 | g << 5 | r);
}

Histogram Make(std::initializer_list<std::pair<std::uint16_t, std::uint32_t>> counts) {
    Histogram h(kColourCount, 0);
    for (auto [colour, count] : counts) h[colour] = count;
    return h;
}

void ExpectOwnEntry(const CutResult& cut, std::uint16_t c) {
    const PaletteEntry e = cut.palette[cut.inverse[c]];
    EXPECT_EQ(e, (PaletteEntry{ChannelValue(c, 0), ChannelValue(c, 1), ChannelValue(c, 2)})) << "colour " << c;
}

TEST(MedianCut, FewColoursGetOneExactEntryEach) {
    for (const int distinct : {1, 2, 37, 255, 256}) {
        std::mt19937 rng(distinct);
        Histogram h(kColourCount, 0);
        std::set<std::uint16_t> colours;
        while (static_cast<int>(colours.size()) < distinct) colours.insert(rng() % kColourCount);
        for (std::uint16_t c : colours) h[c] = 1 + rng() % 100000;
        std::vector<int> calls;
        const CutResult cut = MedianCut(h, kMaxColours, [&](int n) { calls.push_back(n); });
        ASSERT_EQ(static_cast<int>(cut.boxes.size()), distinct);
        EXPECT_EQ(static_cast<int>(calls.size()), distinct - 1);
        std::set<int> indices;
        for (std::uint16_t c : colours) {
            ExpectOwnEntry(cut, c);
            indices.insert(cut.inverse[c]);
        }
        EXPECT_EQ(static_cast<int>(indices.size()), distinct);
    }
}

TEST(MedianCut, ManyColoursFillAllBoxesAndReportEverySplit) {
    Histogram h(kColourCount, 0);
    for (std::size_t c = 0; c < kColourCount; c += 7) h[c] = static_cast<std::uint32_t>(c % 13 + 1);
    std::vector<int> calls;
    const CutResult cut = MedianCut(h, kMaxColours, [&](int n) { calls.push_back(n); });
    ASSERT_EQ(cut.boxes.size(), 256u);
    ASSERT_EQ(calls.size(), 255u);
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i], static_cast<int>(i + 2));
    // Every colour present belongs to exactly one box, and the counts add up.
    std::uint64_t pixels = 0;
    std::size_t members = 0;
    for (std::size_t k = 0; k < cut.boxes.size(); ++k) {
        const ColourBox& b = cut.boxes[k];
        std::uint64_t sum = 0;
        for (std::uint32_t i = b.first; i <= b.last; ++i) {
            EXPECT_EQ(cut.inverse[cut.colours[i]], k);
            sum += h[cut.colours[i]];
            ++members;
        }
        EXPECT_EQ(sum, b.count);
        pixels += sum;
    }
    EXPECT_EQ(members, cut.colours.size());
    std::uint64_t total = 0;
    for (auto n : h) total += n;
    EXPECT_EQ(pixels, total);
}

TEST(MedianCut, NoColoursMeansNoBoxes) {
    const CutResult cut = MedianCut(Histogram(kColourCount, 0));
    EXPECT_TRUE(cut.boxes.empty());
    EXPECT_EQ(cut.palette[0], PaletteEntry{});
}

TEST(MedianCut, CountsDoNotWrapAt65536) {
    const std::uint16_t big = Colour5(3, 4, 5), small = Colour5(20, 21, 22);
    const CutResult cut = MedianCut(Make({{big, 65536}, {small, 1}}));
    ASSERT_EQ(cut.boxes.size(), 2u);
    ExpectOwnEntry(cut, big);
    ExpectOwnEntry(cut, small);
    EXPECT_NE(cut.inverse[big], cut.inverse[small]);
}

// Four colours at the corners of a rectangle in two channels: one split shows the axis.
TEST(MedianCut, AxisIsWidestChannelWithTiesToBlueThenGreen) {
    struct Case {
        const char* name;
        int ar, ag, ab, br, bg, bb;  // the two extents, the first the pairing partner
        int axis;
    };
    const Case cases[] = {
        {"red and blue tie: blue", 31, 0, 0, 0, 0, 31, 2},   {"red and green tie: green", 31, 0, 0, 0, 31, 0, 1},
        {"green and blue tie: blue", 0, 31, 0, 0, 0, 31, 2}, {"red wider than blue", 31, 0, 0, 0, 0, 30, 0},
        {"green wider than red", 30, 0, 0, 0, 31, 0, 1},
    };
    for (const Case& c : cases) {
        const std::uint16_t o = Colour5(0, 0, 0), a = Colour5(c.ar, c.ag, c.ab), b = Colour5(c.br, c.bg, c.bb),
                            ab = Colour5(c.ar + c.br, c.ag + c.bg, c.ab + c.bb);
        const CutResult cut = MedianCut(Make({{o, 1}, {a, 1}, {b, 1}, {ab, 1}}), 2);
        ASSERT_EQ(cut.boxes.size(), 2u) << c.name;
        // Split along the first extent's axis keeps o with b; along the second, o with a.
        const bool alongFirst = c.ar ? c.axis == 0 : c.ag ? c.axis == 1 : c.axis == 2;
        if (alongFirst) {
            EXPECT_EQ(cut.inverse[o], cut.inverse[b]) << c.name;
            EXPECT_EQ(cut.inverse[a], cut.inverse[ab]) << c.name;
        } else {
            EXPECT_EQ(cut.inverse[o], cut.inverse[a]) << c.name;
            EXPECT_EQ(cut.inverse[b], cut.inverse[ab]) << c.name;
        }
        EXPECT_NE(cut.inverse[o], cut.inverse[ab]) << c.name;
    }
}

TEST(MedianCut, SplitsAtHalfThePixelsKeepingOneColourAbove) {
    struct Case {
        std::uint32_t counts[4];
        std::uint32_t lowColours, lowCount;
    };
    const Case cases[] = {
        {{1, 1, 1, 5}, 3, 3},  // the loop stops before the last colour
        {{5, 1, 1, 1}, 1, 5},  // the first colour reaches half at once
        {{1, 1, 1, 1}, 2, 2},  // exactly half
        {{2, 1, 2, 1}, 2, 3},  // half is 3, passed on the second colour
        {{1, 2, 1, 3}, 2, 3},
    };
    for (const Case& c : cases) {
        Histogram h(kColourCount, 0);
        for (int i = 0; i < 4; ++i) h[Colour5(i * 8, 0, 0)] = c.counts[i];
        const CutResult cut = MedianCut(h, 2);
        ASSERT_EQ(cut.boxes.size(), 2u);
        EXPECT_EQ(cut.boxes[0].last - cut.boxes[0].first + 1, c.lowColours);
        EXPECT_EQ(cut.boxes[0].count, c.lowCount);
        EXPECT_EQ(cut.boxes[1].count, c.counts[0] + c.counts[1] + c.counts[2] + c.counts[3] - c.lowCount);
        EXPECT_EQ(cut.boxes[0].maximum[0], (c.lowColours - 1) * 64);
        EXPECT_EQ(cut.boxes[1].minimum[0], c.lowColours * 64);
    }
}

TEST(MedianCut, EqualAxisValuesAreOrderedByColourNumber) {
    // 30 colours share red 0 and the split falls among them: the 20 lowest colour
    // numbers go below, whatever order the sort would leave them in.
    Histogram h(kColourCount, 0);
    for (int g = 0; g < 30; ++g) h[Colour5(0, g, (g * 7) % 3)] = 1;
    for (int g = 0; g < 10; ++g) h[Colour5(31, g, 0)] = 1;
    const CutResult cut = MedianCut(h, 2);
    ASSERT_EQ(cut.boxes.size(), 2u);
    std::vector<std::uint16_t> tied;
    for (int g = 0; g < 30; ++g) tied.push_back(Colour5(0, g, (g * 7) % 3));
    std::sort(tied.begin(), tied.end());
    for (std::size_t i = 0; i < tied.size(); ++i)
        EXPECT_EQ(cut.inverse[tied[i]], i < 20 ? 0 : 1) << "colour " << tied[i];
}

TEST(MedianCut, SplitsLowestLevelFirstAndLowestNumberOnTies) {
    Histogram h(kColourCount, 0);
    for (int r : {0, 1, 2, 3, 16, 17, 18, 19}) h[Colour5(r, 0, 0)] = 1;
    // Boxes 0 and 1 share level 1: box 0 goes first.
    const CutResult three = MedianCut(h, 3);
    ASSERT_EQ(three.boxes.size(), 3u);
    EXPECT_EQ(three.boxes[0].level, 2);
    EXPECT_EQ(three.boxes[1].level, 1);
    EXPECT_EQ(three.boxes[2].level, 2);
    // Box 1 is now alone at the lowest level, ahead of box 0.
    const CutResult four = MedianCut(h, 4);
    EXPECT_EQ(four.boxes[0].level, 2);
    EXPECT_EQ(four.boxes[1].level, 2);
    EXPECT_EQ(four.boxes[3].level, 2);
    EXPECT_EQ(four.boxes[1].count, 2u);
    const CutResult five = MedianCut(h, 5);
    EXPECT_EQ(five.boxes[0].level, 3);
    EXPECT_EQ(five.boxes[4].level, 3);
    EXPECT_EQ(five.boxes[1].level, 2);
}

TEST(MedianCut, PaletteIsPixelWeightedMeanTruncated) {
    const CutResult cut = MedianCut(Make({{Colour5(0, 31, 1), 1}, {Colour5(1, 30, 2), 2}}), 1);
    ASSERT_EQ(cut.boxes.size(), 1u);
    // red (0*1 + 8*2)/3 = 5, green (248 + 240*2)/3 = 242, blue (8 + 16*2)/3 = 13
    EXPECT_EQ(cut.palette[0], (PaletteEntry{5, 242, 13}));
    EXPECT_EQ(cut.palette[1], PaletteEntry{});
}

}  // namespace
}  // namespace median
