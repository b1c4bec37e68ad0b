// The cell grid behind the video memory stand-in.
#include "cell_buffer.h"

#include <algorithm>

namespace veskor::platform {

// Keeps the grid in one vector, with cell (x, y) at y * width_ + x. Negative sizes count as 0, and
// the accessors check their coordinates before they compute an index, so an empty grid needs no
// special case.
CellBuffer::CellBuffer(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      cells_(static_cast<std::size_t>(width_) * height_, kBlankCell) {}

CellWord CellBuffer::Read(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kBlankCell;
    return cells_[static_cast<std::size_t>(y) * width_ + x];
}

void CellBuffer::Write(int x, int y, CellWord cell) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    cells_[static_cast<std::size_t>(y) * width_ + x] = cell;
}

// The span points into cells_, so a Resize to another size leaves it dangling.
std::span<CellWord> CellBuffer::Row(int y) {
    if (y < 0 || y >= height_) return {};
    return {cells_.data() + static_cast<std::size_t>(y) * width_, static_cast<std::size_t>(width_)};
}

std::span<const CellWord> CellBuffer::Row(int y) const {
    if (y < 0 || y >= height_) return {};
    return {cells_.data() + static_cast<std::size_t>(y) * width_, static_cast<std::size_t>(width_)};
}

void CellBuffer::Fill(CellWord cell) {
    std::fill(cells_.begin(), cells_.end(), cell);
}

void CellBuffer::Resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    std::vector<CellWord> cells(static_cast<std::size_t>(width) * height, kBlankCell);
    const int keepWidth = std::min(width, width_);
    const int keepHeight = std::min(height, height_);
    // Copied row by row because row starts move: from 80 to 100 columns, row 1 goes from index 80
    // to 100.
    for (int y = 0; y < keepHeight; ++y) {
        std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(y) * width_, keepWidth,
                    cells.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    // Replaced only now, since the copy needs the old cells and the old width_.
    cells_ = std::move(cells);
    width_ = width;
    height_ = height;
}

}  // namespace veskor::platform
