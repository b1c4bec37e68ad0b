// Both passes over in-memory Targa images: the checks on the input, the bytes of the
// output, and the colours that 16-bit counters would have lost.
#include "quantize.h"

#include <gtest/gtest.h>

namespace median {
namespace {

// Builds Targa files in memory, runs them through ReadImageLayout and QuantizeImage, and compares
// the result with worked-out bytes. MakeTarga turns a TargaSpec and a pixel list into file bytes,
// and Quantize carries them through one MemorySource into a MemorySink. The tests find their way
// in the output by fixed offsets: 18 header bytes, the image ID, 768 palette bytes, then one index
// byte per pixel.
struct Rgb {
    std::uint8_t r, g, b;
};

// The defaults give an uncompressed 24-bit image without a colour map. Nothing ties width and
// height to the pixels passed along, so a test can make a file shorter or longer than its header
// says.
struct TargaSpec {
    std::uint8_t type = 2, depth = 24, mapType = 0, mapBits = 0, descriptor = 0;
    std::uint16_t mapLength = 0, width = 0, height = 0;
    std::string id;
};

// Keep IDs to 255 characters: the length byte takes the low eight bits of the size, while the ID
// itself is written whole.
std::vector<std::uint8_t> MakeTarga(const TargaSpec& s, const std::vector<Rgb>& pixels,
                                    const std::vector<std::uint8_t>& trailer = {}) {
    // Header fields in file order, 16-bit values low byte first. The origins 7 and 9 are not zero,
    // so a header check can see that they were carried over.
    std::vector<std::uint8_t> b = {static_cast<std::uint8_t>(s.id.size()),
                                   s.mapType,
                                   s.type,
                                   0,
                                   0,
                                   static_cast<std::uint8_t>(s.mapLength & 0xFF),
                                   static_cast<std::uint8_t>(s.mapLength >> 8),
                                   s.mapBits,
                                   7,
                                   0,
                                   9,
                                   0,
                                   static_cast<std::uint8_t>(s.width & 0xFF),
                                   static_cast<std::uint8_t>(s.width >> 8),
                                   static_cast<std::uint8_t>(s.height & 0xFF),
                                   static_cast<std::uint8_t>(s.height >> 8),
                                   s.depth,
                                   s.descriptor};
    for (const char ch : s.id) b.push_back(static_cast<std::uint8_t>(ch));
    // Filler for the colour map, with entry bits rounded up to whole bytes: 4 entries of 24 bits
    // give 12 bytes. It depends on mapLength and mapBits, not on mapType.
    b.insert(b.end(), std::size_t{s.mapLength} * ((s.mapBits + 7) / 8), 0xEE);
    // Three bytes per pixel, blue first, whatever depth says.
    for (const Rgb& p : pixels) {
        b.push_back(p.b);
        b.push_back(p.g);
        b.push_back(p.r);
    }
    b.insert(b.end(), trailer.begin(), trailer.end());
    return b;
}

// The layout is read first and the same source then goes to QuantizeImage. An InputError passes
// through to the test.
std::vector<std::uint8_t> Quantize(const std::vector<std::uint8_t>& file, CutResult* cut = nullptr) {
    MemorySource source(file);
    const ImageLayout layout = ReadImageLayout(source);
    MemorySink sink;
    CutResult result = QuantizeImage(source, layout, sink);
    if (cut) *cut = std::move(result);
    return sink.bytes;
}

TEST(Quantize, WritesHeaderIdPaletteAndIndices) {
    TargaSpec spec;
    spec.width = 3;
    spec.height = 1;
    spec.id = "hello";
    spec.descriptor = 0x20;
    const std::vector<Rgb> pixels = {{255, 0, 0}, {0, 255, 0}, {255, 0, 0}};
    // The two extra bytes must leave no trace in the output.
    const auto out = Quantize(MakeTarga(spec, pixels, {1, 2}));  // trailing part pixel
    // An ASSERT, because the pointers below reach into the output at offsets that hold only for
    // this size.
    ASSERT_EQ(out.size(), 18u + 5 + 768 + 3);
    // The output is colour-mapped with 8-bit indices: the map length 256 appears as 0, 1 and its
    // entries have 24 bits. Origins, size and descriptor come from the input.
    const std::vector<std::uint8_t> header = {5, 1, 1, 0, 0, 0, 1, 24, 7, 0, 9, 0, 3, 0, 1, 0, 8, 0x20};
    EXPECT_TRUE(std::equal(header.begin(), header.end(), out.begin()));
    EXPECT_EQ(std::string(out.begin() + 18, out.begin() + 23), "hello");
    const auto* map = out.data() + 23;
    const auto* idx = map + 768;
    // Only equality is checked, so the order of the palette entries stays free.
    EXPECT_EQ(idx[0], idx[2]);
    EXPECT_NE(idx[0], idx[1]);
    // Entries are blue, green, red; 255 becomes 31 * 8.
    EXPECT_EQ(map[idx[0] * 3 + 0], 0);
    EXPECT_EQ(map[idx[0] * 3 + 2], 248);
    EXPECT_EQ(map[idx[1] * 3 + 1], 248);
    EXPECT_EQ(map[idx[1] * 3 + 2], 0);
}

TEST(Quantize, SkipsAColourMapInTheInput) {
    TargaSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.mapType = 1;
    spec.mapLength = 4;
    spec.mapBits = 24;
    CutResult cut;
    const auto out = Quantize(MakeTarga(spec, {{8, 16, 24}, {8, 16, 24}}), &cut);
    ASSERT_EQ(cut.boxes.size(), 1u);  // the map's 0xEE bytes were not taken for pixels
    // The value tells the pixels from the filler: these channels are multiples of 8 and stay as
    // they are, while 0xEE would become 29 * 8 = 232.
    EXPECT_EQ(cut.palette[0], (PaletteEntry{8, 16, 24}));
    EXPECT_EQ(out.size(), 18u + 768 + 2);
}

// 65536 is 2^16, so a 16-bit counter would wrap to 0 and the commonest colour would seem unused.
TEST(Quantize, KeepsAColourOf65536Pixels) {
    TargaSpec spec;
    spec.width = 257;
    spec.height = 256;
    std::vector<Rgb> pixels(65536, Rgb{200, 100, 50});
    // 257 * 256 = 65792, so this appends 256 pixels of the second colour, the first of them at
    // index 65536.
    pixels.resize(257 * 256, Rgb{10, 20, 30});
    CutResult cut;
    const auto out = Quantize(MakeTarga(spec, pixels), &cut);
    ASSERT_EQ(cut.boxes.size(), 2u);
    const std::size_t base = 18 + 768;
    const std::uint8_t big = out[base], small = out[base + 65536];
    EXPECT_NE(big, small);
    // Each channel drops to a multiple of 8: 100 becomes 12 * 8 = 96 and 50 becomes 6 * 8 = 48.
    EXPECT_EQ(cut.palette[big], (PaletteEntry{200, 96, 48}));
    EXPECT_EQ(cut.palette[small], (PaletteEntry{8, 16, 24}));
    // ASSERT ends the test at the first wrong index instead of reporting thousands.
    for (std::size_t i = 0; i < 65536; ++i) ASSERT_EQ(out[base + i], big);
}

// One zero dimension is enough for an empty image. The four trailing bytes could pass for a pixel,
// which would show in the size or in the all-zero palette.
TEST(Quantize, EmptyImageGivesAValidFileWithoutPixels) {
    TargaSpec spec;
    spec.width = 0;
    spec.height = 40;
    const auto out = Quantize(MakeTarga(spec, {}, {9, 9, 9, 9}));
    EXPECT_EQ(out.size(), 18u + 768);
    EXPECT_TRUE(std::all_of(out.begin() + 18, out.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(Quantize, RefusesInputsItCannotRead) {
    TargaSpec good;
    good.width = 2;
    good.height = 2;
    const std::vector<Rgb> four(4, Rgb{1, 2, 3});
    auto shortHeader = MakeTarga(good, four);
    shortHeader.resize(17);
    TargaSpec withId = good;
    withId.id = "0123456789";
    auto shortId = MakeTarga(withId, {});
    shortId.resize(18 + 4);
    TargaSpec rle = good;
    rle.type = 10;
    TargaSpec deep = good;
    deep.depth = 32;
    TargaSpec mapped = good;
    mapped.type = 1;
    mapped.depth = 8;
    TargaSpec bigMap = good;
    bigMap.mapType = 1;
    bigMap.mapLength = 100;
    bigMap.mapBits = 24;

    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        InputError::Kind kind;
    };
    // The file with three of four pixels is one byte short: 2 * 2 * 3 = 12 bytes are due and 9 + 2
    // are there. The 32-bit file has 12 of the 16 bytes its header implies, yet expects
    // NotTrueColour, so the format has to be judged before the length.
    const Case cases[] = {
        {"nothing", {}, InputError::Kind::UnexpectedEof},
        {"17 header bytes", shortHeader, InputError::Kind::UnexpectedEof},
        {"image ID cut", shortId, InputError::Kind::UnexpectedEof},
        {"three of four pixels", MakeTarga(good, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {7, 7}),
         InputError::Kind::UnexpectedEof},
        {"colour map cut", MakeTarga(bigMap, {}), InputError::Kind::UnexpectedEof},
        {"run-length coded", MakeTarga(rle, four), InputError::Kind::NotTrueColour},
        {"32 bits", MakeTarga(deep, four), InputError::Kind::NotTrueColour},
        {"colour-mapped", MakeTarga(mapped, four), InputError::Kind::NotTrueColour},
    };
    // Only ReadImageLayout runs here, so each refusal must come before any quantizing starts.
    for (const Case& c : cases) {
        MemorySource source(c.file);
        try {
            ReadImageLayout(source);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const InputError& e) {
            EXPECT_EQ(e.kind, c.kind) << c.name;
            if (e.kind == InputError::Kind::NotTrueColour) {
                EXPECT_FALSE(e.reason.empty()) << c.name;
            }
        }
    }
}

}  // namespace
}  // namespace median
