// Real NE files: the Windows font files of Debian's fonts-wine package. The header values
// the listing shows are checked against the files' own bytes and against `file`.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run_tool.h"

namespace {

using testing_support::Right40;
using testing_support::RunPelmont;

// Decodes header fields straight from each installed font's bytes, runs the tool on the same font
// and looks for those values in its listing. Where the `file` command exists, its description
// serves as a second, independent witness. Without any fonts the test is skipped.
const char* const kFontDir = "/usr/share/wine/fonts";

using Bytes = std::vector<unsigned char>;

// Low byte first: 34 12 reads as 0x1234. The checked at() throws on a truncated file instead of
// reading past its end.
unsigned U16(const Bytes& b, std::size_t at) {
    return b.at(at) | (b.at(at + 1) << 8);
}
unsigned long U32(const Bytes& b, std::size_t at) {
    return U16(b, at) | (static_cast<unsigned long>(U16(b, at + 2)) << 16);
}

// The first entry of a length-prefixed name table with ordinals: "name" and its ordinal.
std::pair<std::string, unsigned> FirstName(const Bytes& b, std::size_t at) {
    // A length byte, the name, then a two-byte ordinal: with length 4 at offset 0, the name fills
    // 1 to 4 and the ordinal starts at 5.
    const std::size_t len = b.at(at);
    return {std::string(b.begin() + static_cast<long>(at) + 1, b.begin() + static_cast<long>(at + 1 + len)),
            U16(b, at + 1 + len)};
}

std::string FileSays(const std::string& path) {
    std::string text;
    const std::string cmd = "file -b " + testing_support::Quote(path) + " 2>/dev/null";
    // If the pipe cannot be opened the text stays empty; output longer than the buffer is joined
    // from pieces.
    if (std::FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) text += buf;
        ::pclose(p);
    }
    return text;
}

// A format with a single conversion may be passed too, since surplus arguments are ignored;
// callers then give 0 for b.
std::string Format(const char* fmt, unsigned a, unsigned b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

TEST(WineFonts, EveryFontIsAnNeFileWithItsOwnHeaderValues) {
    std::vector<std::filesystem::path> fonts;
    std::error_code ec;
    // With the error code, a missing directory yields an empty range instead of an exception,
    // which leads to the skip below.
    for (const auto& e : std::filesystem::directory_iterator(kFontDir, ec))
        if (e.path().extension() == ".fon") fonts.push_back(e.path());
    if (fonts.empty()) GTEST_SKIP() << "fonts-wine is not installed (" << kFontDir << ")";
    const bool have_file = std::system("command -v file >/dev/null 2>&1") == 0;

    for (const auto& font : fonts) {
        SCOPED_TRACE(font.string());
        std::ifstream in(font, std::ios::binary);
        const Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The DOS header stores the file offset of the NE header at 0x3C; the fields below are
        // read relative to it.
        const std::size_t ne = U32(b, 0x3C);
        ASSERT_EQ(b.at(ne), 'N');
        ASSERT_EQ(b.at(ne + 1), 'E');
        const unsigned segments = U16(b, ne + 0x1C), align = U16(b, ne + 0x32);
        const auto [module, module_ordinal] = FirstName(b, ne + U16(b, ne + 0x26));
        // Unlike the resident table's offset, which counts from the NE header, this one counts
        // from the start of the file, so `ne` is not added.
        const auto [description, description_ordinal] = FirstName(b, U32(b, ne + 0x2C));

        const auto r = RunPelmont(kFontDir, {"-f", font.filename().string()});
        const std::string& out = r.out;
        EXPECT_EQ(r.status, 0) << out;
        // rfind limited to position 0 matches only at the very start, so nothing may be printed
        // before this line.
        EXPECT_EQ(out.rfind(font.string() + " is type NE!\n", 0), 0u) << out.substr(0, 200);
        EXPECT_NE(out.find(Right40("Number of segments") + ": " + std::to_string(segments) + "\n"), std::string::npos);
        // The same value is expected in decimal and in hexadecimal: 4 gives "00000004  0x0004".
        EXPECT_NE(out.find(Right40("Sector alignment") + Format("  %8.8u  0x%4.4x\n", align, align)),
                  std::string::npos);
        EXPECT_NE(out.find("RESIDENT NAME LIST\nOrdinal  Name\n" + Format("   %4.4u", module_ordinal, 0) + "  " +
                           module + "\n"),
                  std::string::npos)
            << module;
        EXPECT_NE(out.find("NON-RESIDENT NAME LIST\nOrdinal  Name\n" + Format("%4.4u", description_ordinal, 0) +
                           "      " + description + "\n"),
                  std::string::npos)
            << description;
        EXPECT_NE(out.find("1 files found.\n"), std::string::npos);
        if (have_file) {
            const std::string says = FileSays(font.string());
            EXPECT_NE(says.find("NE"), std::string::npos) << says;
            // The wording of `file` decides which checks apply; a description without these
            // phrases adds no expectation.
            if (says.find("for MS Windows") != std::string::npos) {
                EXPECT_NE(out.find(Right40("Operating system") + "? (probably) WINDOWS\n"), std::string::npos);
            }
            if (says.find("DLL or font") != std::string::npos) {
                EXPECT_NE(out.find(Right40("Program or library") + "? LIBRARY\n"), std::string::npos);
            }
        }
    }
}

}  // namespace
