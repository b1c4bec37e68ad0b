// Whole listings of simulated machines of both classes, raw and decoded, compared with
// listings written by hand.
#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using dorvik_test::Bytes;
using dorvik_test::Golden;
using dorvik_test::SimulatedMachine;

// The ioctl address must equal the address given for the image in the table below, or the program
// would look for the structure where none was loaded.
const std::string kClass1 = "class 1\ndevice EMMXXXX0\nioctl 00123400 0123\nentry C800:0100";
const std::string kClass2 = "class 2\ndevice EMMXXXX0\nioctl 01800000 0300\nentry 1234:0010";

// 37 bytes of structure (the size field says 0x25), then bytes that must not be listed.
Bytes RawStructure(unsigned size, unsigned flag0, unsigned resv0, unsigned version, std::uint32_t resv1) {
    dorvik_test::ByteWriter w;
    w.U8(flag0).U8(resv0).U16(size).U16(version).U32(resv1);
    // The header above is 10 bytes long, so from here each byte equals its own offset, up to 2F.
    // With size 0x25 the last byte listed must be 24, and a 25 in the dump would betray an
    // overrun.
    for (unsigned b = 0x0A; b < 0x30; ++b) w.U8(b);
    w.Fill(32, 0xEE);
    return w.bytes();
}

struct GoldenCase {
    const char* name;
    // A reference, bound to the constants above, which outlive the table.
    const std::string& settings;
    Bytes image;
    std::uint32_t address;
    std::vector<std::string> args;
    const char* golden;
};

TEST(DorvikGolden, ListingsOfBothClasses) {
    const Bytes raw1 = RawStructure(0x25, 0x01, 0x02, 0x0001, 0x89ABCDEF);
    // Size 0x20 ends exactly on a row of 16 bytes, while 0x25 leaves a last row of five.
    const Bytes raw2 = RawStructure(0x20, 0, 0, 0x0002, 0);
    // Rows that share a golden file show which options must not change the listing: -31 is the
    // default, -386max alters the way the structure is copied but not the text, and -r overrides
    // -d.
    const GoldenCase cases[] = {
        {"class 1 decoded", kClass1, dorvik_test::FullStructure(), 0x00123400, {}, "class1_decoded.txt"},
        {"class 1 decoded, -31", kClass1, dorvik_test::FullStructure(), 0x00123400, {"-31"}, "class1_decoded.txt"},
        {"class 1 detailed", kClass1, dorvik_test::FullStructure(), 0x00123400, {"-d"}, "class1_detailed.txt"},
        {"class 1 copied with v86 off",
         kClass1,
         dorvik_test::FullStructure(),
         0x00123400,
         {"-386max"},
         "class1_decoded.txt"},
        {"class 1 raw", kClass1, raw1, 0x00123400, {"-r"}, "class1_raw.txt"},
        {"class 1 raw, -d has no effect", kClass1, raw1, 0x00123400, {"-d", "-r", "-30"}, "class1_raw.txt"},
        {"class 2 detailed, ends after the handles",
         kClass2,
         dorvik_test::ShortStructure(),
         0x01800000,
         {"-d"},
         "class2_detailed.txt"},
        {"class 2 detailed, -386max",
         kClass2,
         dorvik_test::ShortStructure(),
         0x01800000,
         {"-386max", "-d"},
         "class2_detailed.txt"},
        {"class 2 raw", kClass2, raw2, 0x01800000, {"-r"}, "class2_raw.txt"},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new machine for each row gives it its own folder, image and call log, so no row
        // depends on an earlier one.
        const SimulatedMachine pc(c.settings, c.image, c.address);
        const auto r = pc.Run(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, Golden(c.golden));
        EXPECT_EQ(r.err, "");
    }
}

}  // namespace
