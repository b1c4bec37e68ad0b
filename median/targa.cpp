// Targa header fields read and written as explicit little-endian bytes.
#include "targa.h"

namespace median {

namespace {

// Low byte first: bytes 0x2C, 0x01 give 0x012C, which is 300.
std::uint16_t Get16(std::span<const std::uint8_t, kTargaHeaderSize> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

// Reads each field at its byte offset, so neither struct padding nor the machine's byte order
// matters. The image ID is left empty for ReadImageLayout to size and fill.
TargaHeader DecodeTargaHeader(std::span<const std::uint8_t, kTargaHeaderSize> b) {
    TargaHeader h;
    h.idLength = b[0];
    h.colourMapType = b[1];
    h.imageType = b[2];
    h.colourMapOrigin = Get16(b, 3);
    h.colourMapLength = Get16(b, 5);
    h.colourMapEntryBits = b[7];
    h.xOrigin = Get16(b, 8);
    h.yOrigin = Get16(b, 10);
    h.width = Get16(b, 12);
    h.height = Get16(b, 14);
    h.pixelDepth = b[16];
    h.descriptor = b[17];
    return h;
}

// The order of the pushes must match the offsets in DecodeTargaHeader. The length byte is taken
// from the ID itself, so it agrees with the bytes appended at the end.
void EncodeTargaHeader(const TargaHeader& h, std::vector<std::uint8_t>& out) {
    out.push_back(static_cast<std::uint8_t>(h.imageId.size()));
    out.push_back(h.colourMapType);
    out.push_back(h.imageType);
    Put16(out, h.colourMapOrigin);
    Put16(out, h.colourMapLength);
    out.push_back(h.colourMapEntryBits);
    Put16(out, h.xOrigin);
    Put16(out, h.yOrigin);
    Put16(out, h.width);
    Put16(out, h.height);
    out.push_back(h.pixelDepth);
    out.push_back(h.descriptor);
    out.insert(out.end(), h.imageId.begin(), h.imageId.end());
}

// Returns the first reason that applies; colour-map types 0 and 1 both pass.
std::optional<std::string> RefuseTrueColour(const TargaHeader& h) {
    if (h.imageType != kTrueColourType)
        return "image type " + std::to_string(h.imageType) + "; only type 2, uncompressed true-color, is accepted";
    if (h.pixelDepth != 24) return std::to_string(h.pixelDepth) + " bits per pixel; only 24 are accepted";
    if (h.colourMapType > 1) return "unknown color-map type " + std::to_string(h.colourMapType);
    return std::nullopt;
}

std::uint64_t ColourMapBytes(const TargaHeader& h) {
    // A true-colour image may carry a colour map; it is skipped, not taken for pixels.
    if (h.colourMapType != 1) return 0;
    // Entry bits are rounded up to whole bytes: 15 bits take (15 + 7) / 8 = 2, so 256 such entries
    // fill 512 bytes.
    return std::uint64_t{h.colourMapLength} * ((h.colourMapEntryBits + 7u) / 8u);
}

TargaHeader MakeMappedHeader(const TargaHeader& in) {
    TargaHeader out = in;
    out.idLength = static_cast<std::uint8_t>(in.imageId.size());
    out.colourMapType = 1;
    out.imageType = kColourMappedType;
    // Box numbers serve as pixel values and start at 0, so the map starts there too; its length
    // and entry size must match the 256 three-byte entries that QuantizeImage writes.
    out.colourMapOrigin = 0;
    out.colourMapLength = 256;
    out.colourMapEntryBits = 24;
    out.pixelDepth = 8;
    return out;
}

}  // namespace median
