// The TWAIN record layouts, the FIX32 conversions and the capability containers: built and
// read back, and refused when a container lies about its size or item type.
#include <cstddef>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "containr.h"
#include "winapi/global_memory.h"

namespace keldrin {
namespace {

// One expected number of a record layout. The offset field also carries sizeof values, and the
// name tells in a failure message which entry was wrong.
struct FieldCase {
    const char* name;
    std::size_t offset;
    std::size_t expected;
};

TEST(Layout, RecordOffsetsAndSizes) {
    // The numbers leave no room for padding. In DC_IDENTITY the version takes 42 bytes from offset
    // 4, so ProtocolMajor is at 46; SupportedGroups is a 32-bit field at 50, which is no multiple
    // of 4. The three 34-byte strings then follow at 54, 88 and 122 and end at 156. Natural
    // alignment would move these fields.
    const FieldCase cases[] = {
        {"sizeof DC_IDENTITY", sizeof(DC_IDENTITY), 156},
        {"Id", offsetof(DC_IDENTITY, Id), 0},
        {"Version", offsetof(DC_IDENTITY, Version), 4},
        {"ProtocolMajor", offsetof(DC_IDENTITY, ProtocolMajor), 46},
        {"ProtocolMinor", offsetof(DC_IDENTITY, ProtocolMinor), 48},
        {"SupportedGroups", offsetof(DC_IDENTITY, SupportedGroups), 50},
        {"Manufacturer", offsetof(DC_IDENTITY, Manufacturer), 54},
        {"ProductFamily", offsetof(DC_IDENTITY, ProductFamily), 88},
        {"ProductName", offsetof(DC_IDENTITY, ProductName), 122},
        {"sizeof DC_TVERSION", sizeof(DC_TVERSION), 42},
        {"Info", offsetof(DC_TVERSION, Info), 8},
        {"sizeof DC_CAPABILITY", sizeof(DC_CAPABILITY), 6},
        {"ConType", offsetof(DC_CAPABILITY, ConType), 2},
        {"hContainer", offsetof(DC_CAPABILITY, hContainer), 4},
        {"sizeof DC_FIX32", sizeof(DC_FIX32), 4},
        {"Frac", offsetof(DC_FIX32, Frac), 2},
        {"sizeof DC_ENUMERATION", sizeof(DC_ENUMERATION), 14},
        {"DefaultIndex", offsetof(DC_ENUMERATION, DefaultIndex), 10},
        {"sizeof DC_RANGE", sizeof(DC_RANGE), 22},
        {"CurrentValue", offsetof(DC_RANGE, CurrentValue), 18},
        {"sizeof DC_USERINTERFACE", sizeof(DC_USERINTERFACE), 6},
        {"hParent", offsetof(DC_USERINTERFACE, hParent), 4},
        {"sizeof DC_STATUS", sizeof(DC_STATUS), 4},
        {"sizeof DC_IMAGEINFO", sizeof(DC_IMAGEINFO), 42},
        {"sizeof DC_PENDINGXFERS", sizeof(DC_PENDINGXFERS), 6},
        {"sizeof DC_SETUPFILEXFER", sizeof(DC_SETUPFILEXFER), 260},
        {"Format", offsetof(DC_SETUPFILEXFER, Format), 256},
        {"VRefNum", offsetof(DC_SETUPFILEXFER, VRefNum), 258},
    };
    for (const auto& c : cases) EXPECT_EQ(c.offset, c.expected) << c.name;
}

TEST(Layout, ItemSizes) {
    // The index is the item type's number, so the order matters: type 7 is FIX32 with 4 bytes,
    // type 9 is STR32 with 34. Type 13 is the first one past the table and must give 0, the mark
    // of a type without a size.
    const std::uint32_t expected[13] = {1, 2, 4, 1, 2, 4, 2, 4, 16, 34, 66, 130, 256};
    for (std::uint16_t t = 0; t < 13; ++t) EXPECT_EQ(ItemSize(t), expected[t]) << t;
    EXPECT_EQ(ItemSize(13), 0u);
}

// A number and its two halves: value = whole + frac / 65536. The fraction is unsigned, so the
// whole part of a negative number is rounded down.
struct FixCase {
    float value;
    std::int16_t whole;
    std::uint16_t frac;
};

TEST(Fix32, BothWays) {
    Containr c;
    // -0.25 becomes whole -1 and fraction 0.75 * 65536 = 49152. 1/65536 is the smallest step that
    // can be held. The values are exact in binary, so the halves can be compared for equality.
    const FixCase toFix[] = {
        {250.0f, 250, 0},      {0.5f, 0, 32768}, {72.5f, 72, 32768},  {1.0f / 65536, 0, 1},
        {300.25f, 300, 16384}, {-1.0f, -1, 0},   {-0.25f, -1, 49152}, {32767.0f, 32767, 0},
    };
    for (const auto& f : toFix) {
        const DC_FIX32 fix = c.FloatToFIX32(f.value);
        EXPECT_EQ(fix.Whole, f.whole) << f.value;
        EXPECT_EQ(fix.Frac, f.frac) << f.value;
    }
    const FixCase toFloat[] = {
        {72.5f, 72, 32768},
        {250.0f, 250, 0},
        {-0.5f, -1, 32768},
        {0.25f, 0, 16384},
    };
    for (const auto& f : toFloat) EXPECT_FLOAT_EQ(c.FIX32ToFloat({f.whole, f.frac}), f.value);
}

// Gives each test an empty global memory and checks afterwards that the container routines
// unlocked what they locked. The tests free their own handles.
class Containers : public ::testing::Test {
protected:
    void SetUp() override { win::ResetGlobalMemory(); }
    // The lock count is read before the reset, which clears the memory for the next test.
    void TearDown() override {
        EXPECT_EQ(win::GetGlobalMemoryStats().lockedBlocks, 0u) << "a routine left a block locked";
        win::ResetGlobalMemory();
    }
    // Copies the block's contents, so the result stays usable after the handle has been freed. The
    // handle must be a live one, as the lock's result is used unchecked.
    std::vector<std::uint8_t> Bytes(std::uint16_t handle) {
        const auto* p = static_cast<const std::uint8_t*>(win::GlobalLock(handle));
        std::vector<std::uint8_t> out(p, p + win::GlobalSize(handle));
        win::GlobalUnlock(handle);
        return out;
    }
    // A container block as a Source would hand it back.
    std::uint16_t RawBlock(const std::vector<std::uint8_t>& bytes) {
        // GlobalAlloc refuses a size of 0, so the bytes must not be empty.
        const std::uint16_t h = win::GlobalAlloc(win::GHND, static_cast<win::DWORD>(bytes.size()));
        std::memcpy(win::GlobalLock(h), bytes.data(), bytes.size());
        win::GlobalUnlock(h);
        return h;
    }
    Containr c;
};

TEST_F(Containers, OneValueLayoutAndReadBack) {
    DC_CAPABILITY cap{ICAP_XFERMECH, 0, 0};
    ASSERT_TRUE(c.BuildUpOneValue(&cap, TWTY_UINT16, TWSX_FILE));
    EXPECT_EQ(cap.ConType, TWON_ONEVALUE);
    // Two bytes of item type (4), then a value field of four bytes, low byte first. The 16-bit
    // value 1 is widened with zeros to fill it.
    EXPECT_EQ(Bytes(cap.hContainer), (std::vector<std::uint8_t>{4, 0, 1, 0, 0, 0}));
    std::uint16_t value = 0;
    ASSERT_TRUE(c.ExtractOneValue(&cap, &value));
    EXPECT_EQ(value, TWSX_FILE);
    win::GlobalFree(cap.hContainer);
}

TEST_F(Containers, EnumerationLayouts) {
    DC_CAPABILITY cap{ICAP_PIXELTYPE, 0, 0};
    // No two bytes are alike, so a swapped byte order or a wrong item shows in the comparison.
    const std::uint16_t items[3] = {0x0102, 0x0304, 0x0506};
    const DC_ENUMERATION e{TWTY_UINT16, 3, 1, 2};
    ASSERT_TRUE(c.BuildUpEnumerationType(&cap, &e, items));
    EXPECT_EQ(cap.ConType, TWON_ENUMERATION);
    // The header takes 14 bytes: the type in 2, then the count 3, current index 1 and default
    // index 2 in 4 each. The items follow directly, so 0x0102 appears as 2, 1.
    EXPECT_EQ(Bytes(cap.hContainer), (std::vector<std::uint8_t>{4, 0, 3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0,  //
                                                                2, 1, 4, 3, 6, 5}));
    std::uint16_t v = 0;
    ASSERT_TRUE(c.ExtractEnumerationValue(&cap, &v, 2));
    EXPECT_EQ(v, 0x0506);
    win::GlobalFree(cap.hContainer);

    char strings[2][34] = {"first", "second"};
    const DC_ENUMERATION s{TWTY_STR32, 2, 0, 0};
    ASSERT_TRUE(c.BuildUpEnumerationType(&cap, &s, strings));
    const auto bytes = Bytes(cap.hContainer);
    // Two STR32 items of 34 bytes make 68, and the second begins at 14 + 34 = 48.
    ASSERT_EQ(bytes.size(), 14u + 68u);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 48), "second");
    char out[34] = {};
    ASSERT_TRUE(c.ExtractEnumerationValue(&cap, out, 1));
    EXPECT_STREQ(out, "second");
    win::GlobalFree(cap.hContainer);
}

TEST_F(Containers, ArrayAndRangeLayouts) {
    DC_CAPABILITY cap{ICAP_XRESOLUTION, TWON_ARRAY, 0};
    const std::uint32_t items[2] = {0x11223344, 7};
    const DC_ARRAY a{TWTY_UINT32, 2};
    ASSERT_TRUE(c.BuildUpArrayType(&cap, &a, items));
    EXPECT_EQ(cap.ConType, TWON_ARRAY);
    // An array has no current or default index, so its header is 6 bytes long and the first item
    // starts at offset 6.
    EXPECT_EQ(Bytes(cap.hContainer), (std::vector<std::uint8_t>{5, 0, 2, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 7, 0, 0, 0}));
    std::uint32_t v = 0;
    ASSERT_TRUE(c.ExtractArrayValue(&cap, &v, 0));
    EXPECT_EQ(v, 0x11223344u);
    win::GlobalFree(cap.hContainer);

    cap.ConType = TWON_RANGE;
    // The range holds its FIX32 values as plain 32-bit numbers, here with the number in the upper
    // 16 bits. 50 << 16 is therefore stored as the bytes 0, 0, 50, 0.
    const DC_RANGE r{TWTY_FIX32, 50u << 16, 600u << 16, 50u << 16, 100u << 16, 150u << 16};
    ASSERT_TRUE(c.BuildUpRangeType(&cap, &r));
    EXPECT_EQ(cap.ConType, TWON_RANGE);
    const auto bytes = Bytes(cap.hContainer);
    ASSERT_EQ(bytes.size(), 22u);
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(bytes[4], 50);    // MinValue's high half at 2 + 2
    EXPECT_EQ(bytes[8], 0x58);  // MaxValue 600 = 0x258 at 6 + 2
    EXPECT_EQ(bytes[22 - 2], 150);
    DC_RANGE back{};
    ASSERT_TRUE(c.ExtractRange(&cap, &back));
    // Comparing raw memory works because the record has no padding: 2 + 5 * 4 = 22 bytes.
    EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);
    win::GlobalFree(cap.hContainer);
}

TEST_F(Containers, FramesAreNotCopied) {
    DC_CAPABILITY cap{0x1000, 0, 0};
    // Room for two frames of 16 bytes. The fill is not zero, so a copied frame would show up among
    // the zeros expected below, while the block still has its full size.
    std::uint8_t frames[32];
    std::memset(frames, 0xAB, sizeof frames);
    const DC_ENUMERATION e{TWTY_FRAME, 2, 0, 0};
    ASSERT_TRUE(c.BuildUpEnumerationType(&cap, &e, frames));
    const auto bytes = Bytes(cap.hContainer);
    ASSERT_EQ(bytes.size(), 14u + 32u);
    for (std::size_t i = 14; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0) << i;
    win::GlobalFree(cap.hContainer);
}

TEST_F(Containers, IndexOutsideTheListIsRefused) {
    DC_CAPABILITY cap{ICAP_PIXELTYPE, 0, 0};
    const std::uint16_t items[3] = {1, 2, 3};
    const DC_ENUMERATION e{TWTY_UINT16, 3, 0, 0};
    ASSERT_TRUE(c.BuildUpEnumerationType(&cap, &e, items));
    // A value that is not in the list, which shows that a refused call leaves the destination
    // alone. Index 3 is the first one past the end, and -1 checks the lower bound.
    std::uint16_t v = 0xBEEF;
    EXPECT_FALSE(c.ExtractEnumerationValue(&cap, &v, 3));
    EXPECT_FALSE(c.ExtractEnumerationValue(&cap, &v, -1));
    EXPECT_EQ(v, 0xBEEF);
    win::GlobalFree(cap.hContainer);

    // An empty list can be built, even from a null item pointer, but then index 0 is already
    // outside it.
    const DC_ENUMERATION empty{TWTY_UINT16, 0, 0, 0};
    ASSERT_TRUE(c.BuildUpEnumerationType(&cap, &empty, nullptr));
    EXPECT_FALSE(c.ExtractEnumerationValue(&cap, &v, 0));
    win::GlobalFree(cap.hContainer);
}

// Containers a Source might hand back: the block is smaller than the header and item count
// claim, or the item type has no size. Each is refused, never read past its end.
TEST_F(Containers, LyingContainersAreRefused) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int kind;  // 0 enumeration, 1 array, 2 one value, 3 range
    };
    // The first block has 14 + 4 = 18 bytes where three items need 26. In the second, 2^31 items
    // of 4 bytes come to 2^33, which is 0 in 32 bits, so a size check done in 32 bits would let it
    // pass.
    const Case cases[] = {
        {"enumeration claims 3 FIX32 items, holds 1", {7, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 75, 0}, 0},
        {"enumeration claims 2^31 items", {7, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 75, 0}, 0},
        {"enumeration shorter than its header", {7, 0, 1, 0, 0}, 0},
        {"enumeration of an unknown item type", {99, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}, 0},
        {"array claims 2 UINT32 items, holds 1", {5, 0, 2, 0, 0, 0, 1, 0, 0, 0}, 1},
        {"one value of a string type", {9, 0, 'a', 'b', 'c', 'd'}, 2},
        {"one value shorter than 6 bytes", {4, 0, 1}, 2},
        {"range shorter than 22 bytes", {7, 0, 0, 0, 50, 0}, 3},
    };
    for (const auto& k : cases) {
        DC_CAPABILITY cap{ICAP_XRESOLUTION, 0, RawBlock(k.bytes)};
        std::uint8_t out[256];
        // The fill lets the check below see whether a refused call wrote to the destination. The
        // result starts as TRUE so that FALSE can come only from the routine called.
        std::memset(out, 0xCD, sizeof out);
        DC_RANGE range{};
        TW_BOOL result = TRUE;
        switch (k.kind) {
            // Item 0 does lie inside the block in the first two cases, so the refusal has to come
            // from the claimed total and not from the index.
            case 0: result = c.ExtractEnumerationValue(&cap, out, 0); break;
            // Item 1 would occupy bytes 10 to 13 of a block that ends after 10.
            case 1: result = c.ExtractArrayValue(&cap, out, 1); break;
            case 2: result = c.ExtractOneValue(&cap, out); break;
            case 3: result = c.ExtractRange(&cap, &range); break;
        }
        EXPECT_FALSE(result) << k.name;
        EXPECT_EQ(out[0], 0xCD) << k.name << ": destination written";
        win::GlobalFree(cap.hContainer);
    }
}

TEST_F(Containers, StringsStayWithinTheirItem) {
    // An unterminated STR32 item: the copy stops at 33 characters and ends with a NUL.
    std::vector<std::uint8_t> bytes{TWTY_STR32, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Fills the 34 bytes of the item with no NUL among them, so the extraction has to supply the
    // end itself.
    bytes.resize(14 + 34, 'x');
    DC_CAPABILITY cap{0x1000, TWON_ENUMERATION, RawBlock(bytes)};
    char out[40];
    std::memset(out, 'y', sizeof out);
    ASSERT_TRUE(c.ExtractEnumerationValue(&cap, out, 0));
    // 33 characters and the NUL fill out[0] to out[33]; out[34] must still hold the filler.
    EXPECT_EQ(std::strlen(out), 33u);
    EXPECT_EQ(out[34], 'y');
    win::GlobalFree(cap.hContainer);
}

TEST_F(Containers, FailedBuildsLeaveNothing) {
    // The handle starts as 77, so finding 0 later proves that the failed build cleared it and did
    // not merely leave it.
    DC_CAPABILITY cap{ICAP_XFERMECH, 0, 77};
    win::FailNextGlobalAllocs(1);
    EXPECT_FALSE(c.BuildUpOneValue(&cap, TWTY_UINT16, 1));
    EXPECT_EQ(cap.hContainer, 0);
    const std::uint16_t item = 2;
    const DC_ENUMERATION e{TWTY_UINT16, 1, 0, 0};
    win::FailNextGlobalAllocs(1);
    EXPECT_FALSE(c.BuildUpEnumerationType(&cap, &e, &item));
    EXPECT_EQ(cap.hContainer, 0);
    // 2^30 items of 256 bytes are 2^38 bytes, which is 0 in 32 bits. The source is a single 16-bit
    // item, so the build must be refused before any copying starts.
    const DC_ENUMERATION huge{TWTY_STR255, 0x40000000, 0, 0};
    EXPECT_FALSE(c.BuildUpEnumerationType(&cap, &huge, &item));
    EXPECT_EQ(cap.hContainer, 0);
    EXPECT_EQ(win::GetGlobalMemoryStats().liveBlocks, 0u);
}

}  // namespace
}  // namespace keldrin
