// The median-cut split loop: the box of lowest level is split along its widest channel
// at half of its pixels, until 256 boxes exist or no box has two colours.
#include "median_cut.h"

#include <algorithm>

namespace median {

namespace {

constexpr int kLevelLimit = 255;  // boxes at this level are not split further

// Both ranges start inverted, so the first colour replaces each minimum and maximum; the box must
// hold at least one colour, or they stay inverted.
void UpdateBoxRanges(ColourBox& box, const std::vector<std::uint16_t>& colours) {
    box.minimum = {255, 255, 255};
    box.maximum = {0, 0, 0};
    for (std::uint32_t i = box.first; i <= box.last; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            const std::uint8_t v = ChannelValue(colours[i], axis);
            box.minimum[axis] = std::min(box.minimum[axis], v);
            box.maximum[axis] = std::max(box.maximum[axis], v);
        }
    }
}

// Lowest level among the boxes that hold two colours or more; ties to the lowest number.
int ChooseBox(const std::vector<ColourBox>& boxes) {
    // Stays -1 when every box has one colour or is at the level limit, which ends the loop in
    // MedianCut.
    int chosen = -1;
    for (int k = 0; k < static_cast<int>(boxes.size()); ++k) {
        const ColourBox& b = boxes[k];
        if (b.first == b.last || b.level >= kLevelLimit) continue;
        if (chosen < 0 || b.level < boxes[chosen].level) chosen = k;
    }
    return chosen;
}

// The widest channel; equal widths go to blue before green before red.
int ChooseAxis(const ColourBox& box) {
    std::array<int, 3> width{};
    for (int axis = 0; axis < 3; ++axis) width[axis] = box.maximum[axis] - box.minimum[axis];
    int axis = 0;
    // A later channel that ties for widest overwrites an earlier one: widths 248, 0, 248 pick 0
    // (red) first, then 2 (blue).
    for (int a = 0; a < 3; ++a) {
        const int other1 = width[(a + 1) % 3];
        const int other2 = width[(a + 2) % 3];
        if (width[a] >= other1 && width[a] >= other2) axis = a;
    }
    return axis;
}

// Runs after the last split, because a box's final position becomes its palette index. There may
// be at most kMaxColours boxes: k indexes the palette and is stored in one byte.
void MakePalette(CutResult& result, const Histogram& histogram) {
    for (std::size_t k = 0; k < result.boxes.size(); ++k) {
        const ColourBox& box = result.boxes[k];
        // 64-bit sums, since a channel value of up to 248 times a 32-bit pixel count can exceed 32
        // bits.
        std::array<std::uint64_t, 3> sum{};
        for (std::uint32_t i = box.first; i <= box.last; ++i) {
            const std::uint16_t c = result.colours[i];
            for (int axis = 0; axis < 3; ++axis) sum[axis] += std::uint64_t{ChannelValue(c, axis)} * histogram[c];
            result.inverse[c] = static_cast<std::uint8_t>(k);
        }
        // The count is never zero, as only colours with pixels are listed, and a mean of values up
        // to 248 fits a byte.
        result.palette[k] = {static_cast<std::uint8_t>(sum[0] / box.count),
                             static_cast<std::uint8_t>(sum[1] / box.count),
                             static_cast<std::uint8_t>(sum[2] / box.count)};
    }
}

}  // namespace

CutResult MedianCut(const Histogram& histogram, int maxColours, const SplitProgress& progress) {
    CutResult result;
    result.inverse.assign(kColourCount, 0);
    // For a Targa image 32 bits are enough: 65535 x 65535 pixels is 4294836225, just below 2^32.
    std::uint32_t total = 0;
    for (std::size_t c = 0; c < kColourCount; ++c) {
        if (histogram[c] == 0) continue;
        result.colours.push_back(static_cast<std::uint16_t>(c));
        total += histogram[c];
    }
    // Also keeps size() - 1 below from wrapping; the palette stays black and the inverse map all
    // zero.
    if (result.colours.empty()) return result;  // nothing to divide

    ColourBox first;
    first.first = 0;
    first.last = static_cast<std::uint32_t>(result.colours.size() - 1);
    first.count = total;
    UpdateBoxRanges(first, result.colours);
    result.boxes.push_back(first);

    auto& colours = result.colours;
    while (static_cast<int>(result.boxes.size()) < maxColours) {
        const int k = ChooseBox(result.boxes);
        if (k < 0) break;
        ColourBox box = result.boxes[k];
        const int axis = ChooseAxis(box);
        // Only this box's run is reordered, so the runs of the other boxes stay valid.
        std::sort(colours.begin() + box.first, colours.begin() + box.last + 1,
                  [axis](std::uint16_t p, std::uint16_t q) {
                      const std::uint8_t vp = ChannelValue(p, axis);
                      const std::uint8_t vq = ChannelValue(q, axis);
                      return vp != vq ? vp < vq : p < q;
                  });

        // Counts 1, 1, 1, 5 give half 4; the sum reaches 3 and s stops at the last colour, leaving
        // it for the high box. Counts 5, 1, 1, 1 stop after the first. As a box to split has two
        // colours and so two pixels or more, half is at least 1 and the low box is never empty
        // either.
        const std::uint32_t half = box.count >> 1;
        std::uint32_t sum = 0;
        std::uint32_t s = box.first;
        while (s < box.last && sum < half) sum += histogram[colours[s++]];

        ColourBox low = box;
        low.last = s - 1;
        low.count = sum;
        low.level = box.level + 1;
        ColourBox high = box;
        high.first = s;
        high.count = box.count - sum;
        high.level = box.level + 1;
        UpdateBoxRanges(low, colours);
        UpdateBoxRanges(high, colours);
        // The low half keeps number k and the high half goes to the end, so no other box is
        // renumbered.
        result.boxes[k] = low;
        result.boxes.push_back(high);
        if (progress) progress(static_cast<int>(result.boxes.size()));
    }
    MakePalette(result, histogram);
    return result;
}

}  // namespace median
