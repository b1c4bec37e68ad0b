// The PC's glyphs for code page 437: control codes 00h..1Fh and 7Fh as the symbols the
// adapter's character generator shows, 00h as a blank and FFh as a no-break space.
#include "cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace veskor::platform {

namespace {

// Translates between code page bytes and Unicode. Cp437ToUnicode looks a byte up in kLow or kHigh
// by position, and UnicodeToCp437 searches a sorted table that BuildReverse derives from the same
// two arrays. A changed glyph therefore carries over to both directions; only 7Fh is written out
// separately in each.
constexpr char32_t kLow[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
                               0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
                               0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Indexed by byte - 0x80: byte E1h is entry 61h, U+00DF.
constexpr char32_t kHigh[128] = {0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
                                 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
                                 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
                                 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
                                 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
                                 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
                                 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
                                 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
                                 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
                                 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
                                 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
                                 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
                                 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
                                 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
                                 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
                                 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// (code point, byte) for every byte outside 20h..7Eh except 00h (a second blank), sorted.
using ReverseTable = std::array<std::pair<char32_t, std::uint8_t>, 31 + 1 + 128>;

// Fills the table exactly: 31 + 1 + 128 = 160 entries.
ReverseTable BuildReverse() {
    ReverseTable table{};
    std::size_t n = 0;
    // Starts at 1 because byte 0 shows a blank, and a typed blank has to come back as 20h.
    for (int b = 1; b < 32; ++b) table[n++] = {kLow[b], static_cast<std::uint8_t>(b)};
    table[n++] = {0x2302, 0x7F};
    for (int b = 0; b < 128; ++b) table[n++] = {kHigh[b], static_cast<std::uint8_t>(0x80 + b)};
    // Pairs sort by code point first, the order that lower_bound relies on.
    std::sort(table.begin(), table.end());
    return table;
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) {
    if (byte < 0x20) return kLow[byte];
    if (byte == 0x7F) return 0x2302;
    if (byte >= 0x80) return kHigh[byte - 0x80];
    return byte;
}

// Real control characters such as U+0009 give nullopt; only the symbols drawn for bytes 01h to 1Fh
// lead back to those bytes.
std::optional<std::uint8_t> UnicodeToCp437(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<std::uint8_t>(c);
    // Built once, on the first call that gets past the ASCII range.
    static const ReverseTable table = BuildReverse();
    // Byte 0 is the smallest second member, so the search stops at an entry for c, if there is
    // one: U+2302 finds the pair with 7Fh.
    auto it = std::lower_bound(table.begin(), table.end(), std::pair<char32_t, std::uint8_t>{c, 0});
    if (it != table.end() && it->first == c) return it->second;
    return std::nullopt;
}

}  // namespace veskor::platform
