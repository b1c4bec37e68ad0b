// Median cut over the 15-bit colour histogram: the boxes, their palette and the inverse
// colour map from every colour present to its palette index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace median {

inline constexpr std::size_t kColourCount = 32768;  // 15-bit colours
inline constexpr int kMaxColours = 256;

// Blue in bits 10-14, green in bits 5-9, red in bits 0-4.
inline std::uint16_t PackColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<std::uint16_t>(((blue >> 3) << 10) | ((green >> 3) << 5) | (red >> 3));
}

// A 15-bit colour's channel (0 red, 1 green, 2 blue) as its 5-bit value times 8.
inline std::uint8_t ChannelValue(std::uint16_t colour, int axis) {
    return static_cast<std::uint8_t>(((colour >> (5 * axis)) & 0x1F) << 3);
}

// Pixel counts per 15-bit colour; 32 bits, so no count wraps.
using Histogram = std::vector<std::uint32_t>;

struct ColourBox {
    std::uint32_t first = 0;  // inclusive run of the colour list
    std::uint32_t last = 0;
    std::uint32_t count = 0;                // pixels of the box's colours
    int level = 0;                          // splits that produced the box
    std::array<std::uint8_t, 3> minimum{};  // red, green, blue, each 0..248
    std::array<std::uint8_t, 3> maximum{};
};

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const PaletteEntry&) const = default;
};

struct CutResult {
    std::vector<ColourBox> boxes;
    std::vector<std::uint16_t> colours;               // the colours present, grouped by box
    std::array<PaletteEntry, kMaxColours> palette{};  // entries past the boxes are black
    std::vector<std::uint8_t> inverse;                // palette index per 15-bit colour
};

// Called with the new number of boxes after every split.
using SplitProgress = std::function<void(int boxCount)>;

// Splits the colours of `histogram` (kColourCount entries) into at most `maxColours`
// boxes. Equal values on the sort axis are ordered by colour number, so the result
// depends on the histogram alone.
CutResult MedianCut(const Histogram& histogram, int maxColours = kMaxColours, const SplitProgress& progress = {});

}  // namespace median
