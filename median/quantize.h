// The two passes over a true-colour Targa image: histogram, median cut, then the
// colour-mapped image with its 256-entry palette and one index byte per pixel.
#pragma once

#include <cstdint>
#include <string>

#include "byte_stream.h"
#include "median_cut.h"
#include "targa.h"

namespace median {

// Where the pixels of a checked input lie.
struct ImageLayout {
    TargaHeader header;
    std::uint64_t pixelOffset = 0;  // after header, image ID and any colour map
    std::uint64_t pixelCount = 0;   // width x height
};

// Why an input cannot be quantised.
struct InputError {
    enum class Kind { UnexpectedEof, NotTrueColour } kind;
    std::string reason;  // for NotTrueColour
};

// Reads and checks the header, and that the source holds every pixel it declares.
// Throws InputError or IoError.
ImageLayout ReadImageLayout(ByteSource& source);

// Both passes: returns the cut so callers can inspect the boxes. Throws InputError
// (the source shrank between passes) or IoError.
CutResult QuantizeImage(ByteSource& source, const ImageLayout& layout, ByteSink& sink,
                        const SplitProgress& progress = {});

}  // namespace median
