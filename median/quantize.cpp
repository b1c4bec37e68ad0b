// Streams the pixels twice in large chunks; the image itself is never held in memory.
#include "quantize.h"

#include <algorithm>
#include <array>
#include <vector>

namespace median {

namespace {

// A whole number of pixels (21845 x 3 bytes), so no pixel straddles two chunks.
constexpr std::size_t kChunkPixels = 21845;  // 65535 bytes a chunk

// Any short read counts as the end of the input; a size of 0, as for an absent image ID, passes
// when Read returns 0.
void ReadExactly(ByteSource& source, std::uint8_t* buffer, std::size_t size) {
    if (source.Read(buffer, size) != size) throw InputError{InputError::Kind::UnexpectedEof, {}};
}

// Calls visit(blue, green, red) for each of the layout's pixels, in file order.
template <typename Visit>
void ForEachPixel(ByteSource& source, const ImageLayout& layout, Visit visit) {
    // Seeking first lets each pass start at the first pixel, wherever the previous reads ended.
    source.Seek(layout.pixelOffset);
    std::vector<std::uint8_t> chunk(kChunkPixels * 3);
    std::uint64_t left = layout.pixelCount;
    while (left > 0) {
        // The last chunk may be short: 50000 pixels are read as 21845, 21845 and 6310.
        const std::size_t pixels = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunkPixels));
        ReadExactly(source, chunk.data(), pixels * 3);
        // The visitor gets the chunk's start and its pixel count, and steps through the 3-byte
        // pixels itself.
        visit(chunk.data(), pixels);
        left -= pixels;
    }
}

}  // namespace

ImageLayout ReadImageLayout(ByteSource& source) {
    ImageLayout layout;
    source.Seek(0);
    std::array<std::uint8_t, kTargaHeaderSize> fixed{};
    ReadExactly(source, fixed.data(), fixed.size());
    layout.header = DecodeTargaHeader(fixed);
    // The ID length is known only once the fixed bytes are decoded; the ID follows them directly,
    // so no seek is needed.
    layout.header.imageId.resize(layout.header.idLength);
    ReadExactly(source, layout.header.imageId.data(), layout.header.imageId.size());
    if (auto reason = RefuseTrueColour(layout.header)) throw InputError{InputError::Kind::NotTrueColour, *reason};

    // With a 10-byte ID and a map of 256 entries of 24 bits, this is 18 + 10 + 768 = 796.
    layout.pixelOffset = kTargaHeaderSize + layout.header.idLength + ColourMapBytes(layout.header);
    // Widened before multiplying, as the product of two 16-bit sizes can overflow int.
    layout.pixelCount = std::uint64_t{layout.header.width} * layout.header.height;
    // Bytes after the last declared pixel (a trailing part pixel, a file footer) are ignored.
    if (source.Size() < layout.pixelOffset + layout.pixelCount * 3)
        throw InputError{InputError::Kind::UnexpectedEof, {}};
    return layout;
}

CutResult QuantizeImage(ByteSource& source, const ImageLayout& layout, ByteSink& sink, const SplitProgress& progress) {
    Histogram histogram(kColourCount, 0);
    ForEachPixel(source, layout, [&](const std::uint8_t* p, std::size_t pixels) {
        // Pixels are stored blue, green, red, hence the reversed arguments.
        for (std::size_t i = 0; i < pixels; ++i, p += 3) ++histogram[PackColour(p[2], p[1], p[0])];
    });

    CutResult cut = MedianCut(histogram, kMaxColours, progress);

    std::vector<std::uint8_t> bytes;
    EncodeTargaHeader(MakeMappedHeader(layout.header), bytes);
    // All 256 entries are written, even those past the last box, because the header declares that
    // many.
    for (const PaletteEntry& e : cut.palette) {
        bytes.push_back(e.blue);
        bytes.push_back(e.green);
        bytes.push_back(e.red);
    }
    sink.Write(bytes.data(), bytes.size());

    std::vector<std::uint8_t> indices(kChunkPixels);
    ForEachPixel(source, layout, [&](const std::uint8_t* p, std::size_t pixels) {
        // The first pass counted these same colours, so each has its box's index in the inverse
        // map.
        for (std::size_t i = 0; i < pixels; ++i, p += 3) indices[i] = cut.inverse[PackColour(p[2], p[1], p[0])];
        sink.Write(indices.data(), pixels);
    });
    return cut;
}

}  // namespace median
