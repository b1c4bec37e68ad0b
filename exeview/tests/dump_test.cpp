// The hex dump layout: full and partial lines, the character column, both address styles.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "run_tool.h"
#include "utils.h"

namespace {

// Checks pelmont::Dump by writing to a scratch stream and comparing the whole text, spaces and
// closing blank line included. DumpText passes the length as 16 bits, so a case can hold at most
// 65535 bytes.
std::string DumpText(const std::vector<std::uint8_t>& bytes, std::uint32_t offset, pelmont::DumpStyle style) {
    const testing_support::ScratchStream f;
    pelmont::Dump(f.get(), bytes.data(), static_cast<std::uint16_t>(bytes.size()), offset, style);
    return f.Text();
}

TEST(HexDump, Layouts) {
    std::vector<std::uint8_t> sixteen;
    // The values 0x41 to 0x50 are the letters A to P, exactly one full line.
    for (int i = 0; i < 16; ++i) sixteen.push_back(static_cast<std::uint8_t>(0x41 + i));
    std::vector<std::uint8_t> seventeen = sixteen;
    seventeen.push_back(0x0A);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint32_t offset;
        pelmont::DumpStyle style;
        std::string text;
    } cases[] = {
        {"nothing", {}, 0, pelmont::DumpStyle::kOffset, "\n"},
        {"nothing, with header", {}, 0x76, pelmont::DumpStyle::kAddressed, "FTDUMP 00000076 (76)  0 bytes\n\n"},
        {"one full line", sixteen, 0x1000, pelmont::DumpStyle::kOffset,
         "00001000  41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50     ABCDEFGHIJKLMNOP\n\n"},
        {"one byte more", seventeen, 0, pelmont::DumpStyle::kOffset,
         "00000000  41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50     ABCDEFGHIJKLMNOP\n"
         "00000010  0a ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ??      \n\n"},
        {"bytes outside the printable range",
         {0x00, 0x1F, 0x20, 0x7E, 0x7F, 0xFF},
         0xFFFFFFF8u,
         pelmont::DumpStyle::kOffset,
         "fffffff8  00 1f 20 7e 7f ff ?? ?? ?? ?? ?? ?? ?? ?? ?? ??        ~  \n\n"},
    };
    // The row's name is added to a mismatch, since the loop goes on after a failed case.
    for (const auto& c : cases) EXPECT_EQ(DumpText(c.bytes, c.offset, c.style), c.text) << c.name;
}

}  // namespace
