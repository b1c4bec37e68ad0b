// Targa file header: the 18 little-endian header bytes and the image ID, decoded and
// encoded field by field, with the checks that a true-colour input must pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace median {

inline constexpr std::size_t kTargaHeaderSize = 18;
inline constexpr std::uint8_t kTrueColourType = 2;
inline constexpr std::uint8_t kColourMappedType = 1;

struct TargaHeader {
    std::uint8_t idLength = 0;
    std::uint8_t colourMapType = 0;
    std::uint8_t imageType = 0;
    std::uint16_t colourMapOrigin = 0;
    std::uint16_t colourMapLength = 0;
    std::uint8_t colourMapEntryBits = 0;
    std::uint16_t xOrigin = 0;
    std::uint16_t yOrigin = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t pixelDepth = 0;
    std::uint8_t descriptor = 0;
    std::vector<std::uint8_t> imageId;  // idLength bytes, copied unchanged
};

// Decodes the fixed 18 bytes; the image ID is read separately (its length is in byte 0).
TargaHeader DecodeTargaHeader(std::span<const std::uint8_t, kTargaHeaderSize> bytes);

// Appends the 18 header bytes and the image ID to `out`.
void EncodeTargaHeader(const TargaHeader& header, std::vector<std::uint8_t>& out);

// Why the header is not an uncompressed 24-bit true-colour image, or nothing when it is.
std::optional<std::string> RefuseTrueColour(const TargaHeader& header);

// Bytes of colour map that sit between the image ID and the pixels.
std::uint64_t ColourMapBytes(const TargaHeader& header);

// The header of the colour-mapped output: 256 entries of 24 bits, 8-bit indices; ID,
// origin, size and descriptor copied from the input.
TargaHeader MakeMappedHeader(const TargaHeader& input);

}  // namespace median
