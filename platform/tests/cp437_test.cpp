// The glyph table: every byte shows as one printable, distinct character, and the PC glyphs of
// the control codes and line-drawing range are the right ones.
#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <set>

#include "cp437.h"

namespace veskor::platform {
namespace {

TEST(Cp437, EveryByteIsOnePrintableDistinctCharacter) {
    // iswprint answers for the current LC_CTYPE, and the default "C" locale need not count
    // characters above ASCII as printable. The UTF-8 locale therefore has to be set before the
    // loop; without it the later checks would mean nothing, so a failure here ends the test.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        const char32_t c = Cp437ToUnicode(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(std::iswprint(static_cast<wint_t>(c))) << "byte " << b;
        // A second check that does not depend on the locale's tables: it rejects 0x00-0x1F, 0x7F
        // and 0x80-0x9F by number.
        EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c < 0xA0)) << "byte " << b << " is a control code";
        // Byte 0 shows as a space, the glyph byte 0x20 already has, so it stays out of the set.
        // Byte 0xFF does not clash, because it gives U+00A0.
        if (b != 0) {
            EXPECT_TRUE(seen.insert(c).second) << "byte " << b << " shares its glyph";
        }
    }
}

TEST(Cp437, SpotChecks) {
    const std::pair<std::uint8_t, char32_t> cases[] = {
        {0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'}, {0x07, U'•'}, {0x0D, U'♪'},     {0x10, U'►'},
        {0x11, U'◄'}, {0x18, U'↑'}, {0x19, U'↓'}, {0x1A, U'→'}, {0x1B, U'←'}, {0x1E, U'▲'},     {0x1F, U'▼'},
        {'A', U'A'},  {'~', U'~'},  {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x82, U'é'}, {0x9E, U'₧'},     {0xA8, U'¿'},
        {0xB0, U'░'}, {0xB1, U'▒'}, {0xB2, U'▓'}, {0xB3, U'│'}, {0xBA, U'║'}, {0xBB, U'╗'},     {0xBC, U'╝'},
        {0xBF, U'┐'}, {0xC0, U'└'}, {0xC4, U'─'}, {0xC5, U'┼'}, {0xC8, U'╚'}, {0xC9, U'╔'},     {0xCD, U'═'},
        {0xCE, U'╬'}, {0xD9, U'┘'}, {0xDA, U'┌'}, {0xDB, U'█'}, {0xDC, U'▄'}, {0xDF, U'▀'},     {0xE1, U'ß'},
        {0xE3, U'π'}, {0xF0, U'≡'}, {0xF1, U'±'}, {0xFB, U'√'}, {0xFE, U'■'}, {0xFF, U'\u00A0'}};
    for (const auto& [byte, glyph] : cases) {
        EXPECT_EQ(Cp437ToUnicode(byte), glyph) << std::hex << int(byte);
    }
}

TEST(Cp437, TypedCharactersMapBack) {
    // Starts at 1 because byte 0 cannot round-trip: its space maps back to 0x20, as checked below.
    for (int b = 1; b < 256; ++b) {
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(b))), b) << b;
    }
    EXPECT_EQ(UnicodeToCp437(U' '), 0x20);
    EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
    EXPECT_EQ(UnicodeToCp437(U'\x05'), std::nullopt);
}

}  // namespace
}  // namespace veskor::platform
