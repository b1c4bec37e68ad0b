// Targa header bytes: field order and byte order, the true-colour checks, the output header.
#include "targa.h"

#include <gtest/gtest.h>

#include <array>

namespace median {
namespace {

// Checks the header functions on hand-made bytes and fields, without any image data. Decoding is
// tested first and then reversed through EncodeTargaHeader, so both directions must agree on the
// field order. The other tests fill a TargaHeader directly and look at the mapped output header,
// the accepted formats and the size of the colour map.
TEST(TargaHeader, DecodesEveryFieldLittleEndian) {
    // The two bytes of each 16-bit field differ, so a swapped pair shows up: 0x34, 0x12 must read
    // as 0x1234.
    const std::array<std::uint8_t, 18> bytes = {3,    1,    2,    0x34, 0x12, 0x78, 0x56, 15, 0xBC,
                                                0x9A, 0xF0, 0xDE, 0x01, 0x02, 0x03, 0x04, 24, 0x28};
    const TargaHeader h = DecodeTargaHeader(bytes);
    EXPECT_EQ(h.idLength, 3);
    EXPECT_EQ(h.colourMapType, 1);
    EXPECT_EQ(h.imageType, 2);
    EXPECT_EQ(h.colourMapOrigin, 0x1234);
    EXPECT_EQ(h.colourMapLength, 0x5678);
    EXPECT_EQ(h.colourMapEntryBits, 15);
    EXPECT_EQ(h.xOrigin, 0x9ABC);
    EXPECT_EQ(h.yOrigin, 0xDEF0);
    EXPECT_EQ(h.width, 0x0201);
    EXPECT_EQ(h.height, 0x0403);
    EXPECT_EQ(h.pixelDepth, 24);
    EXPECT_EQ(h.descriptor, 0x28);

    // The decoded header already has idLength 3, which fits the three characters added here; 18 +
    // 3 gives the 21 bytes.
    TargaHeader withId = h;
    withId.imageId = {'a', 'b', 'c'};
    std::vector<std::uint8_t> encoded;
    EncodeTargaHeader(withId, encoded);
    ASSERT_EQ(encoded.size(), 21u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), encoded.begin()));
    EXPECT_EQ(std::string(encoded.begin() + 18, encoded.end()), "abc");
}

TEST(TargaHeader, MappedHeaderKeepsPlaceSizeIdAndDescriptor) {
    TargaHeader in;
    in.imageType = 2;
    // The input's own map of 17 entries of 32 bits must not reach the output, which describes a
    // new map of 256 entries of 24 bits.
    in.colourMapType = 1;
    in.colourMapLength = 17;
    in.colourMapEntryBits = 32;
    in.xOrigin = 5;
    in.yOrigin = 6;
    in.width = 640;
    in.height = 480;
    in.pixelDepth = 24;
    in.descriptor = 0x20;
    in.imageId = {'i', 'd'};
    in.idLength = 2;
    const TargaHeader out = MakeMappedHeader(in);
    std::vector<std::uint8_t> b;
    EncodeTargaHeader(out, b);
    // 640 is 0x0280 and is stored as 0x80, 2; 480 is 0x01E0 and is stored as 0xE0, 1.
    const std::vector<std::uint8_t> expected = {2, 1, 1,    0, 0,    0, 1, 24,   5,   0,
                                                6, 0, 0x80, 2, 0xE0, 1, 8, 0x20, 'i', 'd'};
    EXPECT_EQ(b, expected);
}

TEST(TargaHeader, AcceptsOnlyUncompressedTrueColour24) {
    struct Case {
        std::uint8_t type, depth, mapType;
        bool accepted;
    };
    const Case cases[] = {
        {2, 24, 0, true},   {2, 24, 1, true},   // a true-colour image may carry a colour map
        {1, 8, 1, false},   {3, 8, 0, false},   // colour-mapped, grey
        {10, 24, 0, false},                     // run-length coded
        {2, 16, 0, false},  {2, 32, 0, false},  // other depths
        {2, 24, 2, false},  {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        TargaHeader h;
        h.imageType = c.type;
        h.pixelDepth = c.depth;
        h.colourMapType = c.mapType;
        // RefuseTrueColour returns a value when it refuses, so an empty result means accepted. The
        // int casts below make the byte fields print as numbers, not characters.
        EXPECT_EQ(!RefuseTrueColour(h).has_value(), c.accepted)
            << "type " << int(c.type) << " depth " << int(c.depth) << " map " << int(c.mapType);
    }
}

TEST(TargaHeader, ColourMapBytesRoundEntriesUpToBytes) {
    struct Case {
        std::uint8_t mapType, bits;
        std::uint16_t length;
        std::uint64_t bytes;
    };
    // Without a map the length does not count. 15 bits take 2 bytes, so 10 entries need 20; 65535
    // * 4 = 262140 needs more than 16 bits.
    const Case cases[] = {{0, 24, 256, 0}, {1, 24, 256, 768}, {1, 15, 10, 20}, {1, 32, 65535, 262140}, {1, 0, 100, 0}};
    for (const Case& c : cases) {
        TargaHeader h;
        h.colourMapType = c.mapType;
        h.colourMapEntryBits = c.bits;
        h.colourMapLength = c.length;
        EXPECT_EQ(ColourMapBytes(h), c.bytes);
    }
}

}  // namespace
}  // namespace median
