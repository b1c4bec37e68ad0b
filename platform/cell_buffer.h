// The stand-in for text video memory: a grid of cells, each one CP437 character byte and one
// attribute byte (background * 16 + foreground; bit 7 is a bright background, never blink).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace veskor::platform {

// A cell as the PC stores it: character in the low byte, attribute in the high byte.
using CellWord = std::uint16_t;

inline constexpr CellWord MakeCell(std::uint8_t character, std::uint8_t attribute) {
    return static_cast<CellWord>(attribute << 8 | character);
}
inline constexpr std::uint8_t CellCharacter(CellWord cell) {
    return cell & 0xFF;
}
inline constexpr std::uint8_t CellAttribute(CellWord cell) {
    return cell >> 8;
}

// What a mode set leaves in every cell: a blank, light grey on black.
inline constexpr CellWord kBlankCell = MakeCell(' ', 0x07);

class CellBuffer {
public:
    CellBuffer(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Outside the grid a read gives kBlankCell and a write does nothing.
    CellWord Read(int x, int y) const;
    void Write(int x, int y, CellWord cell);

    // One row, for block transfers; empty outside the grid.
    std::span<CellWord> Row(int y);
    std::span<const CellWord> Row(int y) const;

    void Fill(CellWord cell);

    // New size; the cells that stay inside keep their contents, new ones are blank.
    void Resize(int width, int height);

    bool operator==(const CellBuffer&) const = default;

private:
    int width_;
    int height_;
    std::vector<CellWord> cells_;  // row-major, width_ * height_
};

}  // namespace veskor::platform
